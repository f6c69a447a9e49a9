/*
 * Configures the grid consultation of the document types held by each branch, and adds the type's
 * description to the shared fields.
 */
#include "vEscDCDoctoEstab_U.h"
#include "vEscDocumentosComum.h"

TvEscDCDoctoEstab::TvEscDCDoctoEstab(QObject* parent) : TnDMConsulta(parent)
{
    // The description lives in TIPODOCTO, hence a joined query instead of a plain table. The inner
    // join lists only links whose type exists.
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTIPODOCTO,T.DESCRTIPODOCTO from DOCTOESTAB t_t join TIPODOCTO T "
        "on (T.CODIGOTIPODOCTO = t_t.CODIGOTIPODOCTO) ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTIPODOCTO");
    CadCons = QStringLiteral("TvEscDMDoctoEstab");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab, CodigoTipoDocto");
    DefAdic.Menus = {{.Category = "01 Cadastros\\10 Documentos\\00 Consultas", .Caption = "Documentos por Filial",
                      .Index = 30, .CriarMenu = false, .ControlaDireito = false}};
}

void TvEscDCDoctoEstab::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposDoctoEstab(*this);
    TnField& descr = campo(QStringLiteral("DESCRTIPODOCTO"), nColType::Varchar, 50);
    // The column belongs to the joined table, so it must stay out of updates to DOCTOESTAB.
    descr.InUpdate = false;
    descr.DisplayLabel = QStringLiteral("Descrição");
}
