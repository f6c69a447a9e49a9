/*
 * Configures the grid consultation of DOCTOEMIT, ordered by branch, type and emission date, and
 * adds its fields when the module is created. CadCons names the registration class as text, so a
 * rename must be repeated here.
 */
#include "vEscDCDoctoEmit_U.h"
#include "vEscDocumentosComum.h"

TvEscDCDoctoEmit::TvEscDCDoctoEmit(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("DOCTOEMIT"));
    CadCons = QStringLiteral("TvEscDMDoctoEmit");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab, CodigoTipoDocto, DataEmissaoDocto");
    DefAdic.Menus = {{.Category = "02 Movimentos\\10 Documentos\\00 Consultas", .Caption = "Documentos Emitidos",
                      .Index = 20, .CriarMenu = false}};
}

void TvEscDCDoctoEmit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposDoctoEmit(*this);
}
