/*
 * Pairs a module's create and destroy hooks: Criar marks the module only after its hook returns,
 * and Destruir, which the deleter also calls, runs the other hook at most once.
 */
#include "nDataModule.h"
#include "nAplicacao.h"
#include "nDMConexao.h"

#include <exception>

TnDataModule::TnDataModule(QObject* parent) : QObject(parent) {}
TnDataModule::~TnDataModule() = default;

QString TnDataModule::ClassName() const
{
    return QString::fromLatin1(metaObject()->className());
}

nDMConexao& TnDataModule::conexao() const
{
    return m_con ? *m_con : nAplicacao::instance().con();
}

void TnDataModule::Criar()
{
    DataModuleCreate();
    m_criado = true;
}

void TnDataModule::Destruir() noexcept
{
    if (!m_criado || m_destruido)
        return;
    // Set before the hook runs, so a Destruir called from inside it returns at once.
    m_destruido = true;
    try {
        DataModuleDestroy();
    } catch (const std::exception& e) {
        qWarning("DataModuleDestroy de %s: %s", qPrintable(ClassName()), e.what());
    } catch (...) {
        qWarning("DataModuleDestroy de %s falhou", qPrintable(ClassName()));
    }
}

void nLiberarDM::operator()(TnDataModule* dm) const noexcept
{
    if (!dm)
        return;
    // The hook is virtual, so it has to run while the derived object still exists.
    dm->Destruir();
    delete dm;
}
