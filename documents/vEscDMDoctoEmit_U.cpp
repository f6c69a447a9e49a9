/*
 * Keeps issued documents and, while one is inserted, offers to write the request for its renewal
 * in the same save. Field changes reach ConfigurarCampo, which proposes the request date, the
 * expiry and the renewal date without replacing what the user typed. On saving, ValidarDado checks
 * the dates and puts the renewal in m_renovacao; gerarRenovacao takes it from there after the
 * record's insert, so validation must come first. nClientDataSetAfterPost then reports a request
 * that existed already and refreshes the request modules.
 */
#include "vEscDMDoctoEmit_U.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscDocumentosComum.h"

namespace {
const QString kGerar = QStringLiteral("GERARNOVASOLIC");
const QString kData = QStringLiteral("DATANOVASOLIC");
const QString kComoSolicitado = QStringLiteral("GERARCOMOSOLIC");

// Guards the proposals: outside Insert and Edit, a field change or an automatic value must not
// write to the record.
bool editando(const TnClientDataSet& ds)
{
    return ds.State() == nDataSetState::Insert || ds.State() == nDataSetState::Edit;
}
} // namespace

TvEscDMDoctoEmit::TvEscDMDoctoEmit(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("DOCTOEMIT"));
    CadCons = QStringLiteral("TvEscDCDoctoEmit");
    Relatorios = {QStringLiteral("vEscRRDoctoEstabEmit"), QStringLiteral("vEscRREstabDoctoEmit"),
                  QStringLiteral("vEscRRDoctoEstabVenc"), QStringLiteral("vEscRREstabDoctoVenc")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, CodigoEstab, CodigoTipoDocto, DataEmissaoDocto");
    DefAdic.Menus = {{.Category = "02 Movimentos\\10 Documentos", .Caption = "Documentos Emitidos", .Index = 45,
                      .ShortCutStr = "Shift+Ctrl+F8", .ImageIndex = 172}};
}

void TvEscDMDoctoEmit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposDoctoEmit(*this);
    // ConfigurarCampo reacts to these columns and to GERARNOVASOLIC, so a column newly handled
    // there needs the same flag here.
    for (const char* c : {"CODIGOEMPRESA", "CODIGOESTAB", "CODIGOTIPODOCTO", "DATAEMISSAODOCTO", "DATAVCTODOCTO"})
        campo(QString::fromLatin1(c), {.ChecarAoMudar = true});

    // The renewal request, below the protocol: in memory only, shown while a new document is inserted.
    auto emMemoria = [this](const QString& nome, nColType tipo, int tamanho, const nCampoDef& def) {
        TnField& f = campo(nome, tipo, tamanho);
        f.Calculado = true;
        f.InUpdate = false;
        f.Visible = false;
        definir(f, def);
    };
    emMemoria(kGerar, nColType::Char, 1,
              {.DisplayLabel = "Gerar Nova Solicitação", .Hint = "Informe se deseja gerar nova solicitação para documento",
               .TipoControle = ntcComboBox, .NomesValores = QStringList{"Sim=1", "Não=0"}, .ChecarAoMudar = true});
    emMemoria(kData, nColType::Date, 0,
              {.DisplayLabel = "Data Nova Solicitação", .Hint = "Informe a data da nova solicitação",
               .TipoControle = ntcData});
    emMemoria(kComoSolicitado, nColType::Char, 1,
              {.DisplayLabel = "Gerar Como Solicitado", .Hint = "Informe se deseja gerar o documento como solicitado",
               .TipoControle = ntcComboBox, .NomesValores = QStringList{"Não=0", "Sim=1"}});

    // ValidarDado prepares a renewal in the Insert state only, and the test on the kind of update
    // matches that: changing or deleting a document writes no request.
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList&) {
        if (kind == nUpdateKind::Insert)
            gerarRenovacao();
    };
}

