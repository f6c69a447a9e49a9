/*
 * Keeps the appointments of table AGENDAUSUARIO in one client dataset: it builds the select,
 * checks and completes a row on its way to the database, and tells whether the current user has an
 * appointment due. Each opening rebuilds the select from a base text, the globals that name the
 * agendas to list and, in selection mode, the period shown. A post decides beforehand whether
 * copies for other users are needed and writes them afterwards, while the update hooks keep rows
 * sharing a MULTIPLA value equal. A recurring series is one pattern row plus exception rows that
 * point to it through SEQAGENDAPAI and a position; the remaining occurrences are computed and get
 * a row when changed. The reminder queries go straight to the table, so they do not depend on what
 * the dataset has loaded.
 */
#include "vEscDMAgendaUsuario_U.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "SuiteDireitos.h"
#include "vEscRecorrencia_U.h"
#include "vEscSFuncoesAgenda.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// The two halves of the condition serve two views: a whole agenda by destination, or what one user
// entered for another. CfgParamSQL feeds one half and disables the other. The text is later edited
// by search, so the column name CODIGOCONTATO and the words ORDER BY must stay findable, and the
// condition must remain in parentheses for an "and" to be added after it.
const char* const kSqlBase =
    "select CODIGOUSUARIOORIG, SEQAGENDA, CODIGOUSUARIODEST, SEQAGENDAPAI, TIPOTAREFA, DATAHORAINICIO, DATAHORAFIM, "
    "OPCAOTAREFA, TITULOTAREFA, INDICERECORRENCIATAREFA, INFORECORRENCIATAREFA, IDRECURSO, LOCALIZACAOTAREFA, "
    "MENSAGEMTAREFA, RELEMBRAR, ESTADOTAREFA, LABELCOR, CONCLUIDA, CODIGOCONTATO, MULTIPLA from AGENDAUSUARIO  where "
    "((CODIGOUSUARIODEST = :Origem1) or (CODIGOUSUARIOORIG = :Origem2 and CODIGOUSUARIODEST = :Destino)) ORDER BY 1,2";

// The link columns of the real-estate edition, in place of the contact.
const char* const kCamposImobiliario = "TIPOGRUPOPESSOA,CODIGOPESSOAFIN,CODIGOESCRIT,CODIGOIMOVEL";

// Recurring patterns and the exception rows of their occurrences are read whatever the period: a
// pattern begun long ago still shows, and a changed occurrence never shows again as computed.
const char* const kRestricaoPeriodo =
    "and (((DATAHORAINICIO between :PERIODOORGINICIAL and :PERIODOORGFINAL) or (DATAHORAFIM between "
    ":PERIODOORGINICIAL and :PERIODOORGFINAL) or (DATAHORAINICIO < :PERIODOORGINICIAL and DATAHORAFIM > "
    ":PERIODOORGFINAL)) or (INFORECORRENCIATAREFA is not null) or (SEQAGENDAPAI is not null)) ORDER BY";

// Columns a group spreads to its other rows, in this order, when not null.
const char* const kColunasGrupo[] = {"TIPOTAREFA",    "DATAHORAINICIO",    "DATAHORAFIM",    "OPCAOTAREFA",
                                     "TITULOTAREFA",  "IDRECURSO",         "LOCALIZACAOTAREFA", "MENSAGEMTAREFA",
                                     "RELEMBRAR",     "ESTADOTAREFA",      "LABELCOR",       "CONCLUIDA"};

TvEscDMAgendaUsuario* g_avisos = nullptr;   // the registration that answers FOnPodeAvisarAgenda

QString global(const char* nome)
{
    return nAplicacao::instance().global(QLatin1String(nome));
}

// Switches the conflict question off for internal writes and back on at the end of the scope.
class SemConflito {
public:
    // The old value is copied before the body clears the flag, so nested scopes each put back what
    // they found: an inner one that starts with false also ends with false.
    explicit SemConflito(bool& flag) : m_flag(flag), m_antes(flag) { flag = false; }
    ~SemConflito() { m_flag = m_antes; }

private:
    // Held by reference, so the flag must outlive the guard.
    bool& m_flag;
    bool m_antes;
};

} // namespace

TvEscDMAgendaUsuario::TvEscDMAgendaUsuario(QObject* parent) : TnDMClientDataSet(parent)
{
    // Kept apart from CommandText because that text is rewritten at each opening, and PrepararSQL
    // needs an unmodified start.
    m_sqlBase = QString::fromLatin1(kSqlBase);
    cds().CommandText = m_sqlBase;
    cds().setUpdateTableName(QStringLiteral("AGENDAUSUARIO"));
    AplicarSelecao = false;
    FormClass = QStringLiteral("TvEscFMAgendaUsuario");
    DefAdic.Ordem = QStringLiteral("CODIGOUSUARIOORIG, SEQAGENDA");
    DefAdic.Menus.push_back({.Category = QStringLiteral("02 Movimentos"), .Caption = QStringLiteral("Agenda Compromissos"),
                             .Index = 50, .ShortCutStr = QStringLiteral("Shift+Ctrl+A"), .ImageIndex = 173,
                             .Separador = true});
}

TvEscDMAgendaUsuario::~TvEscDMAgendaUsuario()
{
    // A newer instance may have taken over the registration; only the one still registered may
    // clear it. The same test stands in DataModuleDestroy, and whichever runs first leaves nothing
    // for the other to do.
    if (g_avisos == this) {
        g_avisos = nullptr;
        FOnPodeAvisarAgenda = nullptr;
    }
}

