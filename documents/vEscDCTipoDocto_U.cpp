/*
 * Sets up the grid consultation of TIPODOCTO: the constructor names the table, the paired
 * registration, the default order and a second index by description. DataModuleCreate then adds
 * the field definitions, once the base has run.
 */
#include "vEscDCTipoDocto_U.h"
#include "vEscDocumentosComum.h"

TvEscDCTipoDocto::TvEscDCTipoDocto(QObject* parent) : TnDMConsulta(parent)
{
    setTabela(QStringLiteral("TIPODOCTO"));
    CadCons = QStringLiteral("TvEscDMTipoDocto");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoTipoDocto");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DescrTipoDocto"), QStringLiteral("Descrição"));
    DefAdic.Menus = {{.Category = "01 Cadastros\\10 Documentos\\00 Consultas", .Caption = "Tipos Documentos",
                      .Index = 25, .CriarMenu = false, .ControlaDireito = false}};
}

void TvEscDCTipoDocto::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposTipoDocto(*this);
}
