/*
 * Configures the contract list, ordered by company and contract date, and defines its fields
 * through a shared function.
 */
#include "vEscDCContratoSocial_U.h"
#include "vEscContratoComum.h"

TvEscDCContratoSocial::TvEscDCContratoSocial(QObject* parent) : TnDMConsulta(parent)
{
    // The eleven columns are named one by one, which keeps the contract's text out of the list; a
    // further column would have to be added here.
    setTabela(QStringLiteral("CONTRATOSOCIAL"),
              {"CODIGOEMPRESA", "DATACONTRATO", "CODIGOTIPOCONTR", "VALORNOMINALCOTAS", "VALORCAPITAL", "OBJETIVOSOCIAL",
               "OBSERV", "TIPOREGIST", "NUMEROREGIST", "DATAREGIST", "OBSERVREGIST"});
    CadCons = QStringLiteral("TvEscDMContratoSocial");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, DataContrato");
    DefAdic.Menus = {{.Category = "02 Movimentos\\15 Contratos Sociais\\00 Consultas", .Caption = "Contratos Sociais",
                      .Index = 40, .CriarMenu = false, .ControlaDireito = false}};
}

void TvEscDCContratoSocial::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposContratoSocial(*this);
}