// Reads one column of the TIPODOCTO row the record's type code points to. Without a type it
// returns an invalid QVariant, which the callers' toInt turns into 0 days.
QVariant TvEscDMDoctoEmit::valorTipo(const QString& coluna)
{
    const TnField& tipo = cds().FieldByName(QStringLiteral("CODIGOTIPODOCTO"));
    if (tipo.isNull())
        return {};
    nDMConexao& con = conexao();
    return PegarValorCampo(con, QStringLiteral("TIPODOCTO"), coluna,
                           QStringLiteral("CODIGOTIPODOCTO = ") + ValorParaSQL(con, tipo.value(), nTipoCampo::Inteiro));
}

void TvEscDMDoctoEmit::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    TnClientDataSet& ds = cds();
    if (sender.isDataSet()) {
        // A record loaded or started: the renewal starts over (empty date, "Sim", "Não").
        const bool inserindo = ds.State() == nDataSetState::Insert;
        if (inserindo) {
            ds.FieldByName(kData).clear();
            ds.FieldByName(kGerar).setValue(QStringLiteral("1"));
            ds.FieldByName(kComoSolicitado).setValue(QStringLiteral("0"));
        }
        // Proposals of the previous record must be forgotten: a date in this record that happened
        // to equal one of them would count as untouched and be replaced.
        m_vencimentoProposto.clear();
        m_novaSolicProposta.clear();
        mostrarRenovacao(inserindo);
        habilitarRenovacao();
        return;
    }
    if (!editando(ds))
        return;
    // The dataset itself has returned above, so only a change of one of the named columns gets
    // here.
    if (sender.isDataSetOr(QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOTIPODOCTO;DATAEMISSAODOCTO"))) {
        proporSolicitacao();
        proporVencimento();
    } else if (sender.is(QStringLiteral("DATAVCTODOCTO"))) {
        // A typed expiry moves the proposed renewal date with it.
        proporNovaSolicitacao();
    } else if (sender.is(kGerar)) {
        habilitarRenovacao();
    }
}

// Fills the request date only while it is empty and company, branch, type and emission are all
// known. With requests marked '1' on 2 and 20 March and an emission on 15 March, the query gives 2
// March.
void TvEscDMDoctoEmit::proporSolicitacao()
{
    TnClientDataSet& ds = cds();
    TnField& solic = ds.FieldByName(QStringLiteral("DATASOLICDOCTO"));
    const TnField& emissao = ds.FieldByName(QStringLiteral("DATAEMISSAODOCTO"));
    const TnField& empresa = ds.FieldByName(QStringLiteral("CODIGOEMPRESA"));
    const TnField& estab = ds.FieldByName(QStringLiteral("CODIGOESTAB"));
    const TnField& tipo = ds.FieldByName(QStringLiteral("CODIGOTIPODOCTO"));
    if (!solic.isNull() || emissao.isNull() || empresa.isNull() || estab.isNull() || tipo.isNull())
        return;
    // The latest request of the branch and type, made by the emission and already marked as requested.
    nQuery q(conexao(), QStringLiteral("select max(DATASOLICDOCTO) DATASOLICDOCTO from DOCTOSOLIC where CODIGOEMPRESA = "
                                       ":pEmpresa and CODIGOESTAB = :pEstab and CODIGOTIPODOCTO = :pTipo and "
                                       "DATASOLICDOCTO <= :pEmissao and SOLICITADO = '1'"));
    q.bind("pEmpresa", empresa.value())
        .bind("pEstab", estab.value())
        .bind("pTipo", tipo.value())
        .bind("pEmissao", emissao.asDate());
    q.exec();
    // An aggregate without matching rows still returns one row, holding null, so next() alone does
    // not prove that a request was found.
    if (q.next() && !q.isNull(QStringLiteral("DATASOLICDOCTO")))
        solic.setValue(q.asDate(QStringLiteral("DATASOLICDOCTO")));
}

