#include "vEscDCReqItemEstAlmox_U.h"
#include "vEscDMReqItemEstAlmox_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCReqItemEstAlmox::TvEscDCReqItemEstAlmox(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.NUMEROREQEST,t_t.CODIGOMATLESCRIT,t_t.SEQREQITEM,t_t.QTDEMATL,t_t.CODIGOESCRIT,"
        "t_t.CODIGOSERVICOESCRIT,t_t.CODIGOCLIENTE,t_t.VALORUNITSERVVARIAVEL from REQITEMESTALMOX t_t "
        "ORDER BY t_t.NumeroReqEst, t_t.CodigoMatlEscrit, t_t.SeqReqItem");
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
    campo(QStringLiteral("NUMEROREQEST")).Visible = true;
    AddIndice(QStringLiteral("_1"), QStringLiteral("CODIGOMATLESCRIT"), QStringLiteral("Material"));
}
