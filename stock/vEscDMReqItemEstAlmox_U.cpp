/*
 * Records the items of a requisition and mirrors those that are charged to a client as rows of
 * SERVICOVARIAVEL. While an item is typed, the field handlers suggest the service and price tied
 * to its material, and m_ajustando keeps their own writes from triggering them again. ValidarDado
 * and nClientDataSetBeforeDelete refuse to touch what was already billed. After the row is
 * written, manterServicoVariavel deletes the unbilled service and inserts a fresh one. Item and
 * service are linked only by the text from Marcador, stored in OBSERVSERVVAR.
 */
#include "vEscDMReqItemEstAlmox_U.h"
#include "vEscEstoqueComum_U.h"

#include "Wqconsts.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nSQL.h"

namespace {
// These names serve as dataset fields and also as columns read from query results, so they must
// match the column names in the SQL of this module.
const QString kEscritorio = QStringLiteral("CODIGOESCRIT");
const QString kCliente = QStringLiteral("CODIGOCLIENTE");
const QString kServico = QStringLiteral("CODIGOSERVICOESCRIT");
const QString kValor = QStringLiteral("VALORUNITSERVVARIAVEL");
const QString kMaterial = QStringLiteral("CODIGOMATLESCRIT");
const QString kQtde = QStringLiteral("QTDEMATL");

// Runs `f` with the hooks' own changes marked, so that they do not re-trigger the field handlers.
template <typename F>
void ajustando(bool& flag, F&& f)
{
    // The earlier value is restored instead of false, so a call nested in another one does not
    // lift the mark of the outer call.
    const bool antes = flag;
    flag = true;
    try {
        f();
    } catch (...) {
        // Without this, an exception in a field write would leave the flag set and silence the
        // handlers for the rest of the module's life.
        flag = antes;
        throw;
    }
    flag = antes;
}
} // namespace

const char* const TvEscDMReqItemEstAlmox::kSelect =
    "Select t_t.NUMEROREQEST,t_t.CODIGOMATLESCRIT,t_t.SEQREQITEM,t_t.QTDEMATL,t_t.CODIGOESCRIT,"
        "t_t.CODIGOSERVICOESCRIT,t_t.CODIGOCLIENTE,t_t.VALORUNITSERVVARIAVEL from REQITEMESTALMOX t_t "
        "ORDER BY t_t.NumeroReqEst, t_t.CodigoMatlEscrit, t_t.SeqReqItem";

TvEscDMReqItemEstAlmox::TvEscDMReqItemEstAlmox(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    cds().MsgDelete = vEscSExclusaoReqItemEstAlmox;
    CadCons = QStringLiteral("TvEscDCReqItemEstAlmox");
    Relatorios = {QStringLiteral("vEscRRReqItemEstAlmox")};
    DefAdic.Ordem = QStringLiteral("NumeroReqEst, CodigoMatlEscrit, SeqReqItem");
    TipoForm = ntfCadGrid;
    DefAdic.Menus.push_back(vEscMenuEstoque("02 Movimentos\\20 Almoxarifado", "Requisição Item Estoque", 40, false));
}

const QStringList& TvEscDMReqItemEstAlmox::CamposServico()
{
    // The four fields that make up a charge. They are enabled together, locked together once
    // billed, and a service is written only when none of them is null.
    static const QStringList campos{kEscritorio, kCliente, kServico, kValor};
    return campos;
}

