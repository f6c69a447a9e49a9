/*
 * Configures the grid consultation of DOCTOSOLIC, ordered by branch, type and request date, and
 * adds its fields through the shared helper when the module is created, after the base class has
 * done its part.
 */
#include "vEscDCDoctoSolic_U.h"
#include "vEscDocumentosComum.h"

TvEscDCDoctoSolic::TvEscDCDoctoSolic(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("DOCTOSOLIC"));
    CadCons = QStringLiteral("TvEscDMDoctoSolic");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab, CodigoTipoDocto, DataSolicDocto");
    DefAdic.Menus = {{.Category = "02 Movimentos\\10 Documentos\\00 Consultas", .Caption = "Solicitações Documentos",
                      .Index = 30, .CriarMenu = false}};
}

void TvEscDCDoctoSolic::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposDoctoSolic(*this);
}
