/*
 * Writes the TAREFAMOVIM rows of the selected branches, on the due dates that
 * TvEscDatasTarefa::gerar hands back for each task. executar checks the parameters, then goes
 * branch by branch: it reads the task rows and the movements already there, and collects new ones
 * in m_lote, which descarregarLote writes in multi-row inserts. Typed movements are left alone and
 * calculated ones are replaced. When a transaction of batches fails, its branches are repeated row
 * by row through gravar, unless the caller owns the transaction. m_existentes and m_lote carry no
 * branch, so both must be refilled or emptied before the next one starts.
 */
#include "vEscGeradorTarefaMovim_U.h"
#include "nEstatisticas.h"
#include "TnpqPowerParam.h"
#include "nExceptions.h"
#include "nIProgress.h"
#include "nSQL.h"
#include "Wqconsts.h"

#include <QMap>

#include <optional>

#include <vector>

namespace {
// The parameter names are looked up by text in indicesInsert, so a rename here has to be made
// there and in insertLote too.
const char* const kInsert =
    "insert into TAREFAMOVIM ( CODIGOEMPRESA , CODIGOESTAB , CODIGOTAREFA , DATATAREFA , OBSERVMOVIM , DATAMOVIM , "
    "CODIGOUSUARIO , ORIGEMDADO , VALORMOVIM , SITUACTAREFA , CODIGOUSUARIORESP ) values ( :pCodEmpresa,:pCodEstab,"
    ":pCodTarefa,:pDataCompetencia,:pObservacao,:pDataCadastro,:pUserAtivo,:pTipoCadastro,:pMovimento,:pSituacTarefa,"
    ":pCodigoUsuarioResp )";
// Company, branch, task and date together identify a movement here and in kOrigem; the two
// conditions must stay alike, or the row checked would not be the row deleted.
const char* const kDelete =
    " delete from TAREFAMOVIM T where T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab and "
    "T.CODIGOTAREFA = :pCodigoTarefa and T.DATATAREFA = :pData";
const char* const kOrigem =
    "select ORIGEMDADO from TAREFAMOVIM where CODIGOEMPRESA = :pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and "
    "CODIGOTAREFA = :pCodigoTarefa and DATATAREFA = :pData";

// Same columns in the same order as kInsert; insertLote appends one group of values per row in
// this order.
const char* const kColunas =
    "insert into TAREFAMOVIM ( CODIGOEMPRESA , CODIGOESTAB , CODIGOTAREFA , DATATAREFA , OBSERVMOVIM , DATAMOVIM , "
    "CODIGOUSUARIO , ORIGEMDADO , VALORMOVIM , SITUACTAREFA , CODIGOUSUARIORESP ) values ";
// Rows per multi-row insert (11 parameters each).
constexpr int kLinhasLote = 100;
// Movements per transaction (whole branches: a branch never spans two).
constexpr int kMovimentosPorTransacao = 10000;

// bindInsert writes this value as a literal 1, so the two must change together.
constexpr int kOrigemCalculado = 1;
constexpr int kOrigemDigitado = 2;

// A null or blank tabFeriado means that the branch has no holidays, see feriados.
struct Estab {
    int empresa;
    int estab;
    QVariant tabFeriado;
};

QDate inicioMes(const QDate& d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate fimMes(const QDate& d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}
} // namespace

TvEscGeradorTarefaMovim::TvEscGeradorTarefaMovim(nDMConexao& con) : m_con(con) {}

TvEscGeradorTarefaMovim::~TvEscGeradorTarefaMovim() = default;

// A list holding "0" and "3" gives false, one holding just "0" gives true. An empty list also
// gives true, but validar refuses it before executar asks.
bool TvEscGeradorTarefaMovim::somenteIndefinido(const QString& periodo)
{
    for (const QString& v : StrToStrArray(periodo))
        if (v != QLatin1String("0"))
            return false;
    return true;
}

QString TvEscGeradorTarefaMovim::msgGerados(int n)
{
    return nFormat(QStringLiteral("Foi(ram) gerado(s) %d movimento(s)."), {QString::number(n)});
}

QString TvEscGeradorTarefaMovim::msgAtualizados(int n)
{
    return nFormat(QStringLiteral("Foi(ram) atualizado(s) %d movimento(s)."), {QString::number(n)});
}

// The aliases TA, T and E must match the queries in executar. The first three conditions are
// appended there straight after a finished condition, while the company and branch ones get their
// "where" or "and" written by executar; the differing flag goes with that.
TvEscGeradorTarefaMovim::Filtros TvEscGeradorTarefaMovim::filtros(const vEscParamGeracaoTarefa& p) const
{
    Filtros f;
    f.periodo = FilterInterval(m_con, QStringLiteral("TA.PERIODOTAREFA"), p.periodo, true, nTipoCampo::Inteiro,
                               QStringLiteral("pPeriodo"));
    f.tarefa = FilterInterval(m_con, QStringLiteral("T.CODIGOTAREFA"), p.tarefas, true, nTipoCampo::Inteiro,
                              QStringLiteral("pCodigoTarefa"));
    f.classif = FilterInterval(m_con, QStringLiteral("TA.CLASSIFTAREFA"), p.classifs, true, nTipoCampo::Texto,
                               QStringLiteral("pClassifTarefa"));
    f.empresa = FilterInterval(m_con, QStringLiteral("E.CODIGOEMPRESA"), p.empresas, false, nTipoCampo::Inteiro,
                               QStringLiteral("pCodigoEmpresa"));
    f.estab = FilterInterval(m_con, QStringLiteral("E.CODIGOESTAB"), p.estabs, false, nTipoCampo::Inteiro,
                             QStringLiteral("pCodigoEstab1"));
    return f;
}

// Stops at the first problem with an exception naming the parameter at fault. executar calls it
// before anything is read or written.
void TvEscGeradorTarefaMovim::validar(const vEscParamGeracaoTarefa& p) const
{
    const QStringList periodos = StrToStrArray(p.periodo);
    if (periodos.isEmpty())
        throw EnParam(QStringLiteral("pPeriodo"), vEscSTarefaPeriodoNaoInformado);
    for (const QString& v : periodos) {
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < 0 || n > 4)
            throw EnParam(QStringLiteral("pPeriodo"), nFormat(vEscSTarefaPeriodoInvalido, {v}));
    }
    // Period 0 takes its date from dataIndefinido, not from the range, so that date is required as
    // soon as 0 is among the periods.
    if (periodos.contains(QStringLiteral("0")) && !p.dataIndefinido.isValid())
        throw EnParam(QStringLiteral("pDataIndefinido"), vEscSTarefaDataIndefinidaNaoInformada);
    // The range matters once another period is present: "0" together with "3" needs the indefinite
    // date and both ends of the range. Equal ends are accepted, giving a range of one day.
    if (!somenteIndefinido(p.periodo)) {
        if (!p.dataInicial.isValid())
            throw EnParam(QStringLiteral("pDataInicial"), vEscSTarefaDataInicialNaoInformada);
        if (!p.dataFinal.isValid())
            throw EnParam(QStringLiteral("pDataFinal"), vEscSTarefaDataFinalNaoInformada);
        if (p.dataInicial > p.dataFinal)
            throw EnParam(QStringLiteral("pDataInicial"), vEscSDataInicialMaiorFinal);
    }
    filtros(p);   // refuses bad interval texts
}

