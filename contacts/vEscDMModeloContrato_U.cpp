/*
 * Registers contract templates, each with an automatic code and a rich text body, and hands its
 * window to the shared vEscAbrirNavegando once configured.
 */
#include "vEscDMModeloContrato_U.h"
#include "vEscContratoComum.h"

TvEscDMModeloContrato::TvEscDMModeloContrato(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("MODELOCONTRATO"));
    CadCons = QStringLiteral("TvEscDCModeloContrato");
    Relatorios = {QStringLiteral("vEscRRModeloContrato")};
    DefAdic.Ordem = QStringLiteral("CodigoModContr");
    DefAdic.Menus = {{.Category = "01 Cadastros\\15 Contratos Sociais", .Caption = "Modelos Contratos", .Index = 1}};
}

void TvEscDMModeloContrato::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposModeloContrato(*this);
    // Kept out of the shared definitions, so their other callers do not get the automatic code
    // from here.
    campo("CODIGOMODCONTR", {.AutoIncrementar = true});
    campo("DETALHMODCONTR", {.DisplayLabel = "Detalhe", .Hint = "Informe os detalhes do modelo do contrato",
                             .TipoControle = ntcRichText});
}

void TvEscDMModeloContrato::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // Runs last, after the base has configured the same form.
    vEscAbrirNavegando(*this, form);
}
