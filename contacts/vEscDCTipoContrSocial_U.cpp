/*
 * Configures the contract type list, ordered by code with an extra index on the description, and
 * takes its fields from a shared function.
 */
#include "vEscDCTipoContrSocial_U.h"
#include "vEscContratoComum.h"

TvEscDCTipoContrSocial::TvEscDCTipoContrSocial(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("TIPOCONTRSOCIAL"));
    CadCons = QStringLiteral("TvEscDMTipoContrSocial");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoTipoContr");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DescrTipoContr"), QStringLiteral("Descrição"));
    DefAdic.Menus = {{.Category = "01 Cadastros\\15 Contratos Sociais\\00 Consultas", .Caption = "Tipo Contratos Sociais",
                      .Index = 40, .CriarMenu = false}};
}

void TvEscDCTipoContrSocial::DataModuleCreate()
{
    // The base set-up runs first, before the shared definitions touch the fields.
    TnDMConsulta::DataModuleCreate();
    vEscCamposTipoContrSocial(*this);
}