void TvEscGeradorTarefaMovim::preparar()
{
    // m_insert doubles as the mark that the statements exist, so a later run on the same object
    // reuses them.
    if (m_insert)
        return;
    m_insert = std::make_unique<nQuery>(m_con, QString::fromLatin1(kInsert));
    // Parameter positions are looked up once here, which spares a search by name for every row
    // bound.
    m_indInsert = indicesInsert(*m_insert, QString());
    // The same insert with the dialect's clause for skipping rows already there. descarregarLote
    // uses it where a failing insert could spoil the open transaction.
    m_insertSeNovo = std::make_unique<nQuery>(m_con, QString::fromLatin1(kInsert) + m_con.dialect().insertSkippingExisting());
    m_indInsertSeNovo = indicesInsert(*m_insertSeNovo, QString());
    m_delete = std::make_unique<nQuery>(m_con, QString::fromLatin1(kDelete));
    m_origem = std::make_unique<nQuery>(m_con, QString::fromLatin1(kOrigem));
}

// Loads a holiday table once per run, for the dates from m_feriadosDe to m_feriadosAte, so
// executar must set that window first and clear the cache when it changes. The result refers into
// the cache: use it before the next call, which may insert another table.
const QSet<QDate>& TvEscGeradorTarefaMovim::feriados(const QVariant& tabela)
{
    static const QSet<QDate> nenhum;
    if (tabela.isNull() || tabela.toString().trimmed().isEmpty())
        return nenhum;
    const int cod = tabela.toInt();
    auto it = m_feriados.find(cod);
    if (it != m_feriados.end())
        return it.value();
    QSet<QDate> datas;
    if (m_feriadosDe.isValid()) {
        nQuery q(m_con, QStringLiteral("select DATAFERIADO from FERIADO where CODIGOTABFERIADO = :pTab and DATAFERIADO "
                                       "between :pDe and :pAte"));
        q.bind("pTab", cod).bind("pDe", m_feriadosDe).bind("pAte", m_feriadosAte).exec();
        while (q.next())
            datas.insert(nToDate(q.value(0)));
    }
    return m_feriados.insert(cod, datas).value();
}

