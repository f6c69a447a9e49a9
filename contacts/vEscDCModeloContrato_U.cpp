/*
 * Configures the template list, ordered by code with a second index on the description.
 */
#include "vEscDCModeloContrato_U.h"
#include "vEscContratoComum.h"

TvEscDCModeloContrato::TvEscDCModeloContrato(QObject* parent) : TnDMConsulta(parent)
{
    // Naming code and description alone keeps the text out.
    setTabela(QStringLiteral("MODELOCONTRATO"), {"CODIGOMODCONTR", "DESCRMODCONTR"});
    CadCons = QStringLiteral("TvEscDMModeloContrato");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoModContr");
    // Registered in the constructor, whereas the contact lists add theirs in DataModuleCreate.
    AddIndice(QStringLiteral("_1"), QStringLiteral("DescrModContr"), QStringLiteral("Descrição"));
    DefAdic.Menus = {{.Category = "01 Cadastros\\15 Contratos Sociais\\00 Consultas", .Caption = "Modelos Contratos",
                      .Index = 50, .CriarMenu = false}};
}

void TvEscDCModeloContrato::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposModeloContrato(*this);
}