// Proposes the expiry as emission plus the type's DIASVALIDADE: 10 January with 30 days gives 9
// February. A type with no validity, 0 or empty, leaves the expiry as it is.
void TvEscDMDoctoEmit::proporVencimento()
{
    TnClientDataSet& ds = cds();
    TnField& vcto = ds.FieldByName(QStringLiteral("DATAVCTODOCTO"));
    const TnField& emissao = ds.FieldByName(QStringLiteral("DATAEMISSAODOCTO"));
    // A date typed over the proposal stays.
    if (emissao.isNull() || (!vcto.isNull() && vcto.value() != m_vencimentoProposto))
        return;
    const int dias = valorTipo(QStringLiteral("DIASVALIDADE")).toInt();
    if (dias <= 0)
        return;
    // Keeping the proposal lets a later change of emission or type replace it: as long as the
    // expiry still equals this value, the user has not typed another.
    m_vencimentoProposto = emissao.asDate().addDays(dias);
    vcto.setValue(m_vencimentoProposto);
    proporNovaSolicitacao();
}

// Proposes the renewal date as the expiry less the type's DIASEMISSAODOCTO: 9 February with 20
// days gives 20 January, and a type without days gives the expiry date itself. A disabled field,
// or a date differing from the last proposal, is left alone.
void TvEscDMDoctoEmit::proporNovaSolicitacao()
{
    // Proposed in a window only: a headless save asks for a renewal by giving its date.
    TnClientDataSet& ds = cds();
    if (ds.State() != nDataSetState::Insert || !form())
        return;
    TnField& data = ds.FieldByName(kData);
    const TnField& vcto = ds.FieldByName(QStringLiteral("DATAVCTODOCTO"));
    if (vcto.isNull() || !data.Enabled || (!data.isNull() && data.value() != m_novaSolicProposta))
        return;
    m_novaSolicProposta = vcto.asDate().addDays(-valorTipo(QStringLiteral("DIASEMISSAODOCTO")).toInt());
    data.setValue(m_novaSolicProposta);
}

// Switches the three renewal fields together and announces only those whose visibility really
// changed. Enabled depends on Visible, so it is worked out again at the end.
void TvEscDMDoctoEmit::mostrarRenovacao(bool on)
{
    for (const QString& nome : {kGerar, kData, kComoSolicitado}) {
        TnField& f = cds().FieldByName(nome);
        if (f.Visible == on)
            continue;
        f.Visible = on;
        EdDefinicaoAlterada(f);
    }
    habilitarRenovacao();
}

// The date and the "as requested" choice are usable only while the question is visible and
// answered "1". proporNovaSolicitacao and ValidarDado both read the date's Enabled instead of
// asking again whether the fields are shown, so call this after changing the visibility or the
// answer.
void TvEscDMDoctoEmit::habilitarRenovacao()
{
    TnField& gerar = cds().FieldByName(kGerar);
    const bool on = gerar.Visible && gerar.asString() == QLatin1String("1");
    gerar.Enabled = gerar.Visible;
    for (const QString& nome : {kData, kComoSolicitado}) {
        TnField& f = cds().FieldByName(nome);
        if (f.Enabled != on)
            EdEnabledField(f, on);
    }
}

// The expiry can stay empty even so: proporVencimento does nothing without an emission date or
// when the type has no validity.
void TvEscDMDoctoEmit::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // A document saved without an expiry gets the one of its type's validity.
    if (sender.isDataSet() && editando(cds()) && cds().FieldByName(QStringLiteral("DATAVCTODOCTO")).isNull())
        proporVencimento();
}

// The request date is optional, and the first two tests apply only when it is filled. The expiry
// must be later than the request but may equal the emission: with all three on 5 March the second
// test throws, while a request on 4 March with the other two on 5 March passes.
void TvEscDMDoctoEmit::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet& ds = cds();
    const QDate solic = ds.FieldByName(QStringLiteral("DATASOLICDOCTO")).asDate();
    const QDate emissao = ds.FieldByName(QStringLiteral("DATAEMISSAODOCTO")).asDate();
    const QDate vcto = ds.FieldByName(QStringLiteral("DATAVCTODOCTO")).asDate();
    if (solic.isValid() && solic > emissao)
        throw EnField(QStringLiteral("DATAEMISSAODOCTO"), vEscSDataEmissaoInvalida);
    if (solic.isValid() && vcto <= solic)
        throw EnField(QStringLiteral("DATAVCTODOCTO"), vEscSDataVencimentoMenorSolic);
    if (vcto < emissao)
        throw EnField(QStringLiteral("DATAVCTODOCTO"), vEscSDataVencimentoMenorEmissao);

    // The renewal request of a new document: asked for in a window, or headless by giving its date.
    m_renovacao.reset();
    // Both members start empty at each validation, so nothing left by a save that failed earlier
    // is written or reported with this one.
    m_renovacaoExistente = QDate();
    const TnField& data = ds.FieldByName(kData);
    if (ds.State() != nDataSetState::Insert || ds.FieldByName(kGerar).asString() != QLatin1String("1") || !data.Enabled)
        return;
    if (!form() && data.isNull())
        return;
    // In a window the answer "Sim" makes the date compulsory; headless, an empty date has already
    // meant "no renewal" above.
    if (data.isNull())
        throw EnField(kData, vEscSCampoDataNovaSolicNulo);
    // Anything but "1" in the choice, an empty value included, is stored as "0", so SOLICITADO
    // gets one of two values.
    m_renovacao = Renovacao{data.asDate(), ds.FieldByName(kComoSolicitado).asString() == QLatin1String("1")
                                               ? QStringLiteral("1")
                                               : QStringLiteral("0")};
}

