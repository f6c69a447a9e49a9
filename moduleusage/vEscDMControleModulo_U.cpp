/*
 * Sets up the registration of monthly module-usage counts. The constructor supplies the query,
 * related reports and menu entry, and DataModuleCreate then configures the fields. That field
 * setup is a free function, so the consultation can apply the same labels, limits and required
 * flags.
 */
#include "vEscDMControleModulo_U.h"

#include "SuiteSubdivisoes.h"

namespace {
const char* kSelect =
    "Select t_t.COMPETCONTROLE,t_t.CODIGOEMPRESA,t_t.CODIGOMODULO,t_t.QTDADEDIGIT,t_t.QTDADEIMPORT,t_t.QTDADEAUTOM "
    "from CONTROLEMODULO t_t ORDER BY t_t.COMPETCONTROLE, t_t.CODIGOEMPRESA, t_t.CODIGOMODULO";
}

TvEscDMControleModulo::TvEscDMControleModulo(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCControleModulo");
    Relatorios = {QStringLiteral("vEscRRControleCustoModuloAnal"), QStringLiteral("vEscRRControleCustoModuloSint"),
                  QStringLiteral("vEscRRControleCustoEmpresaAnal"), QStringLiteral("vEscRRControleCustoEmpresaSint")};
    DefAdic.Pacote = QStringLiteral("vEscCad");
    // Same column order as the ORDER BY in kSelect and as the primary key; change them together.
    DefAdic.Ordem = QStringLiteral("COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Apontamentos Módulos");
    m.Index = 20;
    m.Separador = true;
    DefAdic.Menus.push_back(m);
}

// Takes the common base class, so registration and consultation can both pass themselves. Fields
// are found by name, so the names here must match the columns selected by both queries.
void vEscConfigurarCamposControleModulo(TnDMClientDataSet& dm)
{
    TnField& compet = dm.campo(QStringLiteral("COMPETCONTROLE"));
    compet.DisplayLabel = QStringLiteral("Competência");
    compet.Definicao.Hint = QStringLiteral("Informe a competência");
    // The field is edited and shown as month and year, although the column holds a full date.
    compet.Definicao.TipoData = nTipoData::MesAno;
    compet.Definicao.TipoControle = ntcMesAno;
    compet.DisplayFormat = QStringLiteral("mm/yyyy");
    compet.Required = true;

    TnField& empresa = dm.campo(QStringLiteral("CODIGOEMPRESA"));
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.Tamanho = 4;
    empresa.Required = true;

    TnField& modulo = dm.campo(QStringLiteral("CODIGOMODULO"));
    modulo.DisplayLabel = QStringLiteral("Módulo");
    modulo.Definicao.Hint = QStringLiteral("Informe o código do módulo");
    modulo.Definicao.Dicionario = QStringLiteral("CODIGOMODULO");
    modulo.Definicao.TipoControle = ntcComboBox;
    modulo.Definicao.Tamanho = 4;
    modulo.Required = true;

    struct Q { const char* nome; const char* caption; const char* hint; };
    // The three counts share one set of rules, so a new count column needs just another row here.
    const Q qtdades[] = {
        {"QTDADEDIGIT", "Quantidade Digitação", "Quantidade de registros (Digitação)"},
        {"QTDADEIMPORT", "Quantidade Importação", "Quantidade de registros (Importação)"},
        {"QTDADEAUTOM", "Quantidade Automático", "Quantidade de registros (Automático)"},
    };
    for (const auto& q : qtdades) {
        TnField& f = dm.campo(QString::fromLatin1(q.nome));
        // The captions and hints hold accented letters, hence fromUtf8; the column names are plain
        // ASCII.
        f.DisplayLabel = QString::fromUtf8(q.caption);
        f.Definicao.Hint = QString::fromUtf8(q.hint);
        f.Definicao.Tamanho = 9;
        // Negative counts are refused, and the default of 0 goes with the field being required.
        f.MinValue = 0;
        f.Required = true;
        f.DefaultExpression = QStringLiteral("0");
    }
}

void TvEscDMControleModulo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposControleModulo(*this);
}
