/*
 * Registers social contracts, ordered by company and date, on top of field definitions shared
 * through vEscContratoComum.h.
 */
#include "vEscDMContratoSocial_U.h"
#include "vEscContratoComum.h"

TvEscDMContratoSocial::TvEscDMContratoSocial(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("CONTRATOSOCIAL"));
    CadCons = QStringLiteral("TvEscDCContratoSocial");
    Relatorios = {QStringLiteral("vEscRRContratoSocial")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, DataContrato");
    DefAdic.Menus = {{.Category = "02 Movimentos\\15 Contratos Sociais", .Caption = "Contratos Sociais", .Index = 10}};
}

void TvEscDMContratoSocial::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContratoSocial(*this);
    // Set after the shared definitions, so that the rich text control is what this window ends up
    // with.
    campo("DETALHCONTRATO", {.DisplayLabel = "Detalhe", .Hint = "Informe o detalhe do contrato", .TipoControle = ntcRichText});
}

void TvEscDMContratoSocial::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // Follows the base call, so it acts on a form the base has already configured.
    vEscAbrirNavegando(*this, form);
}