void vEscCamposReqItemEstAlmox(TnDMClientDataSet& dm)
{
    TnField& numero = dm.campo(QStringLiteral("NUMEROREQEST"));
    numero.Required = true;
    // Hidden because the number comes from the requisition through the master link.
    numero.Visible = false;

    TnField& matl = dm.campo(kMaterial);
    matl.Required = true;
    matl.Definicao.Dicionario = kMaterial;
    matl.Definicao.Tamanho = 4;

    TnField& seq = dm.campo(QStringLiteral("SEQREQITEM"));
    seq.Required = true;
    seq.Definicao.Dicionario = QStringLiteral("SEQSMALLINT");
    seq.Definicao.AutoIncrementar = true;
    seq.Definicao.Tamanho = 4;

    TnField& qtde = dm.campo(kQtde);
    qtde.Required = true;
    vEscCampoQuantidade(qtde, QStringLiteral("Quantidade"), QStringLiteral("Informe a quantidade do material"));

    TnField& escritorio = dm.campo(kEscritorio);
    escritorio.Definicao.Dicionario = kEscritorio;
    escritorio.Definicao.Tamanho = 4;

    TnField& servico = dm.campo(kServico);
    servico.Definicao.Dicionario = kServico;
    servico.Definicao.Tamanho = 4;

    TnField& cliente = dm.campo(kCliente);
    cliente.Definicao.Dicionario = kCliente;
    cliente.Definicao.Tamanho = 4;

    TnField& valor = dm.campo(kValor);
    valor.DisplayLabel = QStringLiteral("Valor Unitário");
    valor.Definicao.Hint = QStringLiteral("Informe o valor a ser lançado no serviço variável");
    valor.DisplayFormat = QStringLiteral("#,##0.00");
    valor.Definicao.Inteiros = 9;
    // Nine decimals are kept although the display format shows two, so a unit price of 0.125 is
    // not limited to cents.
    valor.Definicao.Decimais = 9;
}

void TvEscDMReqItemEstAlmox::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposReqItemEstAlmox(*this);
    // Pairs each field with the handler to run when it changes; the client has none, since it does
    // not influence the suggested service or price.
    const std::pair<QString, void (TvEscDMReqItemEstAlmox::*)()> saidas[] = {
        {kMaterial, &TvEscDMReqItemEstAlmox::sairMaterial},
        {kEscritorio, &TvEscDMReqItemEstAlmox::sairEscritorio},
        {kServico, &TvEscDMReqItemEstAlmox::sairServico},
    };
    for (const auto& [nome, saida] : saidas) {
        TnField& f = campo(nome);
        // A handler already on the field is kept and called first; assigning OnChange without it
        // would drop that behaviour.
        auto anterior = f.OnChange;
        const bool material = nome == kMaterial;
        f.OnChange = [this, anterior, saida, material](TnField& campo) {
            if (anterior)
                anterior(campo);
            // Runs even while m_ajustando is set, as enabling the fields must follow the material
            // whoever changed it.
            if (material)
                ChecarConfigurarCampo(campo);
            // Changes made by the handlers themselves stop here. Otherwise setting the service
            // would start sairServico, which sets the price again.
            if (!m_ajustando)
                (this->*saida)();
        };
    }
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        manterServicoVariavel(kind, chave);
    };
}

QString TvEscDMReqItemEstAlmox::Marcador(const QVariant& numero, const QVariant& material, const QVariant& seq)
{
    // Requisition 12, material 345 and sequence 1 give "CR001203450001". Four digits is a minimum
    // width, so 12345 is written in full. Changing this format would cut the link to the services
    // already stored.
    const auto d4 = [](const QVariant& v) { return QStringLiteral("%1").arg(v.toLongLong(), 4, 10, QLatin1Char('0')); };
    return QStringLiteral("CR") + d4(numero) + d4(material) + d4(seq);
}

QString TvEscDMReqItemEstAlmox::Faturamento(nDMConexao& con, const QString& marcador)
{
    // An invoice number or a series alone is enough to count as billed. If several rows match, the
    // earliest by date and sequence is the one reported.
    nQuery q(con, QStringLiteral("select NUMERONS, SERIENS from SERVICOVARIAVEL where OBSERVSERVVAR = :pOBSERVSERVVAR and "
                                 "(SERIENS is not null or NUMERONS is not null) order by DATASERVVAR, SEQSERVVAR"));
    q.bind(QStringLiteral("pOBSERVSERVVAR"), marcador).exec();
    if (!q.next())
        return {};
    // The slash is always present, so a billed service never returns an empty text and callers can
    // use isEmpty() to mean "not billed".
    return q.asString(QStringLiteral("NUMERONS")) + QLatin1Char('/') + q.asString(QStringLiteral("SERIENS"));
}