void TvEscDMAgendaUsuario::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    // The key and the links of a series are filled by code, so the user does not see them.
    for (const char* c : {"CODIGOUSUARIOORIG", "SEQAGENDA", "SEQAGENDAPAI", "INDICERECORRENCIATAREFA"}) {
        TnField& f = campo(QLatin1String(c));
        f.Visible = false;
    }
    campo("CODIGOUSUARIOORIG").Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    campo("CODIGOUSUARIOORIG").Required = true;
    campo("SEQAGENDA").Required = true;
    campo("INDICERECORRENCIATAREFA").Required = false;   // set on insert
    campo("CODIGOUSUARIODEST", {.DisplayLabel = QStringLiteral("Usuário &Destino: "), .Dicionario = QStringLiteral("CODIGOUSUARIO"),
                                .TipoControle = ntcLink, .LinkKeyFields = QStringLiteral("CODIGOUSUARIODEST"),
                                .LinkLookupKeyFields = QStringLiteral("CODIGOUSUARIO"), .LinkTabela = QStringLiteral("USUARIO"),
                                .LinkDescricao = QStringLiteral("NOMEUSUARIO")});
    campo("CODIGOUSUARIODEST").Definicao.LinkZeroNenhum = true;
    campo("DATAHORAINICIO", {.DisplayLabel = QStringLiteral("Data Início:")});
    campo("DATAHORAFIM", {.DisplayLabel = QStringLiteral("Data Final:")});
    campo("TITULOTAREFA", {.DisplayLabel = QStringLiteral("Título")});
    campo("MENSAGEMTAREFA", {.DisplayLabel = QStringLiteral("Mensagem"), .TipoControle = ntcMemo});
    campo("CONCLUIDA", {.DisplayLabel = QStringLiteral("Concluída"), .TipoControle = ntcCheckBox});
    // The contact is picked in the contacts consultation (another library, by class name) and checked
    // against the contacts on post. The real-estate edition links persons and properties instead.
    if (PegarProduto() != 2)
        campo("CODIGOCONTATO", {.DisplayLabel = QStringLiteral("Con&tato: "), .Dicionario = QStringLiteral("CODIGOCONTATO"),
                                .TipoControle = ntcLink, .Tamanho = 6, .DisplayFormat = QStringLiteral("000000")});
    for (const char* c : {"TIPOTAREFA", "OPCAOTAREFA", "INFORECORRENCIATAREFA", "IDRECURSO", "RELEMBRAR", "ESTADOTAREFA",
                          "LABELCOR", "MULTIPLA"})
        campo(QLatin1String(c)).Visible = false;

    // Everything written applies at once; a group keeps its rows equal as each row is written.
    cds().BeforeUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        // The group of a deleted row has to be read while the row still exists. It waits in
        // m_multiplaExcluida until AfterUpdateRecord hands the deletion to propagarGrupo. The key
        // arrives as origin and sequence, hence the test for two values.
        if (kind != nUpdateKind::Delete || chave.size() < 2)
            return;
        // A row without a group gives an empty text here, which propagarGrupo takes as nothing
        // more to delete.
        m_multiplaExcluida = PegarValorCampo(conexao(), QStringLiteral("AGENDAUSUARIO"), QStringLiteral("MULTIPLA"),
                                             QStringLiteral("CODIGOUSUARIOORIG = %1 and SEQAGENDA = %2")
                                                 .arg(ValorParaSQL(conexao(), chave.at(0), nTipoCampo::Inteiro),
                                                      ValorParaSQL(conexao(), chave.at(1), nTipoCampo::Inteiro)))
                                 .toString();
    };
    cds().AfterUpdateRecord = [this](TnClientDataSet&, nUpdateKind kind, const QVariantList& chave) {
        propagarGrupo(kind, chave);
    };

    // The last module created answers the reminder question. The callback holds a bare pointer to
    // this object, which is why it must be cleared before the object goes.
    g_avisos = this;
    FOnPodeAvisarAgenda = [this] { return PodeAvisarAgenda(); };
}

void TvEscDMAgendaUsuario::DataModuleDestroy()
{
    if (g_avisos == this) {
        g_avisos = nullptr;
        FOnPodeAvisarAgenda = nullptr;
    }
    TnDMClientDataSet::DataModuleDestroy();
}

