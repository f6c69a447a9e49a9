/*
 * Registers the requisitions of office material, with their items as a detail, and keeps a delete
 * consistent with billing. nClientDataSetBeforeDelete refuses the delete if an item's variable
 * service was already billed. Once the requisition's row is deleted, the AfterUpdateRecord hook
 * removes the unbilled services and then the items. Both steps find the services through the
 * marker that TvEscDMReqItemEstAlmox::Marcador builds from requisition, material and sequence.
 */
#include "vEscDMReqEstAlmox_U.h"
#include "vEscDMReqItemEstAlmox_U.h"
#include "vEscEstoqueComum_U.h"

#include "Wqconsts.h"
#include "nExceptions.h"
#include "nSQL.h"

const char* const TvEscDMReqEstAlmox::kSelect =
    "Select t_t.NUMEROREQEST,t_t.DATAREQ,t_t.CODIGOUSUARIO,t_t.CODIGODPTOESCRIT from REQESTALMOX t_t "
        "ORDER BY t_t.NumeroReqEst";

TvEscDMReqEstAlmox::TvEscDMReqEstAlmox(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    cds().MsgDelete = vEscSExclusaoReqEstAlmox;
    CadCons = QStringLiteral("TvEscDCReqEstAlmox");
    Relatorios = {QStringLiteral("vEscRRReqEstAlmox"), QStringLiteral("vEscRRReqAlmoxBrancoCont"),
                  QStringLiteral("vEscRRReqAlmoxBrancoGraf")};
    DefAdic.Ordem = QStringLiteral("NumeroReqEst");
    DefAdic.Menus.push_back(
        vEscMenuEstoque("02 Movimentos\\20 Almoxarifado", "Requisições Almoxarifado", 30, true, true, "Shift+Ctrl+R", 177));
}

QString TvEscDMReqEstAlmox::PegarVerificaSelecao() const
{
    return QStringLiteral("DataReq_MAIORIGUAL;DataReq_MENORIGUAL");
}

void vEscCamposReqEstAlmox(TnDMClientDataSet& dm)
{
    TnField& numero = dm.campo(QStringLiteral("NUMEROREQEST"));
    numero.Required = true;
    numero.DisplayLabel = QStringLiteral("Número");
    numero.Definicao.Hint = QStringLiteral("Informe o número da requisição");
    numero.Definicao.Tamanho = 9;

    TnField& data = dm.campo(QStringLiteral("DATAREQ"));
    data.Required = true;
    data.DisplayLabel = QStringLiteral("Data");
    data.Definicao.Hint = QStringLiteral("Informe a data da requisição");

    TnField& usuario = dm.campo(QStringLiteral("CODIGOUSUARIO"));
    // Neither the user nor the department is marked Required, so a requisition may be recorded
    // with one, both or neither.
    usuario.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    usuario.Definicao.Tamanho = 4;

    TnField& dpto = dm.campo(QStringLiteral("CODIGODPTOESCRIT"));
    dpto.Definicao.Dicionario = QStringLiteral("CODIGODPTOESCRIT");
    dpto.Definicao.Tamanho = 4;
}

void TvEscDMReqEstAlmox::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposReqEstAlmox(*this);
    // Kept out of vEscCamposReqEstAlmox because the consultation uses the same field definitions.
    campo(QStringLiteral("NUMEROREQEST")).Definicao.AutoIncrementar = true;
    // Deleting a requisition takes its items and their unbilled variable services with it, in the same
    // transaction (billed items refuse the delete beforehand).
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        if (kind != nUpdateKind::Delete || chave.isEmpty())
            return;
        nDMConexao& con = conexao();
        nQuery itens(con, QStringLiteral("select CODIGOMATLESCRIT, SEQREQITEM from REQITEMESTALMOX where NUMEROREQEST = :pNumero"));
        // The items must be read while they still exist: their material and sequence are the only
        // way to rebuild the markers of the services to delete.
        itens.bind(QStringLiteral("pNumero"), chave.first()).exec();
        QStringList marcadores;
        while (itens.next())
            marcadores << TvEscDMReqItemEstAlmox::Marcador(chave.first(), itens.value(0), itens.value(1));
        // Closes the result before the deletes below, as the engine keeps one open at a time.
        itens.finish();
        // Removes only services without an invoice number and series, so a billed one would
        // survive even if it got this far.
        for (const QString& m : marcadores)
            TvEscDMReqItemEstAlmox::ExcluirServicoNaoFaturado(con, m);
        nQuery del(con, QStringLiteral("delete from REQITEMESTALMOX where NUMEROREQEST = :pNumero"));
        del.bind(QStringLiteral("pNumero"), chave.first()).exec();
    };
}

TvEscDMReqItemEstAlmox& TvEscDMReqEstAlmox::itens()
{
    // Created on the first call and reused afterwards, linked to the master by the requisition
    // number alone.
    if (detalhes().empty())
        AddInfoDetalhe(QStringLiteral("TvEscDMReqItemEstAlmox"), QStringLiteral("NumeroReqEst"), QStringLiteral("NumeroReqEst"));
    // Unchecked cast of the first detail: the items must remain the first one added.
    return static_cast<TvEscDMReqItemEstAlmox&>(*detalhes().front());
}

void TvEscDMReqEstAlmox::AntesConfigurar(nIForm* form)
{
    TnDMClientDataSet::AntesConfigurar(form);
    // Creates the detail along with the window, after the base step has prepared the module.
    itens();
}

void TvEscDMReqEstAlmox::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    nDMConexao& con = conexao();
    // Taken from the current record, which is still in place because the delete has not happened
    // yet.
    const QVariant numero = cds().FieldByName(QStringLiteral("NUMEROREQEST")).value();
    // The markers are read first: the engine keeps one result open at a time.
    QStringList marcadores;
    {
        nQuery itens(con, QStringLiteral("select CODIGOMATLESCRIT, SEQREQITEM from REQITEMESTALMOX where NUMEROREQEST = :pNumero"));
        itens.bind(QStringLiteral("pNumero"), numero).exec();
        while (itens.next())
            marcadores << TvEscDMReqItemEstAlmox::Marcador(numero, itens.value(0), itens.value(1));
    }
    // One billed item is enough to refuse the whole requisition. The exception leaves before
    // anything is deleted, and its message names the invoice of the first billed item found.
    for (const QString& m : marcadores) {
        const QString fatura = TvEscDMReqItemEstAlmox::Faturamento(con, m);
        if (!fatura.isEmpty())
            throw EnError(TvEscDMReqItemEstAlmox::MotivoFaturado(fatura));
    }
}
