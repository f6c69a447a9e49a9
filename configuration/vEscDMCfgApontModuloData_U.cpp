/*
 * Sets up the grid that tells, for each module of a metering configuration, which date its records
 * are measured by. The constructor fixes the query, the order, the form type and the menu data.
 * DataModuleCreate then runs the base setup and applies the field rules.
 */
#include "vEscDMCfgApontModuloData_U.h"
#include "vEscDMCfgApontModulo_U.h"

void vEscCamposCfgApontModuloData(TnDMClientDataSet& dm)
{
    TnField& cfg = dm.campo(QStringLiteral("CODIGOCFGAPONT"));
    cfg.Required = true;
    // Required but hidden: the grid hangs under its configuration, linked by this code, so showing
    // it would repeat one value on each row.
    cfg.Visible = false;
    cfg.Definicao.Tamanho = 9;

    TnField& modulo = dm.campo(QStringLiteral("CODIGOMODULO"));
    modulo.Required = true;
    modulo.DisplayLabel = QStringLiteral("Módulo");
    modulo.Definicao.Hint = QStringLiteral("Informe o módulo");
    modulo.Definicao.Dicionario = QStringLiteral("CODIGOMODULO");
    modulo.Definicao.TipoControle = ntcComboBox;
    modulo.Definicao.Tamanho = 4;

    TnField& avaliar = dm.campo(QStringLiteral("AVALIARDATA"));
    avaliar.Required = true;
    avaliar.DisplayLabel = QStringLiteral("Avaliar Campo");
    avaliar.Definicao.Hint = QStringLiteral("Informe por qual campo será gerado os apontamentos");
    avaliar.Definicao.TipoControle = ntcComboBox;
    // Entries are label=value pairs: picking "Data/Hora Digitação" gives the value 2.
    avaliar.Definicao.NomesValores = {QStringLiteral("Data Lançamento=1"), QStringLiteral("Data/Hora Digitação=2")};
    avaliar.Definicao.Tamanho = 4;
    avaliar.DefaultExpression = QStringLiteral("1");
}

TvEscDMCfgApontModuloData::TvEscDMCfgApontModuloData(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCFGAPONT,t_t.CODIGOMODULO,t_t.AVALIARDATA from CFGAPONTMODULODATA t_t "
        "ORDER BY t_t.CodigoCfgApont, t_t.CodigoModulo");
    CadCons = QStringLiteral("TvEscDCCfgApontModuloData");
    DefAdic.Ordem = QStringLiteral("CodigoCfgApont, CodigoModulo");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    TipoForm = ntfCadGrid;
    // Index 0 with both flags false: neither a menu item nor an access right of its own.
    vEscMenusCfgApont(DefAdic, QStringLiteral("Configuração Módulo Data Geração"), 0, false, false);
}

void TvEscDMCfgApontModuloData::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposCfgApontModuloData(*this);
}
