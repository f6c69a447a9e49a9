/*
 * Lists the rows of CFGAPONTMODULODATA: the constructor sets the query and names the record module
 * in CadCons, and DataModuleCreate adds the shared field definitions.
 */
#include "vEscDCCfgApontModuloData_U.h"
#include "vEscDMCfgApontModuloData_U.h"
#include "vEscDMCfgApontModulo_U.h"

TvEscDCCfgApontModuloData::TvEscDCCfgApontModuloData(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral("Select t_t.CODIGOCFGAPONT,t_t.CODIGOMODULO,t_t.AVALIARDATA from CFGAPONTMODULODATA t_t ORDER BY t_t.CodigoCfgApont, t_t.CodigoModulo");
    CadCons = QStringLiteral("TvEscDMCfgApontModuloData");
    // Repeats the ORDER BY of the query above, so change both together.
    DefAdic.Ordem = QStringLiteral("CodigoCfgApont, CodigoModulo");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    vEscMenusCfgApont(DefAdic, QStringLiteral("Configuração Módulo Data Geração"), 0, false, false);
}

void TvEscDCCfgApontModuloData::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposCfgApontModuloData(*this);
}