// Turns the globals into the user parameters of the select. For user 5 with no destination set,
// the whole agenda of 5 is listed. With destination 8, the rows that 5 entered for 8 are listed.
// With destination 8 and gListarCompromisso at "1", the whole agenda of 8 is listed.
void TvEscDMAgendaUsuario::CfgParamSQL()
{
    if (importando()) {
        // Every row: the user parameters become the columns themselves.
        QString sql = cds().CommandText;
        // With the column in place of the parameter, the condition compares the column with
        // itself, which holds wherever it is not null. The word boundary keeps a longer parameter
        // name from being cut in the middle.
        sql.replace(QRegularExpression(QStringLiteral(":Origem1\\b"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("CODIGOUSUARIODEST"));
        sql.replace(QRegularExpression(QStringLiteral(":Destino\\b"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("CODIGOUSUARIODEST"));
        sql.replace(QRegularExpression(QStringLiteral(":Origem2\\b"), QRegularExpression::CaseInsensitiveOption),
                    QStringLiteral("CODIGOUSUARIOORIG"));
        cds().CommandText = sql;
        // The text no longer mentions these names, so values left from an earlier opening are
        // taken out as well.
        for (const char* p : {"Origem1", "Origem2", "Destino"})
            cds().Params.remove(QLatin1String(p));
        return;
    }
    const int u = conexao().CodigoUsuario();
    const QString dest = global("gCodigoUsuarioDest").trimmed();
    int o = u;
    int d = u;
    if (global("gListarCompromisso").trimmed() == QLatin1String("1")) {
        bool ok = false;
        const int n = dest.toInt(&ok);
        // A destination that is not a number becomes user 0 instead of raising an error. Origin
        // and destination are made equal here, which selects the whole-agenda half below.
        o = d = ok ? n : 0;
    } else if (!dest.isEmpty()) {
        bool ok = false;
        const int n = dest.toInt(&ok);
        d = ok ? n : 0;
    }
    // The value -1 switches off the half of the condition that is not wanted; this relies on no
    // user having that code. Equal users also cover the case where the destination global names
    // the current user.
    if (d == o) {
        cds().Params.insert(QStringLiteral("Origem1"), d);
        cds().Params.insert(QStringLiteral("Origem2"), -1);
        cds().Params.insert(QStringLiteral("Destino"), -1);
    } else {
        cds().Params.insert(QStringLiteral("Origem1"), -1);
        cds().Params.insert(QStringLiteral("Origem2"), o);
        cds().Params.insert(QStringLiteral("Destino"), d);
    }
}

void TvEscDMAgendaUsuario::PrepararSQL()
{
    // Starting again from the base text keeps the period restriction from being inserted a second
    // time when the dataset is reopened or reloaded.
    cds().CommandText = m_sqlBase;
    CfgParamSQL();
    if (nAplicacao::instance().selecao()) {
        QString sql = cds().CommandText;
        // The restriction replaces the words ORDER BY and itself ends with them, so the sort
        // columns "1,2" that follow are still attached to a valid clause.
        const int pos = sql.indexOf(QLatin1String("ORDER BY"), 0, Qt::CaseInsensitive);
        if (pos >= 0)
            sql.replace(pos, 8, QString::fromLatin1(kRestricaoPeriodo));
        cds().CommandText = sql;
        if (!m_periodoDe.isValid()) {
            // Day zero until the window says which period it shows.
            m_periodoDe = m_periodoAte = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        }
        // The names exist in the text only after the restriction was inserted, so both values are
        // set in this branch.
        cds().Params.insert(QStringLiteral("PERIODOORGINICIAL"), m_periodoDe);
        cds().Params.insert(QStringLiteral("PERIODOORGFINAL"), m_periodoAte);
    }
}

// Stores the period even while the dataset is closed, so that the next opening uses it. On an open
// dataset the text stays as it is; just the two values change before the rows are read again.
void TvEscDMAgendaUsuario::setPeriodo(const QDateTime& de, const QDateTime& ate)
{
    m_periodoDe = de;
    m_periodoAte = ate;
    if (!Active())
        return;
    cds().Params.insert(QStringLiteral("PERIODOORGINICIAL"), de);
    cds().Params.insert(QStringLiteral("PERIODOORGFINAL"), ate);
    Refresh();
}

// Unlike setPeriodo, this rebuilds the text and the user parameters too, so it is the call to make
// after the globals naming the agenda have changed.
void TvEscDMAgendaUsuario::Recarregar()
{
    if (!Active())
        return;
    // An edit or insert in progress is discarded, because its row may not belong to the rows about
    // to be read.
    if (cds().State() != nDataSetState::Browse)
        cds().Cancel();
    PrepararSQL();
    Refresh();
}

TvEscDMAgendaUsuario* TvEscDMAgendaUsuario::Avisos()
{
    return g_avisos;
}

// Changes the base text and not CommandText, so the change survives each PrepararSQL. The sort by
// positions 1 and 2 still means origin and sequence, since the swapped column comes later in the
// list.
void TvEscDMAgendaUsuario::PrepararCamposSql()
{
    m_sqlBase.replace(QRegularExpression(QStringLiteral("\\bCODIGOCONTATO\\b"), QRegularExpression::CaseInsensitiveOption),
                      QString::fromLatin1(kCamposImobiliario));
}

// Declares the columns that PrepararCamposSql puts into the select; the two belong together and
// are called as a pair before opening.
void TvEscDMAgendaUsuario::CriarFieldsSelvaneImobiliario()
{
    campo("TIPOGRUPOPESSOA", {.DisplayLabel = QStringLiteral("Tipo Pessoa"), .TipoControle = ntcComboBox,
                              .NomesValores = GetNomesValoresTipoPessoa()});
    campo("CODIGOPESSOAFIN", {.Dicionario = QStringLiteral("CODIGOPESSOAFIN")});
    campo("CODIGOESCRIT", {.Visible = false});
    campo("CODIGOIMOVEL", {.Dicionario = QStringLiteral("CODIGOIMOVEL")});
}

void TvEscDMAgendaUsuario::nClientDataSetBeforeOpen()
{
    TnDMClientDataSet::nClientDataSetBeforeOpen();
    // Finding CODIGOPESSOAFIN means the swap was already made, so reopening does not declare the
    // fields again. The swap has to come before PrepararSQL, which copies the base text.
    if (PegarProduto() == 2 && !cds().FindField(QStringLiteral("CODIGOPESSOAFIN"))) {
        PrepararCamposSql();
        CriarFieldsSelvaneImobiliario();
    }
    PrepararSQL();
}

// The key is assigned as soon as the row is appended and not at the post. GravarOcorrencia relies
// on this to read both key columns right after Append.
void TvEscDMAgendaUsuario::nClientDataSetAfterInsert()
{
    TnDMClientDataSet::nClientDataSetAfterInsert();
    TnClientDataSet& ds = cds();
    ds.FieldByName("CODIGOUSUARIOORIG").setValue(conexao().CodigoUsuario());
    ds.FieldByName("SEQAGENDA").setValue(PegarProximoCodigo(conexao(), QStringLiteral("AGENDAUSUARIO"), QStringLiteral("SEQAGENDA")));
    // Left empty on purpose: BeforePost fills an empty destination with the origin, so an
    // appointment with no destination chosen goes to its author's own agenda.
    ds.FieldByName("CODIGOUSUARIODEST").clear();
    // Values that are already present at this point are kept; the defaults go to columns that are
    // still null.
    if (ds.FieldByName("INDICERECORRENCIATAREFA").isNull())
        ds.FieldByName("INDICERECORRENCIATAREFA").setValue(0);
    if (ds.FieldByName("TIPOTAREFA").isNull())
        ds.FieldByName("TIPOTAREFA").setValue(0);
    if (ds.FieldByName("CONCLUIDA").isNull())
        ds.FieldByName("CONCLUIDA").setValue(QStringLiteral("0"));
}

void TvEscDMAgendaUsuario::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet& ds = cds();
    const bool inserindo = ds.State() == nDataSetState::Insert;
    // On insert the origin is again set to the current user, whatever was put into the field since
    // the append.
    if (inserindo)
        ds.FieldByName("CODIGOUSUARIOORIG").setValue(conexao().CodigoUsuario());
    const QString inclusao = global("gInclusionCodigoUsuarioDest").trimmed();
    if (!inclusao.isEmpty()) {
        try {
            // The parsed result is not used; the call serves to reject a malformed list of users
            // now, before the row is written and criarCopias turns the same text into a query. The
            // error is raised again on the destination field so that it is shown there.
            ParseInterval(inclusao, nTipoCampo::Inteiro, QStringLiteral("CODIGOUSUARIODEST"));
        } catch (const EnParam& e) {
            throw EnField(QStringLiteral("CODIGOUSUARIODEST"), e.message());
        }
    }

    TnField& regra = ds.FieldByName("INFORECORRENCIATAREFA");
    TnField& tipo = ds.FieldByName("TIPOTAREFA");
    const QString textoRegra = regra.asString().trimmed();
    // The rule text decides the type. With a rule, a null or simple type becomes a pattern;
    // without one, a pattern falls back to simple. Other types, such as a changed occurrence, are
    // left as they are.
    if (!textoRegra.isEmpty()) {
        const QString erro = TvEscRecorrencia::Validar(textoRegra);
        if (!erro.isEmpty())
            throw EnField(regra.FieldName(), erro);
        // A series and a group exclude each other, whether the group already exists or is only
        // about to be formed by the list of users.
        if (!inclusao.isEmpty() || !ds.FieldByName("MULTIPLA").isNull())
            throw EnField(QStringLiteral("CODIGOUSUARIODEST"), vEscSCompromissoGrupoRecorrente);
        if (tipo.isNull() || tipo.asInteger() == int(nTipoTarefa::Simples))
            tipo.setValue(int(nTipoTarefa::Padrao));
    } else {
        // A rule made of blanks is stored as null, because the period restriction tests "is not
        // null" to recognise a recurring row.
        if (!regra.isNull())
            regra.clear();
        if (!tipo.isNull() && tipo.asInteger() == int(nTipoTarefa::Padrao))
            tipo.setValue(int(nTipoTarefa::Simples));
    }
    const TnField& ini = ds.FieldByName("DATAHORAINICIO");
    const TnField& fim = ds.FieldByName("DATAHORAFIM");
    if (ini.isNull())
        throw EnField(ini.FieldName(), nFormat(vEscSCampoObrigatorio, {QStringLiteral("Data Início")}));
    // An end equal to the start is accepted, and a missing end passes too, since BeforePost fills
    // it with the start.
    if (!fim.isNull() && fim.asDateTime() < ini.asDateTime())
        throw EnField(fim.FieldName(), QStringLiteral("A data final não pode ser anterior à data inicial!"));
    // The group value is derived from the key of this first row. The copies take it over
    // unchanged, and that shared value is what makes them a group.
    if (inserindo && !inclusao.isEmpty())
        ds.FieldByName("MULTIPLA").setValue(
            vEscChaveMultipla(ds.FieldByName("CODIGOUSUARIOORIG").asInteger(), ds.FieldByName("SEQAGENDA").asInteger()));
}

void TvEscDMAgendaUsuario::nClientDataSetBeforePost()
{
    TnDMClientDataSet::nClientDataSetBeforePost();
    TnClientDataSet& ds = cds();
    m_estadoPost = ds.State();
    TnField& dest = ds.FieldByName("CODIGOUSUARIODEST");
    if (dest.isNull())
        dest.setValue(ds.FieldByName("CODIGOUSUARIOORIG").value());
    if (ds.FieldByName("DATAHORAFIM").isNull())
        ds.FieldByName("DATAHORAFIM").setValue(ds.FieldByName("DATAHORAINICIO").value());
    const QString inclusao = global("gInclusionCodigoUsuarioDest").trimmed();
    TnField& multipla = ds.FieldByName("MULTIPLA");
    // Reset at each post, otherwise an edit that formed a group would make the next post look like
    // one as well.
    m_multiplaNula = false;
    if (m_estadoPost == nDataSetState::Edit) {
        // Someone else's appointment may only be concluded (or reopened) here.
        const vEscCompromisso antes = [&] {
            vEscCompromisso a;
            // The stored values are compared, not the edited ones. If user 9 opens a row from 5 to
            // 8 and sets the destination to 9, the check still sees 5 and 8 and does not take 9
            // for a participant.
            a.usuarioOrig = ds.FieldByName("CODIGOUSUARIOORIG").oldValue().toInt();
            a.usuarioDest = ds.FieldByName("CODIGOUSUARIODEST").oldValue().toInt();
            return a;
        }();
        // LABELCOR is allowed beside CONCLUIDA because Concluir changes both together.
        const bool soConclusao = [&] {
            for (const auto& f : ds.Fields())
                if (f->isModified() && f->FieldName() != QLatin1String("CONCLUIDA") && f->FieldName() != QLatin1String("LABELCOR"))
                    return false;
            return true;
        }();
        if (!UsuarioPodeAlterarEvento(antes) && !soConclusao && ds.FieldByName("CONCLUIDA").asString() != QLatin1String("1"))
            throw EnError(vEscSAlterarCompromissoOutro);
        // A list of users given while editing a plain row turns it into a group. A row that
        // already has a group keeps its value and gets no new copies; its changes reach the others
        // through propagarGrupo.
        if (!inclusao.isEmpty() && multipla.isNull()) {
            multipla.setValue(
                vEscChaveMultipla(ds.FieldByName("CODIGOUSUARIOORIG").asInteger(), ds.FieldByName("SEQAGENDA").asInteger()));
            m_multiplaNula = true;
        }
    }
    // Decided here because the row's earlier state is known here, and acted on in AfterPost. It is
    // computed anew at each post, so a value left by an aborted post does not carry over.
    m_copiar = !inclusao.isEmpty() && (m_estadoPost == nDataSetState::Insert || m_multiplaNula);

    // An open appointment whose time or agenda changed is checked against the user's other open ones.
    const bool aberto = ds.FieldByName("CONCLUIDA").asString() != QLatin1String("1");
    const int tipo = ds.FieldByName("TIPOTAREFA").asInteger();
    // CONCLUIDA counts as a change of time because a concluded appointment is not checked:
    // reopening it makes it occupy its hours again.
    const bool mudouHorario = m_estadoPost == nDataSetState::Insert || ds.FieldByName("DATAHORAINICIO").isModified() ||
                              ds.FieldByName("DATAHORAFIM").isModified() || dest.isModified() ||
                              ds.FieldByName("CONCLUIDA").isModified();
    // A row of type Excecao marks a removed occurrence and takes up no time, so it is not checked.
    // Concluir turns the whole question off through m_verificarConflito.
    if (m_verificarConflito && aberto && mudouHorario && tipo != int(nTipoTarefa::Excecao)) {
        // Left out: the row itself (as stored before this post) and, for a changed occurrence, the
        // occurrence of its series that it replaces.
        vEscProprioCompromisso proprio;
        proprio.orig = ds.FieldByName("CODIGOUSUARIOORIG").asInteger();
        proprio.seq = ds.FieldByName("SEQAGENDA").asInteger();
        if (tipo == int(nTipoTarefa::OcorrenciaPersonalizada) && !ds.FieldByName("SEQAGENDAPAI").isNull()) {
            proprio.seqPai = ds.FieldByName("SEQAGENDAPAI").asInteger();
            proprio.indice = ds.FieldByName("INDICERECORRENCIATAREFA").asInteger();
        }
        // A false answer gives up the post by way of nAbort; Remarcar catches that abort and
        // reports it as false, while other callers let it pass.
        if (!vEscVerificaEventos(conexao(), dest.asInteger(), ds.FieldByName("DATAHORAINICIO").asDateTime(),
                                 ds.FieldByName("DATAHORAFIM").asDateTime(), proprio))
            nAbort();
    }
}

void TvEscDMAgendaUsuario::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    const bool grupo = !cds().FieldByName("MULTIPLA").isNull();
    // The flag is cleared before the copies are made, so an error while making them cannot cause a
    // second round at a later call.
    if (m_copiar) {
        m_copiar = false;
        criarCopias();
    }
    // The list is used up once the copies exist. It must be cleared after criarCopias, which still
    // reads it, and before the next post, which would otherwise form a group too.
    nAplicacao::instance().setGlobal(QStringLiteral("gInclusionCodigoUsuarioDest"), QString());
    // The other rows of the group are written by direct SQL, which the dataset does not notice
    // until it reads again.
    if (grupo)
        Refresh();
}

void TvEscDMAgendaUsuario::criarCopias()
{
    nDMConexao& con = conexao();
    TnClientDataSet& ds = cds();
    const QString inclusao = global("gInclusionCodigoUsuarioDest").trimmed();
    QList<int> usuarios;
    {
        // The list of users is turned into codes that exist in USUARIO. The inner block ends the
        // query before the next statements use the connection.
        nQuery q = con.query(QStringLiteral("select CODIGOUSUARIO from USUARIO  where ") +
                             FilterInterval(con, QStringLiteral("CODIGOUSUARIO"), inclusao) +
                             QStringLiteral(" order by CODIGOUSUARIO"));
        q.exec();
        while (q.next())
            usuarios << q.value(0).toInt();
    }
    if (usuarios.isEmpty())
        return;
    // The question for each copy comes first; the copies are then written together.
    const bool concluida = ds.FieldByName("CONCLUIDA").asString() == QLatin1String("1");
    const QDateTime ini = ds.FieldByName("DATAHORAINICIO").asDateTime();
    const QDateTime fim = ds.FieldByName("DATAHORAFIM").asDateTime();
    QList<int> aceitos;
    // A concluded appointment is copied without asking. A conflict that is declined leaves out
    // that one user, and the others still get their copy.
    for (int u : usuarios)
        if (concluida || vEscVerificaEventos(con, u, ini, fim))
            aceitos << u;
    if (aceitos.isEmpty())
        return;

    QStringList colunas, marcas;
    std::vector<const TnField*> campos;
    // The columns come from the dataset's fields, so the same code serves both editions.
    // Calculated fields and those outside updates have no place in the insert.
    for (const auto& f : ds.Fields()) {
        if (f->Calculado || !f->InUpdate)
            continue;
        colunas << f->FieldName();
        // The marker takes the size of the list before the field is added, so the first is c0, the
        // second c1, matching the index used when binding below.
        marcas << QStringLiteral(":c%1").arg(campos.size());
        campos.push_back(f.get());
    }
    nTransaction tr(con);
    nQuery ins = con.query(QStringLiteral("insert into AGENDAUSUARIO (%1) values (%2)").arg(colunas.join(','), marcas.join(',')));
    for (int u : aceitos) {
        // Each copy takes the next free sequence: the keys after the posted row may be taken.
        const long long seq = PegarProximoCodigo(con, QStringLiteral("AGENDAUSUARIO"), QStringLiteral("SEQAGENDA"));
        for (size_t i = 0; i < campos.size(); ++i) {
            const QString nome = campos[i]->FieldName();
            QVariant v = campos[i]->value();
            // Destination and sequence are the two values that differ. Origin and MULTIPLA are
            // copied as they are, which keeps each copy with the same author and in the same
            // group.
            if (nome == QLatin1String("CODIGOUSUARIODEST"))
                v = u;
            else if (nome == QLatin1String("SEQAGENDA"))
                v = seq;
            ins.bind(QStringLiteral("c%1").arg(i), v);
        }
        ins.exec();
    }
    tr.commit();
}

// Carries a write on one row over to its whole group. Inserts need nothing here, because
// criarCopias writes complete rows. The statements go straight to the connection and not through
// the dataset, so they do not set off the update hooks again.
void TvEscDMAgendaUsuario::propagarGrupo(nUpdateKind kind, const QVariantList& chave)
{
    if (chave.size() < 2)
        return;
    nDMConexao& con = conexao();
    if (kind == nUpdateKind::Delete) {
        // Taken and cleared at once, so that a later deletion cannot reuse the group of this one.
        // Deleting one row of a group removes the appointment for all of its users.
        const QString grupo = m_multiplaExcluida;
        m_multiplaExcluida.clear();
        if (!grupo.isEmpty())
            con.exec(QStringLiteral("delete from AGENDAUSUARIO  where MULTIPLA = ") + ValorParaSQL(con, grupo, nTipoCampo::Texto));
        return;
    }
    if (kind != nUpdateKind::Modify)
        return;
    // The row as written: its group and the columns it spreads.
    const QString onde = QStringLiteral("CODIGOUSUARIOORIG = %1 and SEQAGENDA = %2")
                             .arg(ValorParaSQL(con, chave.at(0), nTipoCampo::Inteiro), ValorParaSQL(con, chave.at(1), nTipoCampo::Inteiro));
    QStringList colunas;
    for (const char* c : kColunasGrupo)
        colunas << QLatin1String(c);
    const bool imobiliario = PegarProduto() == 2;
    if (imobiliario)
        colunas << QStringLiteral("TIPOGRUPOPESSOA") << QStringLiteral("CODIGOPESSOAFIN") << QStringLiteral("CODIGOESCRIT")
                << QStringLiteral("CODIGOIMOVEL");
    else
        colunas << QStringLiteral("CODIGOCONTATO");
    // The row is read back from the table, so what spreads is what was stored. MULTIPLA stands at
    // position 0 and the list follows from position 1, so TIPOTAREFA must stay first in
    // kColunasGrupo for the type read below.
    nQuery q = con.query(QStringLiteral("select MULTIPLA, %1 from AGENDAUSUARIO where %2").arg(colunas.join(','), onde));
    q.exec();
    if (!q.next() || q.value(0).isNull() || q.value(0).toString().trimmed().isEmpty())
        return;
    const QString grupo = q.value(0).toString();
    // An exception row belongs to its pattern, never to a group.
    const int tipo = q.value(1).toInt();
    if (tipo == int(nTipoTarefa::Excecao) || tipo == int(nTipoTarefa::OcorrenciaPersonalizada))
        return;
    const nTable* decl = nSchema::instance().table(QStringLiteral("AGENDAUSUARIO"));
    QStringList sets;
    for (int i = 0; i < colunas.size(); ++i) {
        const QVariant v = q.value(i + 1);
        if (v.isNull())
            continue;
        // The column's declared type decides how its value is written as SQL; a column the schema
        // does not know is written as text.
        nTipoCampo t = nTipoCampo::Texto;
        if (const nColumn* c = decl ? decl->column(colunas.at(i)) : nullptr) {
            if (c->type == nColType::Timestamp)
                t = nTipoCampo::DataHora;
            else if (c->type == nColType::SmallInt || c->type == nColType::Integer || c->type == nColType::BigInt)
                t = nTipoCampo::Inteiro;
        }
        sets << colunas.at(i) + QStringLiteral(" = ") + ValorParaSQL(con, t == nTipoCampo::DataHora ? QVariant(nToDateTime(v)) : v, t);
    }
    // The result is closed before the update is sent over the same connection.
    q.finish();
    if (sets.isEmpty())
        return;
    // The row just written is matched too and receives its own values again. The destination is
    // not in the list, so each row stays in its user's agenda.
    con.exec(QStringLiteral("update AGENDAUSUARIO set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where MULTIPLA = ") +
             ValorParaSQL(con, grupo, nTipoCampo::Texto));
}

bool TvEscDMAgendaUsuario::UsuarioPodeAlterarEvento(const vEscCompromisso& a) const
{
    const int u = conexao().CodigoUsuario();
    return a.usuarioOrig == u || a.usuarioDest == u;
}

// One's own agenda, or no destination at all, needs no right. For another user's agenda the right
// must be granted, otherwise an error is raised.
void TvEscDMAgendaUsuario::ValidaUsuario() const
{
    const QString dest = global("gCodigoUsuarioDest").trimmed();
    if (dest.isEmpty() || dest == QString::number(conexao().CodigoUsuario()))
        return;
    if (PegarDireito(conexao(), actDireitoAgendaCompromisso()) != nDireitoConcedido)
        throw EnError(vEscSSemDireitoAgendar);
}

QList<int> TvEscDMAgendaUsuario::UsuariosDoCompromisso(const vEscCompromisso& a)
{
    QList<int> r;
    // Without a group there is a single destination and no query is needed.
    if (a.multipla.isEmpty()) {
        r << a.usuarioDest;
        return r;
    }
    nQuery q = conexao().query(QStringLiteral("select CODIGOUSUARIODEST from AGENDAUSUARIO where MULTIPLA = :pMultipla order by CODIGOUSUARIODEST"));
    q.bind(QStringLiteral("pMultipla"), a.multipla).exec();
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

std::vector<vEscCompromisso> TvEscDMAgendaUsuario::Compromissos(const QDateTime& de, const QDateTime& ate)
{
    std::vector<vEscCompromisso> linhas;
    if (!Active())
        return linhas;
    TnClientDataSet view;
    // The scan runs on a clone, so the cursor of the dataset that the window shows does not move.
    view.CloneCursor(cds(), false);
    // The filter is lifted because the expansion needs patterns and exceptions together: with an
    // exception row filtered out, its occurrence would show again as computed.
    view.setFilter({}, false);
    vEscLeitorCamposCompromisso leitor(view);
    for (view.First(); !view.Eof(); view.Next())
        linhas.push_back(leitor.ler());
    return vEscExpandirCompromissos(linhas, de, ate);
}

bool TvEscDMAgendaUsuario::LocalizarCompromisso(const vEscCompromisso& a)
{
    if (!Active())
        return false;
    const QVariantList chave{a.usuarioOrig, a.seq};
    if (cds().Locate(QStringLiteral("CODIGOUSUARIOORIG;SEQAGENDA"), chave))
        return true;
    // Outside the period read (the reminder lists every month): the agenda moves to its day.
    if (!a.inicio.isValid() || cds().State() != nDataSetState::Browse)
        return false;
    // The new period runs from the day before the start to two days after the end: an appointment
    // on the 10th gives midnight of the 9th to midnight of the 12th. The period stays changed
    // afterwards.
    setPeriodo(QDateTime(a.inicio.date().addDays(-1), QTime(0, 0)), QDateTime(a.fim.date().addDays(2), QTime(0, 0)));
    return cds().Locate(QStringLiteral("CODIGOUSUARIOORIG;SEQAGENDA"), chave);
}

// Applies a change to one appointment and returns the key of the row that holds it: the same row
// if it was stored, a new one if it was computed. Both ways go through Post, so validation and the
// conflict question apply.
QPair<int, int> TvEscDMAgendaUsuario::GravarOcorrencia(const vEscCompromisso& a, const std::function<void(TnClientDataSet&)>& alterar)
{
    TnClientDataSet& ds = cds();
    if (a.armazenado) {
        // The row must be the current one before Edit; if it cannot be located, an error is raised
        // instead of changing another row.
        if (!LocalizarCompromisso(a))
            throw EnError(nFormat(vEscSRegistroAlterado, {QStringLiteral("%1/%2").arg(a.usuarioOrig).arg(a.seq)}));
        ds.Edit();
        try {
            alterar(ds);
            ds.Post();
        } catch (...) {
            // A failed change or post would leave the dataset in edit state; it is cancelled
            // before the error goes on, so that the next call can start.
            if (ds.State() != nDataSetState::Browse)
                ds.Cancel();
            throw;
        }
        return {a.usuarioOrig, a.seq};
    }
    // A computed occurrence becomes a changed occurrence of its pattern, a row of its own.
    ds.Append();
    try {
        // Both key columns were filled when the row was appended; they are noted now to be
        // returned after the post.
        const int orig = ds.FieldByName("CODIGOUSUARIOORIG").asInteger();
        const int seq = ds.FieldByName("SEQAGENDA").asInteger();
        ds.FieldByName("CODIGOUSUARIODEST").setValue(a.usuarioDest);
        // A computed occurrence carries its pattern's sequence, which here becomes the parent
        // link. Together with the position it names what is replaced: occurrence 3 of pattern 40
        // gives a new row with SEQAGENDAPAI 40 and INDICERECORRENCIATAREFA 3.
        ds.FieldByName("SEQAGENDAPAI").setValue(a.seq);
        ds.FieldByName("TIPOTAREFA").setValue(int(nTipoTarefa::OcorrenciaPersonalizada));
        ds.FieldByName("DATAHORAINICIO").setValue(a.inicio);
        ds.FieldByName("DATAHORAFIM").setValue(a.fim);
        ds.FieldByName("OPCAOTAREFA").setValue(a.opcao);
        ds.FieldByName("TITULOTAREFA").setValue(a.titulo.isEmpty() ? QVariant() : QVariant(a.titulo));
        ds.FieldByName("INDICERECORRENCIATAREFA").setValue(a.indice);
        ds.FieldByName("LOCALIZACAOTAREFA").setValue(a.local.isEmpty() ? QVariant() : QVariant(a.local));
        ds.FieldByName("MENSAGEMTAREFA").setValue(a.mensagem.isEmpty() ? QVariant() : QVariant(a.mensagem));
        ds.FieldByName("RELEMBRAR").setValue(a.relembrar);
        ds.FieldByName("ESTADOTAREFA").setValue(a.estado);
        ds.FieldByName("LABELCOR").setValue(a.labelCor);
        ds.FieldByName("CONCLUIDA").setValue(a.concluida ? QStringLiteral("1") : QStringLiteral("0"));
        // The link columns of the edition.
        for (const auto& [coluna, valor] : {std::pair{"CODIGOCONTATO", a.contato}, std::pair{"TIPOGRUPOPESSOA", a.tipoPessoa},
                                            std::pair{"CODIGOPESSOAFIN", a.pessoa}, std::pair{"CODIGOESCRIT", a.escrit},
                                            std::pair{"CODIGOIMOVEL", a.imovel}})
            if (TnField* f = ds.FindField(QLatin1String(coluna)))
                f->setValue(valor);
        // The caller's change comes last, so it prevails over the values copied from the
        // occurrence.
        alterar(ds);
        ds.Post();
        return {orig, seq};
    } catch (...) {
        if (ds.State() != nDataSetState::Browse)
            ds.Cancel();
        throw;
    }
}

// Concludes or reopens one occurrence, the whole series or the series up to an occurrence. A
// single one goes through GravarOcorrencia, the whole series through two updates, and the part
// through a loop that mixes both.
void TvEscDMAgendaUsuario::Concluir(const vEscCompromisso& a, bool concluida, nAlcance alcance)
{
    const QString valor = concluida ? QStringLiteral("1") : QStringLiteral("0");
    const int cor = concluida ? vEscCorConcluido : vEscCorPadrao;
    auto marcar = [&](TnClientDataSet& ds) {
        ds.FieldByName("CONCLUIDA").setValue(valor);
        ds.FieldByName("LABELCOR").setValue(cor);
    };
    // Reopening a series or a part of it asks nothing: the user chose the appointments to reopen.
    SemConflito sem(m_verificarConflito);
    const bool daSerie = a.padrao() || a.tipo == nTipoTarefa::Ocorrencia ||
                         (a.tipo == nTipoTarefa::OcorrenciaPersonalizada && a.seqPai > 0);
    // A row outside any series has a single appointment to mark, so the reach asked for makes no
    // difference.
    if (alcance == nAlcance::Ocorrencia || !daSerie) {
        // Marking the pattern row itself would mark the series. Posing as computed occurrence 0
        // makes GravarOcorrencia store an exception row and leave the pattern untouched.
        if (a.padrao() && a.armazenado) {
            // The pattern row stands for its first occurrence.
            vEscCompromisso oc = a;
            oc.tipo = nTipoTarefa::Ocorrencia;
            oc.armazenado = false;
            oc.indice = 0;
            GravarOcorrencia(oc, marcar);
            return;
        }
        GravarOcorrencia(a, marcar);
        return;
    }

    // The pattern of the series.
    nDMConexao& con = conexao();
    // For a changed occurrence stored with parent 40 this gives 40, and for a computed one its own
    // sequence is already 40.
    const int seqPadrao = a.armazenado && !a.padrao() ? a.seqPai : a.seq;   // a computed occurrence carries its pattern's key
    nQuery qp = con.query(QStringLiteral("select * from AGENDAUSUARIO where SEQAGENDA = :s and TIPOTAREFA = 1"));
    qp.bind(QStringLiteral("s"), seqPadrao).exec();
    // The pattern may have been deleted or turned into a plain appointment since the agenda was
    // read.
    if (!qp.next())
        throw EnError(nFormat(vEscSRegistroAlterado, {QString::number(seqPadrao)}));
    const vEscCompromisso padrao = vEscLerCompromisso(qp);
    qp.finish();

    if (alcance == nAlcance::Serie) {
        // The pattern and every stored exception: an endless series has no last occurrence to reach.
        nTransaction tr(con);
        con.exec(QStringLiteral("update AGENDAUSUARIO set CONCLUIDA = %1, LABELCOR = %2 where SEQAGENDAPAI = %3 and TIPOTAREFA = 4")
                     .arg(ValorParaSQL(con, valor, nTipoCampo::Texto), ValorParaSQL(con, cor, nTipoCampo::Inteiro),
                          ValorParaSQL(con, seqPadrao, nTipoCampo::Inteiro)));
        con.exec(QStringLiteral("update AGENDAUSUARIO set CONCLUIDA = %1, LABELCOR = %2 where CODIGOUSUARIOORIG = %3 and SEQAGENDA = %4")
                     .arg(ValorParaSQL(con, valor, nTipoCampo::Texto), ValorParaSQL(con, cor, nTipoCampo::Inteiro),
                          ValorParaSQL(con, padrao.usuarioOrig, nTipoCampo::Inteiro),
                          ValorParaSQL(con, padrao.seq, nTipoCampo::Inteiro)));
        tr.commit();
        // The updates did not pass through the dataset, so the window would otherwise keep the old
        // marks.
        Refresh();
        return;
    }

    // Up to this occurrence: every occurrence from the first to the chosen one, stored or computed.
    const int ate = a.indice;
    const TvEscRecorrencia rec(padrao.regra, padrao.inicio, padrao.fim);
    QHash<int, QPair<int, nTipoTarefa>> excecoes;   // position -> (origin, type)
    // Filled together with the table above under the same position; it holds the sequence, the
    // second half of the exception's key.
    QHash<int, int> seqExcecao;
    {
        // All exceptions are read before the loop starts, since the loop itself adds exception
        // rows to the same pattern.
        nQuery qe = con.query(QStringLiteral("select CODIGOUSUARIOORIG, SEQAGENDA, TIPOTAREFA, INDICERECORRENCIATAREFA from "
                                             "AGENDAUSUARIO where SEQAGENDAPAI = :s"));
        qe.bind(QStringLiteral("s"), seqPadrao).exec();
        while (qe.next()) {
            excecoes.insert(qe.value(3).toInt(), {qe.value(0).toInt(), nTipoTarefa(qe.value(2).toInt())});
            seqExcecao.insert(qe.value(3).toInt(), qe.value(1).toInt());
        }
    }
    nTransaction tr(con);
    // The chosen position is included. With position 2 chosen, 0 already changed and 1 removed,
    // the loop updates the row of 0, skips 1 and stores a new row for 2.
    for (int i = 0; i <= ate; ++i) {
        // No occurrence at this position means that the series has ended, so later positions are
        // not tried.
        const auto o = rec.Ocorrencia(i);
        if (!o)
            break;
        if (excecoes.contains(i)) {
            const auto& e = excecoes.value(i);
            if (e.second == nTipoTarefa::Excecao)
                continue;   // a removed occurrence stays removed
            // The exception's own origin is used, as it may have been entered by a different user
            // than the pattern.
            con.exec(QStringLiteral("update AGENDAUSUARIO set CONCLUIDA = %1, LABELCOR = %2 where CODIGOUSUARIOORIG = %3 and SEQAGENDA = %4")
                         .arg(ValorParaSQL(con, valor, nTipoCampo::Texto), ValorParaSQL(con, cor, nTipoCampo::Inteiro),
                              ValorParaSQL(con, e.first, nTipoCampo::Inteiro), ValorParaSQL(con, seqExcecao.value(i), nTipoCampo::Inteiro)));
            continue;
        }
        // The copy keeps the pattern's sequence, which GravarOcorrencia stores as the parent.
        // Clearing armazenado is essential: left set, the pattern row itself would be edited on
        // each round.
        vEscCompromisso oc = padrao;
        oc.tipo = nTipoTarefa::Ocorrencia;
        oc.armazenado = false;
        oc.indice = o->indice;
        oc.inicio = o->inicio;
        oc.fim = o->fim;
        GravarOcorrencia(oc, marcar);
    }
    tr.commit();
    Refresh();
}

// Moves one occurrence to a new time. False means that the post was aborted, as when a conflict is
// declined; other errors reach the caller.
bool TvEscDMAgendaUsuario::Remarcar(const vEscCompromisso& a, const QDateTime& inicio, const QDateTime& fim)
{
    try {
        GravarOcorrencia(a, [&](TnClientDataSet& ds) {
            ds.FieldByName("DATAHORAINICIO").setValue(inicio);
            ds.FieldByName("DATAHORAFIM").setValue(fim);
        });
    } catch (const EnAbort&) {
        return false;
    }
    return true;
}

// Lists what is due for the current user, overdue appointments included, as full occurrences.
// TemAviso answers the shorter question of whether there is one at all.
std::vector<vEscCompromisso> TvEscDMAgendaUsuario::CompromissosAvisar(const QDateTime& agora)
{
    nDMConexao& con = conexao();
    // Open rows that have started, and the exception rows of the user's series (a concluded changed
    // occurrence hides the computed one). The destination index keeps this cheap.
    nQuery q = con.query(QStringLiteral(
        "select * from AGENDAUSUARIO where CODIGOUSUARIODEST = :u and DATAHORAINICIO <= :agora and "
        "(CONCLUIDA = '0' or SEQAGENDAPAI is not null)"));
    q.bind(QStringLiteral("u"), con.CodigoUsuario()).bind(QStringLiteral("agora"), agora).exec();
    std::vector<vEscCompromisso> linhas;
    QDateTime primeiro;
    vEscLeitorCompromissos leitor(q);
    while (q.next()) {
        vEscCompromisso a = leitor.ler();
        // The earliest start becomes the beginning of the expansion, so that overdue occurrences
        // of old series are included.
        if (!primeiro.isValid() || a.inicio < primeiro)
            primeiro = a.inicio;
        linhas.push_back(std::move(a));
    }
    std::vector<vEscCompromisso> r;
    // With no rows there is no earliest start, and the expansion would get an invalid date.
    if (linhas.empty())
        return r;
    // The extra second takes in an occurrence that starts exactly now; the test that follows drops
    // whatever starts after it. Concluded exceptions have done their part in the expansion and are
    // dropped here too.
    for (vEscCompromisso& a : vEscExpandirCompromissos(linhas, primeiro, agora.addSecs(1)))
        if (!a.concluida && a.inicio <= agora)
            r.push_back(std::move(a));
    return r;
}

bool TvEscDMAgendaUsuario::PodeAvisarAgenda()
{
    return TemAviso(QDateTime::currentDateTime());
}

// Answers yes at the first hit and avoids the full expansion of CompromissosAvisar. Plain rows and
// changed occurrences are settled in the first pass, and series wait for the second.
bool TvEscDMAgendaUsuario::TemAviso(const QDateTime& agora)
{
    nDMConexao& con = conexao();
    // Open rows that have started (the index on destination, conclusion and start serves it): a plain
    // appointment or a changed occurrence answers at once.
    std::vector<vEscCompromisso> series;
    {
        nQuery q = con.query(QStringLiteral("select * from AGENDAUSUARIO where CODIGOUSUARIODEST = :u and CONCLUIDA = '0' and "
                                            "DATAHORAINICIO <= :agora"));
        q.bind(QStringLiteral("u"), con.CodigoUsuario()).bind(QStringLiteral("agora"), agora).exec();
        vEscLeitorCompromissos leitor(q);
        while (q.next()) {
            vEscCompromisso a = leitor.ler();
            // A removed occurrence is kept as a row but is nothing to be reminded of.
            if (a.tipo == nTipoTarefa::Excecao)
                continue;
            if (!a.padrao() || !TvEscRecorrencia::Validar(a.regra).isEmpty())
                return true;   // a refused rule: the row stands for its first occurrence
            series.push_back(std::move(a));
        }
    }
    // An open series answers with its first occurrence by now that no exception row (read by the index on
    // the pattern, once the rows above are read: PostgreSQL keeps one result open) replaces or removes.
    nQuery excecoes = con.query(QStringLiteral("select INDICERECORRENCIATAREFA from AGENDAUSUARIO where SEQAGENDAPAI = :p"));
    for (const vEscCompromisso& a : series) {
        excecoes.bind(QStringLiteral("p"), a.seq).exec();
        // A new set for each series, because positions count from 0 in each of them.
        QSet<int> fora;
        while (excecoes.next())
            fora.insert(excecoes.value(0).toInt());
        const TvEscRecorrencia rec(a.regra, a.inicio, a.fim);
        // Changed occurrences are left out whether concluded or not, since an open one that has
        // started already answered above. For a daily series begun two days ago at this hour,
        // positions 0, 1 and 2 have started: with 0 and 1 in the set, position 2 answers; with all
        // three, the next series is tried.
        if (rec.PrimeiraOcorrencia(agora, [&](const nOcorrencia& o) { return !fora.contains(o.indice); }))
            return true;
    }
    return false;
}
