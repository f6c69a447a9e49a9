/*
 * Sets up a browsing grid over the percentages that split a cost item among departments. The
 * constructor fixes the query, order, menu data and paired registration, and DataModuleCreate then
 * applies the field setup that the registration also uses.
 */
#include "vEscDCCustoEscritDepart_U.h"
#include "vEscDMCustoEscritDepart_U.h"

TvEscDCCustoEscritDepart::TvEscDCCustoEscritDepart(QObject* parent) : TnDMConsulta(parent)
{
    // The order follows the two key columns, which keeps the departments of one item next to each
    // other.
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCUSTOESCRIT,t_t.CODIGODPTOESCRIT,t_t.PERCENTUALRATEIO from CUSTOESCRITDEPART t_t "
        "ORDER BY t_t.CodigoCustoEscrit,t_t.CodigoDptoEscrit");
    CadCons = QStringLiteral("TvEscDMCustoEscritDepart");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoCustoEscrit, CodigoDptoEscrit");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Custos X Departamentos Escritório");
    m.Index = 90;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCCustoEscritDepart::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposCustoDepart(*this);
}
