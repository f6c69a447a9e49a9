/*
 * Lists the code and description of each configuration; the constructor sets query, order, index
 * and menus, and DataModuleCreate adds the field definitions.
 */
#include "vEscDCCfgApontModulo_U.h"
#include "vEscDMCfgApontModulo_U.h"

TvEscDCCfgApontModulo::TvEscDCCfgApontModulo(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral("Select t_t.CODIGOCFGAPONT,t_t.DESCRCFGAPONT from CFGAPONTMODULO t_t ORDER BY t_t.CodigoCfgApont");
    CadCons = QStringLiteral("TvEscDMCfgApontModulo");
    DefAdic.Ordem = QStringLiteral("CodigoCfgApont");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    AddIndice(QStringLiteral("_1"), QStringLiteral("CodigoCfgApont"), QStringLiteral("Código Cfg"));
    // No menu entry, but the right is controlled, unlike in the two detail consultations.
    vEscMenusCfgApont(DefAdic, QStringLiteral("Configuração Apontamentos"), 0, false, true);
}

void TvEscDCCfgApontModulo::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposCfgApontModulo(*this);
}