QString TvEscDMReqItemEstAlmox::MotivoFaturado(const QString& faturamento)
{
    // Splits at the first slash only: "1234/A" gives "1234" and "A", and a series containing a
    // slash stays whole.
    return nFormat(vEscSReqItemFaturado, {faturamento.section(QLatin1Char('/'), 0, 0), faturamento.section(QLatin1Char('/'), 1)});
}

void TvEscDMReqItemEstAlmox::ExcluirServicoNaoFaturado(nDMConexao& con, const QString& marcador)
{
    // The exact opposite of the condition in Faturamento: both columns must be null. Keep the two
    // in step, or a service could count as billed and still be deleted.
    nQuery q(con, QStringLiteral("delete from SERVICOVARIAVEL where OBSERVSERVVAR = :pOBSERVSERVVAR and SERIENS is null "
                                 "and NUMERONS is null"));
    q.bind(QStringLiteral("pOBSERVSERVVAR"), marcador).exec();
}

QVariant TvEscDMReqItemEstAlmox::servicoDoMaterial()
{
    const TnField& matl = cds().FieldByName(kMaterial);
    // A null result covers both an item without material and a material without a service; callers
    // treat the two alike.
    if (matl.isNull())
        return {};
    nDMConexao& con = conexao();
    return PegarValorCampo(con, QStringLiteral("MATLESCRIT"), kServico,
                           QStringLiteral("CODIGOMATLESCRIT = ") + ValorParaSQL(con, matl.value(), nTipoCampo::Inteiro));
}

QVariant TvEscDMReqItemEstAlmox::precoServico(const QVariant& servico)
{
    // No service, no price: the null is passed on without querying.
    if (servico.isNull())
        return {};
    nDMConexao& con = conexao();
    return PegarValorCampo(con, QStringLiteral("SERVICOESCRIT"), QStringLiteral("VALORSERVICOESCRIT"),
                           QStringLiteral("CODIGOSERVICOESCRIT = ") + ValorParaSQL(con, servico, nTipoCampo::Inteiro));
}

void TvEscDMReqItemEstAlmox::habilitarServico(bool on)
{
    for (const QString& c : CamposServico())
        EdEnabledField(c, on);
}

void TvEscDMReqItemEstAlmox::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Reacts to the dataset as a whole, such as a move to another record, and to the material
    // field. A closed dataset has no material to look up.
    if (sender.isDataSetOr(kMaterial) && cds().Active())
        habilitarServico(!servicoDoMaterial().isNull());
}

void TvEscDMReqItemEstAlmox::sairMaterial()
{
    TnClientDataSet& c = cds();
    // The suggestion is made only for new items, so changing the material of a stored item does
    // not replace the service it was recorded with.
    if (c.State() != nDataSetState::Insert)
        return;
    aplicarServicoDoMaterial(c.FieldByName(kMaterial), m_ultMaterial, true);
}

void TvEscDMReqItemEstAlmox::sairEscritorio()
{
    TnClientDataSet& c = cds();
    // The counterpart for stored items: filling in the office while editing brings the material's
    // service and price. Emptying the office does nothing here.
    if (c.State() != nDataSetState::Edit || c.FieldByName(kEscritorio).isNull())
        return;
    // False keeps the office just typed; the material handler passes true to get the default one.
    aplicarServicoDoMaterial(c.FieldByName(kEscritorio), m_ultEscritorio, false);
}