// Turns the task's field definition into the text of its default values. A blank definition gives
// an empty text, which bindInsert stores as null.
QString TvEscGeradorTarefaMovim::valoresPadrao(const QString& campoTarefa)
{
    if (campoTarefa.trimmed().isEmpty())
        return {};
    return TnpqPowerParam::FromObjectText(campoTarefa).ValuesText();
}

// Expects m_origem to be bound already, as lerOrigem does. No value means no such movement; a null
// origin reads as 0, which counts as an existing movement that was not typed and may be replaced.
std::optional<int> TvEscGeradorTarefaMovim::origemExistente()
{
    m_origem->exec();
    std::optional<int> r;
    if (m_origem->next())
        r = m_origem->value(0).toInt();
    m_origem->finish();
    return r;
}

// Writes one movement on its own; refazer uses it to repeat a failed transaction. A free date is
// inserted and counted in gerados, a calculated movement is replaced and counted in atualizados, a
// typed one is skipped and counted in neither. The insert is bound first because substituir runs
// it without binding it again.
void TvEscGeradorTarefaMovim::gravar(int empresa, int estab, int tarefa, const QDate& data, const QVariant& usuarioResp,
                                     const QString& valorMovim, vEscResultadoGeracaoTarefa& r)
{
    nQuery& ins = *m_insert;
    bindInsert(ins, m_indInsert, empresa, estab, tarefa, data, usuarioResp, valorMovim);
    auto lerOrigem = [&] { return this->lerOrigem(empresa, estab, tarefa, data); };

    // The branch's movements of the range's months were read before: what they say decides, and the
    // database is asked only for dates outside them.
    const bool naJanela = m_janelaDe.isValid() && data >= m_janelaDe && data <= m_janelaAte;
    const Chave chave{tarefa, data};
    std::optional<int> origem;
    if (naJanela) {
        auto it = m_existentes.constFind(chave);
        if (it != m_existentes.cend())
            origem = it.value();
    } else if (m_con.InTransaction()) {
        // Inside a transaction the insert may not be tried blindly, so the database is asked
        // first. Outside one, the origin stays unknown and the insert itself finds out.
        origem = lerOrigem();
    }
    if (!origem) {
        if (!m_con.InTransaction()) {
            // The movement may have been written meanwhile: only that failure is looked into.
            try {
                ins.exec();
                ++r.gerados;
                // Noted at once, so that a second due date moved onto the same day within the
                // window replaces this movement instead of clashing with it.
                m_existentes.insert(chave, kOrigemCalculado);
                return;
            } catch (const EnDatabaseError& e) {
                if (!e.duplicado())
                    throw;
            }
            origem = lerOrigem();
            if (!origem)
                return;   // clashes with another unique value: left out of both counters
        } else {
            // Inside a caller's transaction a failed statement may spoil the transaction: no trying.
            ins.exec();
            ++r.gerados;
            m_existentes.insert(chave, kOrigemCalculado);
            return;
        }
    }
    if (*origem == kOrigemDigitado)
        return;
    substituir(empresa, estab, tarefa, data);
    ++r.atualizados;
    m_existentes.insert(chave, kOrigemCalculado);
}

