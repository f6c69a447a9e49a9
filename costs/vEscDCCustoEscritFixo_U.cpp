/*
 * Sets up a browsing grid over the fixed costs. Query and field setup are both functions shared
 * through the registration's header; the constructor adds order, menu data and the registration's
 * class name, and DataModuleCreate applies the fields after the base step.
 */
#include "vEscDCCustoEscritFixo_U.h"
#include "vEscDMCustoEscritFixo_U.h"

TvEscDCCustoEscritFixo::TvEscDCCustoEscritFixo(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = vEscSelectCustoFixo();
    CadCons = QStringLiteral("TvEscDMCustoEscritFixo");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CompetCusto, CodigoCustoEscrit, SeqCusto");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Custos Fixos Escritório");
    m.Index = 110;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCCustoEscritFixo::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscConfigurarCamposCustoFixo(*this);
}
