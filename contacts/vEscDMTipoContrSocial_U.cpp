/*
 * Registers contract types in TIPOCONTRSOCIAL from shared field definitions, ordered by their
 * code.
 */
#include "vEscDMTipoContrSocial_U.h"
#include "vEscContratoComum.h"

TvEscDMTipoContrSocial::TvEscDMTipoContrSocial(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("TIPOCONTRSOCIAL"));
    CadCons = QStringLiteral("TvEscDCTipoContrSocial");
    Relatorios = {QStringLiteral("vEscRRTipoContr")};
    DefAdic.Ordem = QStringLiteral("CodigoTipoContr");
    DefAdic.Menus = {{.Category = "01 Cadastros\\15 Contratos Sociais", .Caption = "Tipo Contratos Sociais", .Index = 0}};
}

void TvEscDMTipoContrSocial::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposTipoContrSocial(*this);
    // Added after the shared definitions, so automatic numbering is asked for by this registration
    // alone and not by vEscCamposTipoContrSocial's callers.
    campo("CODIGOTIPOCONTR", {.AutoIncrementar = true});
}