// Binds one row through the positions in i, so the single insert and any row of a batch share it.
// The position numbers follow the order of the names in indicesInsert. m_hojeTexto is set by
// executar and must be ready before.
void TvEscGeradorTarefaMovim::bindInsert(nQuery& q, const IndicesInsert& i, int empresa, int estab, int tarefa,
                                         const QDate& data, const QVariant& usuarioResp, const QString& valorMovim)
{
    q.bindIndex(i[0], empresa).bindIndex(i[1], estab).bindIndex(i[2], tarefa).bindIndex(i[3], data);
    q.bindIndex(i[4], QVariant()).bindIndex(i[5], m_hojeTexto).bindIndex(i[6], m_con.CodigoUsuario()).bindIndex(i[7], 1);
    q.bindIndex(i[8], valorMovim.isEmpty() ? QVariant() : QVariant(valorMovim));
    q.bindIndex(i[9], QStringLiteral("0"));
    // A missing user stays null; toInt on a null value would store user 0.
    q.bindIndex(i[10], usuarioResp.isNull() ? QVariant() : QVariant(usuarioResp.toInt()));
}

// The suffix is the row number inside a batch and empty for a single insert: with "7" the first
// name looked up is pCodEmpresa7. bindInsert relies on the order of this list, so a name may not
// move without its index there.
TvEscGeradorTarefaMovim::IndicesInsert TvEscGeradorTarefaMovim::indicesInsert(const nQuery& q, const QString& sufixo)
{
    static const char* const nomes[] = {"pCodEmpresa", "pCodEstab", "pCodTarefa", "pDataCompetencia",
                                        "pObservacao", "pDataCadastro", "pUserAtivo", "pTipoCadastro",
                                        "pMovimento", "pSituacTarefa", "pCodigoUsuarioResp"};
    IndicesInsert r{};
    for (size_t i = 0; i < r.size(); ++i)
        r[i] = q.paramIndex(QLatin1String(nomes[i]) + sufixo);
    return r;
}

// Asks the database and not m_existentes, for dates outside the window and for rows that another
// writer may have added since the branch was read.
std::optional<int> TvEscGeradorTarefaMovim::lerOrigem(int empresa, int estab, int tarefa, const QDate& data)
{
    m_origem->bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pCodigoTarefa", tarefa).bind("pData", data);
    return origemExistente();
}

// m_insert must already be bound to the new movement by the caller; just the delete is bound here.
void TvEscGeradorTarefaMovim::substituir(int empresa, int estab, int tarefa, const QDate& data)
{
    // Replacing is one step: the old movement is not lost when the new one cannot be written.
    nTransaction tx(m_con);
    m_delete->bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pCodigoTarefa", tarefa).bind("pData", data);
    m_delete->exec();
    m_insert->exec();
    tx.commit();
}

// Keeps one prepared statement per number of rows. A branch with 250 movements uses the one for
// 100 rows twice and the one for 50 once; later batches of those sizes reuse them.
TvEscGeradorTarefaMovim::InsertLote& TvEscGeradorTarefaMovim::insertLote(int linhas)
{
    InsertLote& l = m_insertsLote[linhas];
    if (!l.q) {
        QString sql = QString::fromLatin1(kColunas);
        for (int i = 0; i < linhas; ++i) {
            if (i)
                sql += QLatin1Char(',');
            // arg replaces each %1 of the group with the row number, so row 3 gets :pCodEmpresa3,
            // :pCodEstab3 and so on, the names indicesInsert then looks up with the suffix "3".
            sql += QStringLiteral("(:pCodEmpresa%1,:pCodEstab%1,:pCodTarefa%1,:pDataCompetencia%1,:pObservacao%1,"
                                  ":pDataCadastro%1,:pUserAtivo%1,:pTipoCadastro%1,:pMovimento%1,:pSituacTarefa%1,"
                                  ":pCodigoUsuarioResp%1)")
                       .arg(i);
        }
        l.q = std::make_shared<nQuery>(m_con, sql + m_con.dialect().insertSkippingExisting());
        for (int i = 0; i < linhas; ++i)
            l.indices.push_back(indicesInsert(*l.q, QString::number(i)));
    }
    return l;
}

