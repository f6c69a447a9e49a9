/*
 * Sets up a browsing grid over the variable cost entries. The constructor supplies the query, the
 * paired registration class, the order and the menu data; once the base class has done its
 * creation step, DataModuleCreate applies the registration's field setup.
 */
#include "vEscDCCustoEscritApont_U.h"
#include "vEscDMCustoEscritApont_U.h"

TvEscDCCustoEscritApont::TvEscDCCustoEscritApont(QObject* parent) : TnDMConsulta(parent)
{
    // The shared field setup asks for all ten of these columns by name, so the two must change
    // together.
    cds().CommandText = QStringLiteral(
        "Select t_t.DATACUSTO,t_t.CODIGOEMPRESA,t_t.CODIGOCUSTOESCRIT,t_t.SEQAPONT,t_t.CODIGODPTOESCRIT,t_t.CODIGOATIVIDADE,"
        "t_t.VALORUNITCUSTO,t_t.QTDECUSTO,t_t.TOTALCUSTO,t_t.OBSERVCUSTO from CUSTOESCRITAPONT t_t "
        "ORDER BY t_t.CodigoEmpresa,t_t.DataCusto,t_t.CodigoCustoEscrit,t_t.SeqApont");
    CadCons = QStringLiteral("TvEscDMCustoEscritApont");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, DataCusto, CodigoCustoEscrit, SeqApont");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Custos Variáveis Escritório");
    m.Index = 100;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCCustoEscritApont::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposCustoApont(*this);
}
