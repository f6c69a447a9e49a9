/*
 * Shows requisition items as a grid, reusing the query and field setup of TvEscDMReqItemEstAlmox;
 * the constructor prepares the query and DataModuleCreate() the fields.
 */
#include "vEscDCReqItemEstAlmox_U.h"
#include "vEscDMReqItemEstAlmox_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCReqItemEstAlmox::TvEscDCReqItemEstAlmox(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMReqItemEstAlmox::kSelect);
    CadCons = QStringLiteral("TvEscDMReqItemEstAlmox");
    DefAdic.Ordem = QStringLiteral("NumeroReqEst, CodigoMatlEscrit, SeqReqItem");
    TipoForm = ntfConGrid;
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado\\00 Consultas", "Requisição Item Estoque", 70, false));
}

void TvEscDCReqItemEstAlmox::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposReqItemEstAlmox(*this);
    // Set after the shared setup, so that this value wins.
    campo(QStringLiteral("NUMEROREQEST")).Visible = true;
    AddIndice(QStringLiteral("_1"), QStringLiteral("CODIGOMATLESCRIT"), QStringLiteral("Material"));
}
