/*
 * Configures the list of partners per contract, sorted by company, contract date and partner, with
 * field definitions from a shared function.
 */
#include "vEscDCContrSocialSocio_U.h"
#include "vEscContratoComum.h"

TvEscDCContrSocialSocio::TvEscDCContrSocialSocio(QObject* parent) : TnDMConsulta(parent)
{
    // No column list is given here, unlike in the contract list.
    setTabela(QStringLiteral("CONTRSOCIALSOCIO"));
    CadCons = QStringLiteral("TvEscDMContrSocialSocio");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, DataContrato, CodigoSocio");
    DefAdic.Menus = {{.Category = "02 Movimentos\\15 Contratos Sociais\\00 Consultas", .Caption = "Contratos Sociais x Sócios",
                      .Index = 50, .CriarMenu = false, .ControlaDireito = false}};
}

void TvEscDCContrSocialSocio::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposContrSocialSocio(*this);
}