// Writes the prepared renewal to DOCTOSOLIC, taking company, branch and type from the document
// just inserted. Without a prepared renewal it does nothing.
void TvEscDMDoctoEmit::gerarRenovacao()
{
    if (!m_renovacao)
        return;
    const Renovacao r = *m_renovacao;
    // Emptied before the insert, so one prepared renewal leads to one attempt, even when that
    // attempt throws.
    m_renovacao.reset();
    TnClientDataSet& ds = cds();
    nDMConexao& con = conexao();
    // Part of the document's save: a request of that date that exists already is kept as it is and the
    // user told; any other failure undoes the document's save too.
    try {
        // Local to the try block, the savepoint ends before the handler runs, and release is
        // reached only after a successful insert.
        nSavepoint sp(con);
        nQuery ins(con, QStringLiteral(
                            " insert into DOCTOSOLIC ( CODIGOEMPRESA ,CODIGOESTAB ,CODIGOTIPODOCTO ,DATASOLICDOCTO ,"
                            "OBSERVSOLIC ,SOLICITADO )  values ( :pCodigoEmpresa ,:pCodigoEstab ,:pCodigoTipoDocto ,"
                            ":pDataSolicDocto ,:pObeservSolic ,:pSolicitado );"));
        ins.bind("pCodigoEmpresa", ds.FieldByName(QStringLiteral("CODIGOEMPRESA")).value())
            .bind("pCodigoEstab", ds.FieldByName(QStringLiteral("CODIGOESTAB")).value())
            .bind("pCodigoTipoDocto", ds.FieldByName(QStringLiteral("CODIGOTIPODOCTO")).value())
            .bind("pDataSolicDocto", r.data)
            .bindNull("pObeservSolic")
            .bind("pSolicitado", r.solicitado);
        ins.exec();
        sp.release();
    } catch (const EnDatabaseError& e) {
        if (!e.duplicado())
            throw;
        // Only noted here; the message waits for nClientDataSetAfterPost, so that no dialog opens
        // in the middle of the update.
        m_renovacaoExistente = r.data;
    }
}

void TvEscDMDoctoEmit::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    mostrarRenovacao(false);
    if (m_renovacaoExistente.isValid()) {
        // Copied and cleared before the message is shown, so the same date is not reported a
        // second time.
        const QDate d = m_renovacaoExistente;
        m_renovacaoExistente = QDate();
        nShowMessage(nFormat(vEscSNovaSolicitacaoExistente, {d.toString(QStringLiteral("dd/MM/yyyy"))}));
    }
    // The save may have added a request, so the registration and the consultation of requests are
    // refreshed after each post, even when no renewal was written.
    AtualizarDM(QStringLiteral("TvEscDMDoctoSolic"));
    AtualizarDM(QStringLiteral("TvEscDCDoctoSolic"));
}

void TvEscDMDoctoEmit::nClientDataSetAfterCancel()
{
    // A document that was validated and then cancelled must not leave its request behind.
    m_renovacao.reset();
    TnDMClientDataSet::nClientDataSetAfterCancel();
    mostrarRenovacao(false);
}