// Decides what happens to one due date and queues it, by the same rules as gravar. It writes
// nothing itself until the batch is full. Company and branch are not queued, so the whole batch
// must belong to the branch passed here.
void TvEscGeradorTarefaMovim::juntarAoLote(int empresa, int estab, int tarefa, const QDate& data,
                                           const QVariant& usuarioResp, const QString& valorMovim,
                                           vEscResultadoGeracaoTarefa& r)
{
    const Chave chave{tarefa, data};
    // The same key twice in one insert would leave the row count short and send the whole batch to
    // the slow path. The counters still come out as in gravar: one created, one replaced.
    if (m_chavesLote.contains(chave)) {
        // Two due dates moved onto one day: the second replaces the first, the same row.
        ++r.atualizados;
        return;
    }
    std::optional<int> origem;
    if (m_janelaDe.isValid() && data >= m_janelaDe && data <= m_janelaAte) {
        auto it = m_existentes.constFind(chave);
        if (it != m_existentes.cend())
            origem = it.value();
    } else {
        origem = lerOrigem(empresa, estab, tarefa, data);
    }
    if (origem && *origem == kOrigemDigitado)
        return;
    // The last value tells descarregarLote that a calculated movement is there and has to be
    // deleted before the insert.
    m_lote.push_back({tarefa, data, usuarioResp, valorMovim, origem.has_value()});
    m_chavesLote.insert(chave);
    if (int(m_lote.size()) >= kLinhasLote)
        descarregarLote(empresa, estab, r);
}

// Writes and empties the batch in three steps: delete the movements being replaced, insert all
// rows at once, compare the row count. An empty batch is left at once, which happens when the
// branch's last movement just filled one.
void TvEscGeradorTarefaMovim::descarregarLote(int empresa, int estab, vEscResultadoGeracaoTarefa& r)
{
    if (m_lote.empty())
        return;
    // Lets this batch alone be undone, while the earlier batches of the open transaction stay.
    nSavepoint sp(m_con);
    // The movements replaced go first, in one statement per task.
    QMap<int, QStringList> substituidos;
    // Groups the dates by task. Task 12 with two dates gives one condition of the form
    // (CODIGOTAREFA = 12 and DATATAREFA in (first,second)), and the conditions are joined with
    // "or".
    for (const Pendente& p : m_lote)
        if (p.substitui)
            substituidos[p.tarefa] << ValorParaSQL(m_con, p.data, nTipoCampo::Data);
    if (!substituidos.isEmpty()) {
        QStringList conds;
        for (auto it = substituidos.cbegin(); it != substituidos.cend(); ++it)
            conds << QStringLiteral("(CODIGOTAREFA = %1 and DATATAREFA in (%2))").arg(it.key()).arg(it.value().join(QLatin1Char(',')));
        m_con.exec(QStringLiteral("delete from TAREFAMOVIM where CODIGOEMPRESA = %1 and CODIGOESTAB = %2 and (%3)")
                       .arg(empresa)
                       .arg(estab)
                       .arg(conds.join(QStringLiteral(" or "))));
    }
    InsertLote& lote = insertLote(int(m_lote.size()));
    for (size_t i = 0; i < m_lote.size(); ++i) {
        const Pendente& p = m_lote[i];
        bindInsert(*lote.q, lote.indices[i], empresa, estab, p.tarefa, p.data, p.usuarioResp, p.valorMovim);
    }
    lote.q->exec();
    // The insert skips rows that exist, so a short count is the sign of a clash: 98 affected out
    // of 100 means that two were already there. Counters and m_existentes change after the outcome
    // is known, so an undone batch leaves no trace in them.
    if (lote.q->numRowsAffected() == int(m_lote.size())) {
        sp.release();
        for (const Pendente& p : m_lote) {
            ++(p.substitui ? r.atualizados : r.gerados);
            m_existentes.insert({p.tarefa, p.data}, kOrigemCalculado);
        }
    } else {
        // Some were written meanwhile by someone else: the batch is undone and written one movement at
        // a time, what is there now deciding as for a failed single insert.
        sp.rollback();
        for (const Pendente& p : m_lote) {
            // Bound even for a new movement, because substituir below may need it when the row
            // turns out to exist.
            bindInsert(*m_insert, m_indInsert, empresa, estab, p.tarefa, p.data, p.usuarioResp, p.valorMovim);
            if (!p.substitui) {
                bindInsert(*m_insertSeNovo, m_indInsertSeNovo, empresa, estab, p.tarefa, p.data, p.usuarioResp,
                           p.valorMovim);
                m_insertSeNovo->exec();
                // One affected row means that the movement was free and is now written. Zero means
                // that something blocked it, and the origin read next decides.
                if (m_insertSeNovo->numRowsAffected() == 1) {
                    ++r.gerados;
                    m_existentes.insert({p.tarefa, p.data}, kOrigemCalculado);
                    continue;
                }
                const std::optional<int> origem = lerOrigem(empresa, estab, p.tarefa, p.data);
                // No row under this key means that the clash came from elsewhere, so the movement
                // is left out, as in gravar. A typed one is kept.
                if (!origem || *origem == kOrigemDigitado)
                    continue;
            }
            substituir(empresa, estab, p.tarefa, p.data);
            ++r.atualizados;
            m_existentes.insert({p.tarefa, p.data}, kOrigemCalculado);
        }
    }
    m_lote.clear();
    m_chavesLote.clear();
}

