/*
 * Lists requisitions with the query and fields of TvEscDMReqEstAlmox, ordered by number. The
 * selection works on a period of the requisition date, which also gets its own index.
 */
#include "vEscDCReqEstAlmox_U.h"
#include "vEscDMReqEstAlmox_U.h"
#include "vEscEstoqueComum_U.h"

TvEscDCReqEstAlmox::TvEscDCReqEstAlmox(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QString::fromLatin1(TvEscDMReqEstAlmox::kSelect);
    CadCons = QStringLiteral("TvEscDMReqEstAlmox");
    DefAdic.Ordem = QStringLiteral("NumeroReqEst");
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado\\00 Consultas", "Requisições Almoxarifado", 60, false));
}

QString TvEscDCReqEstAlmox::PegarVerificaSelecao() const
{
    // Two entries separated by a semicolon, one for each end of the period.
    return QStringLiteral("DataReq_MAIORIGUAL;DataReq_MENORIGUAL");
}

void TvEscDCReqEstAlmox::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    vEscCamposReqEstAlmox(*this);
    AddIndice(QStringLiteral("_1"), QStringLiteral("DATAREQ"), QStringLiteral("Data"));
}
