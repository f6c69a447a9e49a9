/*
 * Registers document types in TIPODOCTO. The fields come from vEscCamposTipoDocto, which the
 * consultation of the same table uses as well; automatic numbering of the code is added
 * afterwards, in this module, since it concerns new rows.
 */
#include "vEscDMTipoDocto_U.h"
#include "vEscDocumentosComum.h"

TvEscDMTipoDocto::TvEscDMTipoDocto(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("TIPODOCTO"));
    CadCons = QStringLiteral("TvEscDCTipoDocto");
    Relatorios = {QStringLiteral("vEscRRDocto")};
    DefAdic.Ordem = QStringLiteral("CodigoTipoDocto");
    DefAdic.Menus = {{.Category = "01 Cadastros\\10 Documentos", .Caption = "Tipos Documentos", .Index = 10,
                      .ShortCutStr = "Shift+Ctrl+N", .ImageIndex = 170, .Separador = true}};
}

void TvEscDMTipoDocto::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposTipoDocto(*this);
    campo("CODIGOTIPODOCTO", {.AutoIncrementar = true});
}