// Loads the branch's movements of the window as task and date to origin. The map holds one branch
// at a time, so this must run before the branch's first movement is decided.
void TvEscGeradorTarefaMovim::lerExistentes(int empresa, int estab)
{
    // Emptied before the early return, so that without a window no entry of the previous branch
    // remains. In that case juntarAoLote asks the database for each date.
    m_existentes.clear();
    if (!m_janelaDe.isValid())
        return;
    if (!m_existentesQ)
        m_existentesQ = std::make_unique<nQuery>(
            m_con, QStringLiteral("select CODIGOTAREFA, DATATAREFA, ORIGEMDADO from TAREFAMOVIM where CODIGOEMPRESA = "
                                  ":pCodigoEmpresa and CODIGOESTAB = :pCodigoEstab and DATATAREFA between :pDe and :pAte"));
    nQuery& q = *m_existentesQ;
    q.bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pDe", m_janelaDe).bind("pAte", m_janelaAte).exec();
    while (q.next())
        m_existentes.insert({q.value(0).toInt(), nToDate(q.value(1))}, q.value(2).toInt());
    q.finish();
}

// Returns the numbers of movements created and replaced. A database error while writing reaches
// the caller if the caller's transaction was open, or if the row by row repetition fails as well;
// branches committed before that stay written.
vEscResultadoGeracaoTarefa TvEscGeradorTarefaMovim::executar(const vEscParamGeracaoTarefa& p, nIProgress* progresso)
{
    validar(p);
    const Filtros f = filtros(p);
    const bool soIndef = somenteIndefinido(p.periodo);
    preparar();

    vEscFaixaTarefa faixa;
    faixa.somenteIndefinido = soIndef;
    // An invalid date stands for "no indefinite date", so a date left in the parameters is ignored
    // when period 0 is not selected.
    faixa.indefinido = StrToStrArray(p.periodo).contains(QStringLiteral("0")) ? p.dataIndefinido : QDate();
    if (!soIndef) {
        faixa.inicial = p.dataInicial;
        faixa.final = p.dataFinal;
    }
    // Due dates never leave their month, so the holidays of the range's months (and of the month of the
    // indefinite date) are all that can matter.
    m_feriados.clear();
    // Emptied on every run, since a task's field definition may have changed since the last one.
    m_valoresPadrao.clear();
    m_feriadosDe = m_feriadosAte = QDate();
    // Widens the window to whole months: 15 March and 10 May give 1 March to 31 May. Invalid dates
    // change nothing, so a run with period 0 alone starts from an empty window.
    auto estender = [this](const QDate& d) {
        if (!d.isValid())
            return;
        if (!m_feriadosDe.isValid() || inicioMes(d) < m_feriadosDe)
            m_feriadosDe = inicioMes(d);
        if (!m_feriadosAte.isValid() || fimMes(d) > m_feriadosAte)
            m_feriadosAte = fimMes(d);
    };
    estender(faixa.inicial);
    estender(faixa.final);
    // The branch's existing movements are read for the months of the range.
    m_janelaDe = m_feriadosDe;
    m_janelaAte = m_feriadosAte;
    // Widened after the movement window was copied. With a range in March 2024 and an indefinite
    // date in December 2030, the holidays cover all the months between, but the existing movements
    // are read for March 2024 alone.
    estender(faixa.indefinido);
    m_hoje = QDateTime(QDate::currentDate(), QTime(0, 0));
    m_hojeTexto = nDialect::timestampText(m_hoje);   // as a bound date and time is stored

    QString sqlEstab = QStringLiteral(" select E.CODIGOEMPRESA , E.CODIGOESTAB , E.CODIGOTABFERIADO from ESTAB E ");
    if (!f.empresa.isEmpty()) {
        sqlEstab += QStringLiteral(" where ") + f.empresa;
        if (!f.estab.isEmpty())
            sqlEstab += QStringLiteral(" and ") + f.estab;
    } else if (!f.estab.isEmpty()) {
        sqlEstab += QStringLiteral(" where ") + f.estab;
    }
    sqlEstab += QStringLiteral(" order by E.CODIGOEMPRESA, E.CODIGOESTAB");
    std::vector<Estab> estabs;
    {
        // Read to the end in its own scope, so this query is closed before the writing starts.
        nQuery q(m_con, sqlEstab);
        q.exec();
        while (q.next())
            estabs.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2)});
    }

    // The branch's own day and responsible user come with the task row.
    nQuery tarefas(m_con,
                   QStringLiteral(" select T.CODIGOTAREFA , TA.PERIODOTAREFA , TA.PERIODOTAREFAMES , TA.PERIODOTAREFADIA , "
                                  "TA.VCTOSABDOMFER , TA.CAMPOTAREFA , T.PERIODOTAREFADIA DIAESTAB , T.CODIGOUSUARIORESP "
                                  "from TAREFAESTAB T join TAREFA TA on (TA.CODIGOTAREFA = T.CODIGOTAREFA)where "
                                  "T.CODIGOEMPRESA = :pCodigoEmpresa and T.CODIGOESTAB = :pCodigoEstab ")
                       + f.periodo + f.tarefa + f.classif + QStringLiteral(" order by T.CODIGOTAREFA"));

    vEscResultadoGeracaoTarefa r;
    // Asked before tx opens, because afterwards InTransaction would also be true for the
    // transaction started here.
    const bool doChamador = m_con.InTransaction();
    std::optional<nProgresso> prog;
    if (progresso) {
        prog.emplace(*progresso);
        prog->ConfigurarProgressoTotal(int(estabs.size()), QStringLiteral("Gerando Movimento de Tarefas... "));
    }
    struct Linha {
        int tarefa;
        vEscRegraTarefa regra;
        QVariant usuarioResp;
        QString valorMovim;
    };
    std::vector<Linha> linhas;
    // Branches are written in transactions of several thousand movements. When one fails, its branches
    // are written again row by row, so that the movements before the failing one are kept as they would
    // be without batches; the failure comes back at its row and ends the run.
    std::optional<nTransaction> tx;
    // The counters as they were when tx began; refazer returns to them so that undone movements
    // are not counted twice.
    vEscResultadoGeracaoTarefa antes;
    // The pointers refer into estabs, which does not change after loading. The task rows are
    // copied because linhas is emptied for the next branch.
    std::vector<std::pair<const Estab*, std::vector<Linha>>> noLote;
    // May be called from a catch block only, since the bare throw passes on the error being
    // handled. tx is dropped first, so gravar then works outside a transaction and each movement
    // stands by itself.
    auto refazer = [&] {
        m_lote.clear();
        m_chavesLote.clear();
        tx.reset();
        if (doChamador)
            throw;   // the caller's transaction is gone: nothing of it is kept
        r = antes;
        for (const auto& [filial, suas] : noLote) {
            // Read again because m_existentes still lists movements that were undone with the
            // transaction.
            lerExistentes(filial->empresa, filial->estab);
            const QSet<QDate>& fer = feriados(filial->tabFeriado);
            const vEscFeriado ehFeriado = [&fer](const QDate& d) { return fer.contains(d); };
            for (const Linha& l : suas)
                TvEscDatasTarefa::gerar(l.regra, faixa, ehFeriado, [&](const QDate& data) {
                    gravar(filial->empresa, filial->estab, l.tarefa, data, l.usuarioResp, l.valorMovim, r);
                });
        }
        noLote.clear();
    };
    for (const Estab& e : estabs) {
        // The task rows of the branch are read before writing, so that no result stays open meanwhile.
        linhas.clear();
        tarefas.bind("pCodigoEmpresa", e.empresa).bind("pCodigoEstab", e.estab).exec();
        while (tarefas.next()) {
            Linha l;
            l.tarefa = tarefas.asInt("CODIGOTAREFA");
            l.regra.periodo = tarefas.asInt("PERIODOTAREFA");
            l.regra.meses = tarefas.asString("PERIODOTAREFAMES");
            // The branch's own day goes before the catalogue's: 10 in the catalogue and 5 at the
            // branch gives 5, and a null at the branch gives 10.
            l.regra.dia = tarefas.isNull("DIAESTAB") ? tarefas.asInt("PERIODOTAREFADIA") : tarefas.asInt("DIAESTAB");
            l.regra.vcto = tarefas.asInt("VCTOSABDOMFER");
            l.usuarioResp = tarefas.isNull("CODIGOUSUARIORESP") ? QVariant() : QVariant(tarefas.asInt("CODIGOUSUARIORESP"));
            // Many branches share a task, so its default values are worked out once per run and
            // kept by task code.
            auto it = m_valoresPadrao.find(l.tarefa);
            if (it == m_valoresPadrao.end())
                it = m_valoresPadrao.insert(l.tarefa, valoresPadrao(tarefas.asString("CAMPOTAREFA")));
            l.valorMovim = it.value();
            linhas.push_back(std::move(l));
        }
        tarefas.finish();

        if (prog)
            prog->ConfigurarProgressoParcial(int(linhas.size()), QString());
        // A branch without matching tasks opens no transaction, but still counts towards the total
        // progress.
        if (linhas.empty()) {
            if (prog)
                prog->IncProgressoTotal(1);
            continue;
        }
        lerExistentes(e.empresa, e.estab);
        const QSet<QDate>& fer = feriados(e.tabFeriado);
        const vEscFeriado ehFeriado = [&fer](const QDate& d) { return fer.contains(d); };
        // Opened by the first branch that has tasks, and again after a commit or a repetition; the
        // counters and the branch list restart with it.
        if (!tx) {
            tx.emplace(m_con);
            antes = r;
            noLote.clear();
        }
        // Noted before its first write, so that refazer also covers the branch that fails halfway.
        noLote.push_back({&e, linhas});
        try {
            for (const Linha& l : linhas) {
                TvEscDatasTarefa::gerar(l.regra, faixa, ehFeriado, [&](const QDate& data) {
                    juntarAoLote(e.empresa, e.estab, l.tarefa, data, l.usuarioResp, l.valorMovim, r);
                });
                if (prog)
                    prog->IncProgressoParcial(1);
            }
            // The remainder must go out before the next branch, whose codes would otherwise be
            // written on these movements.
            descarregarLote(e.empresa, e.estab, r);
            // Counts what was written since tx began: 12000 at the start and 22500 now make 10500,
            // which passes the limit and commits. The check comes after a whole branch, so a
            // transaction can grow beyond the limit.
            if (r.gerados + r.atualizados - antes.gerados - antes.atualizados >= kMovimentosPorTransacao) {
                tx->commit();
                tx.reset();
            }
        } catch (const EnDatabaseError&) {
            // When this returns, the branch is fully written and tx is empty, so the loop goes on
            // and the next branch opens a new transaction.
            refazer();
        }
        if (prog)
            prog->IncProgressoTotal(1);
    }
    // The last branches rarely reach the limit exactly, so their transaction is still open here. A
    // commit can fail too, and is then repeated row by row in the same way.
    if (tx) {
        try {
            tx->commit();
            tx.reset();
        } catch (const EnDatabaseError&) {
            refazer();
        }
    }
    // Many movements written: the planner's view of the table, current again.
    if (r.gerados + r.atualizados > 0)
        AtualizarEstatisticas(m_con, QStringLiteral("TAREFAMOVIM"));
    return r;
}
