/*
 * Registers conversation types over three columns of CONTATOTIPO. The field definitions sit in a
 * free function so that other data modules can apply the same ones.
 */
#include "vEscDMContatoTipo_U.h"

TvEscDMContatoTipo::TvEscDMContatoTipo(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("CONTATOTIPO"), {"CODIGOTIPOCONTATO", "DESCRTIPOCONTATO", "GERARAPONTCUSTO"});
    CadCons = QStringLiteral("TvEscDCContatoTipo");
    Relatorios = {QStringLiteral("vEscRRContatoTipo")};
    DefAdic.Ordem = QStringLiteral("CodigoTipoContato");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos", .Caption = "Tipos Contatos", .Index = 15}};
}

void vEscCamposContatoTipo(TnDMClientDataSet& dm)
{
    dm.campo("CODIGOTIPOCONTATO", {.DisplayLabel = "Código", .Tamanho = 4, .MinValue = 1, .MaxValue = 9999,
                                   .ConstraintErrorMessage = "Código do tipo contato inválido!"});
    dm.campo("DESCRTIPOCONTATO", {.DisplayLabel = "Descrição", .Hint = "Informe a descrição do tipo de contato"});
    // "Sim" is stored as 1, the value TvEscDMContatoHistorico::gerarApontamento compares with, so
    // both must change together.
    dm.campo("GERARAPONTCUSTO", {.DisplayLabel = "Gerar Apontamento",
                                 .Hint = "Informe se é para gerar apontamento para os custos",
                                 .TipoControle = ntcComboBox, .NomesValores = {"Sim=1", "Não=0"}});
}

void TvEscDMContatoTipo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContatoTipo(*this);
    // Set after the shared definitions and outside them, so callers of vEscCamposContatoTipo do
    // not get automatic codes from it.
    campo("CODIGOTIPOCONTATO", {.AutoIncrementar = true});
}
