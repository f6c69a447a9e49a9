/*
 * Builds the consultation grid of company configurations: the constructor sets the query, the
 * paired registration class and the menus, and DataModuleCreate adds the field definitions.
 */
#include "vEscDCCfgEmpresaZiv_U.h"
#include "vEscDMCfgEmpresaZiv_U.h"

TvEscDCCfgEmpresaZiv::TvEscDCCfgEmpresaZiv(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOEMPRESA,t_t.MARGEMLUCRO,t_t.COMPLEXIDADE from CFGEMPRESAORG t_t ORDER BY t_t.CODIGOEMPRESA");
    CadCons = QStringLiteral("TvEscDMCfgEmpresaZiv");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    // False selects the consultation's own category and creates no menu item.
    vEscMenusCfgEmpresaZiv(DefAdic, false);
}

void TvEscDCCfgEmpresaZiv::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposCfgEmpresaZiv(*this);
}
