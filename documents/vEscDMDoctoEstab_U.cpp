/*
 * Registers the rows of DOCTOESTAB. The constructor sets the table, its consultation, two reports,
 * the order and the menu entry; DataModuleCreate lets the base run first and then takes the fields
 * from vEscCamposDoctoEstab.
 */
#include "vEscDMDoctoEstab_U.h"
#include "vEscDocumentosComum.h"

TvEscDMDoctoEstab::TvEscDMDoctoEstab(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("DOCTOESTAB"));
    CadCons = QStringLiteral("TvEscDCDoctoEstab");
    Relatorios = {QStringLiteral("vEscRRDoctoEstab"), QStringLiteral("vEscRREstabDocto")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab, CodigoTipoDocto");
    DefAdic.Menus = {{.Category = "01 Cadastros\\10 Documentos", .Caption = "Documentos por Filial", .Index = 20,
                      .Separador = true}};
}

void TvEscDMDoctoEstab::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposDoctoEstab(*this);
}
