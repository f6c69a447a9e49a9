/*
 * Registers contact forms by code and description, with the field set-up split between a shared
 * function and this module.
 */
#include "vEscDMContatoForma_U.h"

TvEscDMContatoForma::TvEscDMContatoForma(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("CONTATOFORMA"), {"CODIGOFORMACONTATO", "DESCRFORMACONTATO"});
    CadCons = QStringLiteral("TvEscDCContatoForma");
    Relatorios = {QStringLiteral("vEscRRContatoForma")};
    DefAdic.Ordem = QStringLiteral("CodigoFormaContato");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos", .Caption = "Formas Contatos", .Index = 10}};
}

void vEscCamposContatoForma(TnDMClientDataSet& dm)
{
    // Four digits, in step with the range 1 to 9999.
    dm.campo("CODIGOFORMACONTATO", {.DisplayLabel = "Código", .Tamanho = 4, .MinValue = 1, .MaxValue = 9999});
    dm.campo("DESCRFORMACONTATO", {.DisplayLabel = "Descrição", .Hint = "Informe a descrição da forma de contato"});
}

void TvEscDMContatoForma::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposContatoForma(*this);
    // Set here rather than in the shared function, so that it applies to the registration alone.
    campo("CODIGOFORMACONTATO", {.AutoIncrementar = true});
}