void TvEscDMReqItemEstAlmox::aplicarServicoDoMaterial(const TnField& saida, QVariant& ultimo, bool escritorioPadrao)
{
    // The material's service and price are looked up again only when the field left changed; the same
    // value again reuses what was remembered.
    if (!TnClientDataSet::valoresIguais(saida.value(), ultimo, saida.DataType())) {
        // `ultimo` is the caller's own memory of the field left, while the remembered service and
        // price are shared by both callers.
        ultimo = saida.value();
        m_servicoLembrado = servicoDoMaterial();
        m_valorLembrado = precoServico(m_servicoLembrado);
    }
    // A material without a service only has the fields disabled; their contents are not changed
    // here.
    if (m_servicoLembrado.isNull()) {
        habilitarServico(false);
        return;
    }
    habilitarServico(true);
    TnClientDataSet& c = cds();
    // All three writes run under the mark, so neither sairServico nor sairEscritorio answers them
    // and the remembered price stays as set.
    ajustando(m_ajustando, [&] {
        c.FieldByName(kServico).setValue(m_servicoLembrado);
        c.FieldByName(kValor).setValue(m_valorLembrado);
        // A new item starts with office 1, which the user may replace.
        if (escritorioPadrao)
            c.FieldByName(kEscritorio).setValue(1);
    });
}

void TvEscDMReqItemEstAlmox::sairServico()
{
    TnClientDataSet& c = cds();
    if (c.State() != nDataSetState::Insert && c.State() != nDataSetState::Edit)
        return;
    const TnField& servico = c.FieldByName(kServico);
    // Emptying the service leaves the price alone; ConfigurarAutoValor clears the incomplete set
    // later.
    if (servico.isNull())
        return;
    // Has its own memory, separate from the material's, so choosing another service by hand does
    // not disturb what was remembered for the material.
    if (!TnClientDataSet::valoresIguais(servico.value(), m_ultServico, servico.DataType())) {
        m_ultServico = servico.value();
        m_valorServicoLembrado = precoServico(servico.value());
    }
    // Choosing a service replaces the price in the field, including one typed by hand.
    ajustando(m_ajustando, [&] { c.FieldByName(kValor).setValue(m_valorServicoLembrado); });
}

void TvEscDMReqItemEstAlmox::LimparChaveConfig()
{
    TnDMClientDataSet::LimparChaveConfig();
    // The remembered field values and the results looked up from them are cleared together;
    // keeping one group without the other would pair a field with another record's service or
    // price.
    m_ultMaterial = m_ultEscritorio = m_ultServico = QVariant();
    m_servicoLembrado = m_valorLembrado = m_valorServicoLembrado = QVariant();
}

void TvEscDMReqItemEstAlmox::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // Works on the record as a whole. Reacting to single fields would empty the office while the
    // user had yet to reach the service.
    if (!sender.isDataSet())
        return;
    TnClientDataSet& c = cds();
    if (c.State() != nDataSetState::Insert && c.State() != nDataSetState::Edit)
        return;
    // A service without office, service or value is no service: the enabled fields are emptied together.
    if (c.FieldByName(kEscritorio).isNull() || c.FieldByName(kServico).isNull() || c.FieldByName(kValor).isNull())
        ajustando(m_ajustando, [&] {
            // Disabled fields are skipped. The client is emptied along with the rest, but a
            // missing client alone does not lead here: ValidarDado deals with that case.
            for (const QString& n : CamposServico())
                if (c.FieldByName(n).Enabled)
                    c.FieldByName(n).clear();
        });
}

