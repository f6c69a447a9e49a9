/*
 * Lists the rows of CFGAPONTMODULODET: the constructor sets the query and names the record module
 * in CadCons, and DataModuleCreate adds the shared field definitions.
 */
#include "vEscDCCfgApontModuloDet_U.h"
#include "vEscDMCfgApontModuloDet_U.h"
#include "vEscDMCfgApontModulo_U.h"

TvEscDCCfgApontModuloDet::TvEscDCCfgApontModuloDet(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral("Select t_t.CODIGOCFGAPONT,t_t.MODULOSUBDIVISAO,t_t.CODIGOSERVICOESCRIT from CFGAPONTMODULODET t_t ORDER BY t_t.CodigoCfgApont, t_t.ModuloSubDivisao");
    CadCons = QStringLiteral("TvEscDMCfgApontModuloDet");
    // Has to name the same columns as the ORDER BY in the query above.
    DefAdic.Ordem = QStringLiteral("CodigoCfgApont, ModuloSubDivisao");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    vEscMenusCfgApont(DefAdic, QStringLiteral("Configuração Serviço Escritório"), 0, false, false);
}

void TvEscDCCfgApontModuloDet::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposCfgApontModuloDet(*this);
}
