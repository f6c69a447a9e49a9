/*
 * Sets up the grid that assigns an office service to each kind of record in a metering
 * configuration. Rows are identified by configuration and kind together, and the query sorts by
 * the same two columns. The constructor prepares the query and menu data, and DataModuleCreate
 * applies the field rules after the base setup.
 */
#include "vEscDMCfgApontModuloDet_U.h"
#include "vEscDMCfgApontModulo_U.h"

#include "SuiteSubdivisoes.h"

void vEscCamposCfgApontModuloDet(TnDMClientDataSet& dm)
{
    TnField& cfg = dm.campo(QStringLiteral("CODIGOCFGAPONT"));
    cfg.Required = true;
    cfg.Visible = false;
    cfg.Definicao.Tamanho = 9;

    TnField& sub = dm.campo(QStringLiteral("MODULOSUBDIVISAO"));
    sub.Required = true;
    sub.DisplayLabel = QStringLiteral("Módulo/Subdivisões");
    sub.Definicao.Hint = QStringLiteral("Informe quais os lançamentos de cada módulo que deseja contar");
    sub.Definicao.TipoControle = ntcComboBox;
    sub.Definicao.Tamanho = 4;
    // The combo shows the service name of each kind, while the registration's check list shows its
    // plain name; both carry the same codes, so the two columns can be matched.
    for (const SuiteSubdivisao& s : suiteSubdivisoes())
        sub.Definicao.NomesValores << s.nomeServico + '=' + QString::number(s.codigo);

    TnField& servico = dm.campo(QStringLiteral("CODIGOSERVICOESCRIT"));
    servico.Required = true;
    servico.Definicao.Dicionario = QStringLiteral("CODIGOSERVICOESCRIT");
    servico.Definicao.Tamanho = 4;
}

TvEscDMCfgApontModuloDet::TvEscDMCfgApontModuloDet(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCFGAPONT,t_t.MODULOSUBDIVISAO,t_t.CODIGOSERVICOESCRIT from CFGAPONTMODULODET t_t "
        "ORDER BY t_t.CodigoCfgApont, t_t.ModuloSubDivisao");
    CadCons = QStringLiteral("TvEscDCCfgApontModuloDet");
    DefAdic.Ordem = QStringLiteral("CodigoCfgApont, ModuloSubDivisao");
    DefAdic.Pacote = QStringLiteral("vEscPar");
    TipoForm = ntfCadGrid;
    vEscMenusCfgApont(DefAdic, QStringLiteral("Configuração Serviço Escritório"), 0, false, false);
}

void TvEscDMCfgApontModuloDet::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposCfgApontModuloDet(*this);
}