void TvEscDMReqItemEstAlmox::ValidarDado()
{
    TnClientDataSet& c = cds();
    nDMConexao& con = conexao();
    TnField& escritorio = c.FieldByName(kEscritorio);
    TnField& cliente = c.FieldByName(kCliente);
    TnField& servico = c.FieldByName(kServico);
    // Without a client there is nobody to charge, so the office is cleared. One null among the
    // four fields is enough for manterServicoVariavel to write no service.
    if (cliente.isNull() && !escritorio.isNull())
        ajustando(m_ajustando, [&] { escritorio.clear(); });
    // Here a row that is found is the error: the pair of client and service must not exist in
    // CLIENTESERVICOESCRIT.
    if (!cliente.isNull() && !servico.isNull() &&
        !PegarValorCampo(con, QStringLiteral("CLIENTESERVICOESCRIT"), kCliente,
                         QStringLiteral("CODIGOCLIENTE = ") + ValorParaSQL(con, cliente.value(), nTipoCampo::Inteiro) +
                             QStringLiteral(" and CODIGOSERVICOESCRIT = ") + ValorParaSQL(con, servico.value(), nTipoCampo::Inteiro))
             .isNull())
        throw EnField(cliente.FieldName(), nFormat(vEscSClientePossuiServico, {cliente.displayText(), servico.displayText()}));

    // A billed entry cannot be corrected: the quantity, the value and the service stay as they were billed.
    if (c.State() == nDataSetState::Edit) {
        // Uses the old key values because the service was stored under the marker of the key as it
        // was before this edit.
        const QString fatura = Faturamento(con, Marcador(c.FieldByName(QStringLiteral("NUMEROREQEST")).oldValue(),
                                                         c.FieldByName(kMaterial).oldValue(),
                                                         c.FieldByName(QStringLiteral("SEQREQITEM")).oldValue()));
        // The check is made field by field, so a billed item can still be saved when none of these
        // five was changed, and the error points to the first one that was.
        if (!fatura.isEmpty())
            for (const QString& n : QStringList{kQtde} + CamposServico())
                if (c.FieldByName(n).isModified())
                    throw EnField(n, MotivoFaturado(fatura));
    }
    // The base validation comes last, so it sees the record after the office may have been cleared
    // above.
    TnDMClientDataSet::ValidarDado();
}

void TvEscDMReqItemEstAlmox::nClientDataSetBeforeDelete()
{
    TnDMClientDataSet::nClientDataSetBeforeDelete();
    TnClientDataSet& c = cds();
    // Current values are enough for the marker here, as no edit of the key is pending. Deleting a
    // whole requisition makes the same check in its own module.
    const QString fatura = Faturamento(conexao(), Marcador(c.FieldByName(QStringLiteral("NUMEROREQEST")).value(),
                                                           c.FieldByName(kMaterial).value(),
                                                           c.FieldByName(QStringLiteral("SEQREQITEM")).value()));
    if (!fatura.isEmpty())
        throw EnError(MotivoFaturado(fatura));
}

