// A small plug-in for the loader's tests: registers one class "T<Name>" and notes each entry call in the
// global value "ordemPlugins".
#include "libs/vEscLibrary.h"
#include "nAplicacao.h"
#include "nRegistry.h"

#define VESC_CAT2(a, b) a##b
#define VESC_CAT(a, b) VESC_CAT2(a, b)
#define VESC_STR2(a) #a
#define VESC_STR(a) VESC_STR2(a)

namespace {
class TPluginTeste : public TnDataModule {
public:
    QString ClassName() const override { return QStringLiteral("T" VESC_STR(VESC_TESTE_NOME)); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
};

void note(const QString& what)
{
    auto& app = nAplicacao::instance();
    app.setGlobal(QStringLiteral("ordemPlugins"), app.global(QStringLiteral("ordemPlugins")) + what + QLatin1Char(';'));
}
} // namespace

#define VESC_ENTRY(n) VESC_LIBRARY_ENTRY(n)
VESC_ENTRY(VESC_TESTE_NOME)

void VESC_CAT(VESC_TESTE_NOME, _initialize)()
{
    nRegisterClass(QStringLiteral("T" VESC_STR(VESC_TESTE_NOME)), [] { return new TPluginTeste; },
                   QStringLiteral(VESC_STR(VESC_TESTE_NOME)));
    note(QStringLiteral("+" VESC_STR(VESC_TESTE_NOME)));
}

void VESC_CAT(VESC_TESTE_NOME, _finalize)()
{
    nUnRegisterClass(QStringLiteral("T" VESC_STR(VESC_TESTE_NOME)));
    note(QStringLiteral("-" VESC_STR(VESC_TESTE_NOME)));
}
