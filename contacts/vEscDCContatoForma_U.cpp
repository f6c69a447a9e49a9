/*
 * Binds the contact form list to its table and takes its field definitions from the registration's
 * shared function.
 */
#include "vEscDCContatoForma_U.h"

#include "vEscDMContatoForma_U.h"

TvEscDCContatoForma::TvEscDCContatoForma(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("CONTATOFORMA"), {"CODIGOFORMACONTATO", "DESCRFORMACONTATO"});
    CadCons = QStringLiteral("TvEscDMContatoForma");
    DefAdic.Menus = {{.Category = "01 Cadastros\\30 Contatos\\00 Consultas", .Caption = "Formas Contatos", .Index = 160}};
}

void TvEscDCContatoForma::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposContatoForma(*this);
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRFORMACONTATO"), QStringLiteral("Descrição"));
    // Selected after AddIndice, as the index must be defined before it can become the active
    // order.
    cds().setIndexName(QStringLiteral("_1"));
}