void TvEscDMReqItemEstAlmox::manterServicoVariavel(nUpdateKind kind, const QVariantList& chave)
{
    // The key must be requisition, material and sequence, in the order Marcador takes them.
    if (chave.size() != 3)
        return;
    nDMConexao& con = conexao();
    const QString marcador = Marcador(chave[0], chave[1], chave[2]);
    // A change is handled as delete and insert, so the service never keeps an old quantity or
    // price. A new item has no earlier service to remove.
    if (kind != nUpdateKind::Insert)
        ExcluirServicoNaoFaturado(con, marcador);
    // A billed service survived the delete above. Stopping here avoids charging the same item
    // twice.
    if (kind == nUpdateKind::Delete || !Faturamento(con, marcador).isEmpty())
        return;

    // The item as written, with its requisition's date.
    nQuery item(con, QStringLiteral("select I.QTDEMATL, I.CODIGOESCRIT, I.CODIGOCLIENTE, I.CODIGOSERVICOESCRIT, "
                                    "I.VALORUNITSERVVARIAVEL, R.DATAREQ from REQITEMESTALMOX I join REQESTALMOX R on "
                                    "(R.NUMEROREQEST = I.NUMEROREQEST) where I.NUMEROREQEST = :pNumero and "
                                    "I.CODIGOMATLESCRIT = :pMatl and I.SEQREQITEM = :pSeq"));
    // Read back from the tables because the hook receives only the key, and the date belongs to
    // the requisition.
    item.bind(QStringLiteral("pNumero"), chave[0]).bind(QStringLiteral("pMatl"), chave[1]).bind(QStringLiteral("pSeq"), chave[2]).exec();
    if (!item.next())
        return;
    // Any missing part means the item is not charged. On an edit the previous service is already
    // gone by now, so emptying one of these fields withdraws the charge.
    for (const QString& n : CamposServico())
        if (item.isNull(n))
            return;
    const QVariant escritorio = item.value(kEscritorio), cliente = item.value(kCliente), servico = item.value(kServico);
    const QDate data = item.asDate(QStringLiteral("DATAREQ"));
    const nDecimal qtde = item.asDecimal(kQtde);
    const nDecimal unitario = item.asDecimal(kValor);

    // The sequence counts within one office, client, service and date, so the conditions must
    // cover all four; two items charged alike on the same day differ only by it.
    const long long seq = PegarProximoCodigo(
        con, QStringLiteral("SERVICOVARIAVEL"), QStringLiteral("SEQSERVVAR"),
        QStringLiteral(" CODIGOESCRIT = ") + ValorParaSQL(con, escritorio, nTipoCampo::Inteiro) +
            QStringLiteral(" and CODIGOCLIENTE = ") + ValorParaSQL(con, cliente, nTipoCampo::Inteiro) +
            QStringLiteral(" and CODIGOSERVICOESCRIT = ") + ValorParaSQL(con, servico, nTipoCampo::Inteiro) +
            QStringLiteral(" and DATASERVVAR = ") + ValorParaSQL(con, data, nTipoCampo::Data));
    nQuery ins(con, QStringLiteral(
        "insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, SEQSERVVAR, NUMERONS, "
        "SERIENS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR, OBSERVSERVVAR, CODIGOUSUARIO, ORIGEMDADO, "
        "DATAHORALCTO) values (:pCODIGOESCRIT, :pCODIGOCLIENTE, :pCODIGOSERVICOESCRIT, :pDATASERVVAR, :pSEQSERVVAR, "
        ":pNUMERONS, :pSERIENS, :pQTDADESERVVAR, :pVALORUNITSERVVAR, :pVALORTOTALSERVVAR, :pOBSERVSERVVAR, "
        ":pCODIGOUSUARIO, :pORIGEMDADO, :pDATAHORALCTO)"));
    // The null invoice number and series mark the service as not yet billed, which is what allows
    // a later edit or delete to replace it. The total is the rounded product, so 4 at 2.50 gives
    // 10.00, while the unit price is stored as typed.
    ins.bind(QStringLiteral("pCODIGOESCRIT"), escritorio)
        .bind(QStringLiteral("pCODIGOCLIENTE"), cliente)
        .bind(QStringLiteral("pCODIGOSERVICOESCRIT"), servico)
        .bind(QStringLiteral("pDATASERVVAR"), data)
        .bind(QStringLiteral("pSEQSERVVAR"), seq)
        .bindNull(QStringLiteral("pNUMERONS"))
        .bindNull(QStringLiteral("pSERIENS"))
        .bind(QStringLiteral("pQTDADESERVVAR"), qtde)
        .bind(QStringLiteral("pVALORUNITSERVVAR"), unitario)
        .bind(QStringLiteral("pVALORTOTALSERVVAR"), RoundValor(qtde * unitario))
        .bind(QStringLiteral("pOBSERVSERVVAR"), marcador)
        .bind(QStringLiteral("pCODIGOUSUARIO"), con.CodigoUsuario())
        .bind(QStringLiteral("pORIGEMDADO"), 1)
        .bind(QStringLiteral("pDATAHORALCTO"), con.dataHoraServidor())
        .exec();
}
