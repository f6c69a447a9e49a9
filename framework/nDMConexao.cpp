/*
 * Opens SQLite and PostgreSQL databases through Qt SQL and gives both one interface for queries,
 * transactions and errors. nDMConexao::open picks the engine from the address; an nQuery then
 * translates its text to the dialect, turns named parameters into positions and borrows a prepared
 * statement from a mutex-guarded cache, or prepares one. Transactions nest by a depth counter, so
 * an inner level is only counted, and nTransaction and nSavepoint undo on destruction what was not
 * confirmed. Failed engine calls become a classified EnDatabaseError built by dbError.
 */
#include "nDMConexao.h"
#include "nObservadorSql.h"
#include "nExceptions.h"
#include "nMensagemErroBanco.h"

#include <QAtomicInt>
#include <QMutex>
#include <unordered_map>
#include <QSqlDriver>
#include <QSqlError>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

namespace {
// Numbers the Qt connection names. Qt keeps connections in a process-wide table by name, and
// adding a name twice replaces the first, so each open needs its own; the counter is atomic
// because threads may open at once.
QAtomicInt g_connCounter;

// Prefers the engine's own words and falls back to Qt's text when the engine gave none, as when
// the failure was in the driver.
QString engineError(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.text().trimmed();
    return t;
}

// The classified exception of a failed call: prefix + engine text (+ the SQL on its own line).
EnDatabaseError dbError(TipoCon tipo, const QSqlError& e, const QString& prefixo, const QString& sql = {})
{
    const QString texto = engineError(e);
    const QString codigo = e.nativeErrorCode();
    nErroBanco classe = nClassificarErroBanco(tipo, codigo, texto);
    // The server driver gives no code once the connection is closed.
    if (classe == nErroBanco::Outro && tipo == TipoCon::PostgreSQL && codigo.isEmpty()
        && e.type() == QSqlError::ConnectionError)
        classe = nErroBanco::ConexaoPerdida;
    // A statement's failure reads as a sentence; the SQL and the engine's text stay in the exception and
    // the log. Opening and transactions have no statement: the engine's text tells what went wrong.
    const QString msg = sql.isEmpty() ? prefixo + texto : nMensagemErroBanco(classe, sql, texto);
    EnDatabaseError erro(msg, classe, codigo, texto, sql);
    // Registered when it is built, not when it is thrown, so a caller that makes a second
    // exception out of this one (open does for PostgreSQL) has nothing more to register.
    nRegistrarErroBanco(erro);
    return erro;
}

// LPAD(value, length, fill) for SQLite, which lacks it: pads the value's text on the left.
void sqliteLpad(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A null value gives null, not a text of fill characters.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])));
    int len = sqlite3_value_int(argv[1]);
    QString fill = argc > 2 ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[2])))
                            : QStringLiteral(" ");
    // A negative length counts as zero, which then cuts the text to empty.
    if (len < 0)
        len = 0;
    // A longer text is cut on the right: lpad('12345', 3, '0') gives '123'.
    if (text.size() >= len)
        text = text.left(len);
    else if (!fill.isEmpty()) {
        // The fill is repeated until long enough and then cut: lpad('7', 4, 'ab') needs 3
        // characters, builds "abab", keeps "aba" and gives "aba7". An empty fill would loop
        // forever here, hence the test above.
        QString pad;
        while (pad.size() < len - text.size())
            pad += fill;
        text = pad.left(len - text.size()) + text;
    }
    QByteArray u = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the local buffer is gone once this
    // function returns.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// Replaces ":name" placeholders by "?" outside quotes and comments, keeping "::" casts.
QString toPositional(const QString& sql, std::vector<QString>& positions)
{
    // Records one upper-case name per "?" written, repeats included: "select :a, x::text where b =
    // :A" becomes "select ?, x::text where b = ?" with positions {A, A}.
    QString out;
    out.reserve(sql.size());
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        QChar c = sql[i];
        // Copies a quoted stretch whole, so a colon inside it is no parameter. A doubled quote
        // needs no case of its own: 'it''s' is copied as two stretches side by side. With no
        // closing quote the rest of the text is copied.
        if (c == '\'' || c == '"') {
            int j = i + 1;
            while (j < n && sql[j] != c)
                ++j;
            out += sql.mid(i, j - i + 1);
            i = j;
            continue;
        }
        // Copies the comment up to its line feed; stepping back one leaves the line feed itself to
        // the next turn of the loop.
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            int j = int(sql.indexOf('\n', i));
            if (j < 0)
                j = n;
            out += sql.mid(i, j - i);
            i = j - 1;
            continue;
        }
        if (c == ':') {
            // Both colons are consumed at once; otherwise the second one would make the type name
            // of a cast look like a parameter.
            if (i + 1 < n && sql[i + 1] == ':') {
                out += QStringLiteral("::");
                ++i;
                continue;
            }
            // A name starts with a letter or underscore, so a colon before a digit stays as text.
            if (i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_') && (i == 0 || sql[i - 1] != ':')) {
                int j = i + 1;
                while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_'))
                    ++j;
                positions.push_back(sql.mid(i + 1, j - i - 1).toUpper());
                out += '?';
                i = j - 1;
                continue;
            }
        }
        out += c;
    }
    return out;
}
} // namespace

// ---------------------------------------------------------------- classification

nErroBanco nClassificarErroBanco(TipoCon tipo, const QString& codigo, const QString& texto)
{
    const QString t = texto.toLower();
    if (tipo == TipoCon::SQLite) {
        bool ok = false;
        const int estendido = codigo.toInt(&ok);
        // An extended SQLite code carries the primary code in its low byte: 2067 (unique
        // constraint) & 0xff is 19 (constraint). A code that is not a number becomes -1 and goes
        // to the default case.
        const int primario = ok ? (estendido & 0xff) : -1;
        switch (primario) {
        case SQLITE_CONSTRAINT:
            // With extended codes on, the code alone tells a duplicate key; the text covers a
            // connection that gives only the primary code.
            if (estendido == SQLITE_CONSTRAINT_PRIMARYKEY || estendido == SQLITE_CONSTRAINT_UNIQUE
                || t.contains(QLatin1String("unique constraint failed")))
                return nErroBanco::Duplicado;
            return nErroBanco::Restricao;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return nErroBanco::Bloqueado;
        case SQLITE_READONLY:
            return nErroBanco::SomenteLeitura;
        case SQLITE_FULL:
            return nErroBanco::DiscoCheio;
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return nErroBanco::SemPermissao;
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
            return nErroBanco::Restricao;
        default:
            break;
        }
        // Reached when the code is missing or is none of the cases above: the engine's English
        // message is the only sign left.
        if (t.contains(QLatin1String("unique constraint failed")))
            return nErroBanco::Duplicado;
        if (t.contains(QLatin1String("database is locked")))
            return nErroBanco::Bloqueado;
        if (t.contains(QLatin1String("readonly database")))
            return nErroBanco::SomenteLeitura;
        return nErroBanco::Outro;
    }
    // PostgreSQL gives a five-character SQLSTATE whose first two characters are its class. A
    // single code has to be tested before the prefix of its class: with the order reversed, 23505
    // would come out as Restricao instead of Duplicado.
    const QString c = codigo.trimmed().toUpper();
    if (c == QLatin1String("23505"))
        return nErroBanco::Duplicado;
    if (c.startsWith(QLatin1String("23")) || c.startsWith(QLatin1String("22")))
        return nErroBanco::Restricao;
    if (c == QLatin1String("40001") || c == QLatin1String("40P01") || c == QLatin1String("55P03")
        || c == QLatin1String("55006"))
        return nErroBanco::Bloqueado;
    if (c.startsWith(QLatin1String("08")) || c == QLatin1String("57P01") || c == QLatin1String("57P02")
        || c == QLatin1String("57P03"))
        return nErroBanco::ConexaoPerdida;
    if (c == QLatin1String("42501") || c.startsWith(QLatin1String("28")))
        return nErroBanco::SemPermissao;
    if (c == QLatin1String("53100"))
        return nErroBanco::DiscoCheio;
    if (c == QLatin1String("25006"))
        return nErroBanco::SomenteLeitura;
    // The text is searched only when there is no code, so a statement's error that merely quotes
    // one of these phrases is not taken for a lost connection.
    if (c.isEmpty()
        && (t.contains(QLatin1String("server closed the connection")) || t.contains(QLatin1String("no connection to the server"))
            || t.contains(QLatin1String("terminating connection")) || t.contains(QLatin1String("connection to server"))
            || t.contains(QLatin1String("could not connect")) || t.contains(QLatin1String("lost synchronization"))))
        return nErroBanco::ConexaoPerdida;
    return nErroBanco::Outro;
}

// ---------------------------------------------------------------- values

namespace {
// The number written with n digits from position `de` of the text; -1 when one of them is not a digit.
int digitosEm(const QString& s, int de, int n)
{
    // Does not check the length: callers make sure that the text reaches position de + n - 1. Only
    // the digits 0 to 9 count, not those of other scripts.
    int v = 0;
    for (int i = de; i < de + n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}
} // namespace

// Reads a date from whatever the driver hands over: a date, a date with time (the time is dropped)
// or text. Null, blank or unreadable input gives a null QDate, not an exception, so callers test
// isValid where it matters.
QDate nToDate(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    default: {
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        // The stored form (yyyy-MM-dd) is read by hand: a grid of thousands of rows reads one per row.
        if (s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
            // Only the first ten characters are read, so "2024-05-01 10:20" gives 2024-05-01.
            const int a = digitosEm(s, 0, 4), m = digitosEm(s, 5, 2), dia = digitosEm(s, 8, 2);
            if (a >= 0 && m >= 0 && dia >= 0 && QDate::isValid(a, m, dia))
                return QDate(a, m, dia);
        }
        // Also reached when the quick reading refused the text: "2024-02-30" fails here too and
        // ends as a null date, while "31/12/2024" is read by the second format.
        QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = QDate::fromString(s.left(10), QStringLiteral("dd/MM/yyyy"));
        return d;
    }
    }
}

// The counterpart of nToDate for date and time, with the same rule: null, blank or unreadable
// input gives a null QDateTime. A plain date becomes midnight of that day.
QDateTime nToDateTime(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        // Wall time as stored, whatever zone the driver attached.
        return QDateTime(dt.date(), dt.time());
    }
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    default: {
        QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        // ISO text with a "T" between date and time is brought to the stored form, so the checks
        // below deal with a single shape.
        s.replace('T', ' ');
        // The stored form (yyyy-MM-dd HH:mm[:ss[.zzz]]) read by hand: the format parser costs microseconds
        // per value, and a registration reads two per row.
        const int n = int(s.size());
        // The length is tested before the characters are looked at: 16 stops at the minutes, 19
        // has seconds, 23 has milliseconds. With 16, position 16 is past the end, and the "n == 16
        // ||" keeps it from being read.
        if ((n == 16 || n == 19 || n == 23) && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-') && s[10] == QLatin1Char(' ') &&
            s[13] == QLatin1Char(':') && (n == 16 || s[16] == QLatin1Char(':')) && (n != 23 || s[19] == QLatin1Char('.'))) {
            const int a = digitosEm(s, 0, 4), m = digitosEm(s, 5, 2), dia = digitosEm(s, 8, 2), h = digitosEm(s, 11, 2),
                      mi = digitosEm(s, 14, 2), seg = n >= 19 ? digitosEm(s, 17, 2) : 0, ms = n == 23 ? digitosEm(s, 20, 3) : 0;
            if (a >= 0 && m >= 0 && dia >= 0 && h >= 0 && mi >= 0 && seg >= 0 && ms >= 0 && QDate::isValid(a, m, dia) &&
                QTime::isValid(h, mi, seg, ms))
                return QDateTime(QDate(a, m, dia), QTime(h, mi, seg, ms));
        }
        // Longest format first: only as many characters as the format has are parsed, so starting
        // with "yyyy-MM-dd" would accept a full timestamp and lose its time.
        for (const char* f : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
            QString fmt = QString::fromLatin1(f);
            QDateTime dt = QDateTime::fromString(s.left(fmt.size()), fmt);
            if (dt.isValid())
                return dt;
        }
        // Fractions of other lengths (".5", ".123456")
        int dot = int(s.indexOf('.'));
        if (dot > 0) {
            QDateTime dt = QDateTime::fromString(s.left(dot), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (dt.isValid()) {
                QString frac = (s.mid(dot + 1) + "000").left(3);
                return dt.addMSecs(frac.toInt());
            }
        }
        return {};
    }
    }
}

// ---------------------------------------------------------------- nQuery

namespace {
// Statements a connection prepared, kept for the next nQuery of the same text: preparing a small statement
// costs more than running it (SQLite parses it again; PostgreSQL takes a round trip to prepare it and one
// to free it). A statement is lent to one nQuery at a time and comes back reset when that one ends. DDL is
// never kept and drops what the connection kept (a changed table is prepared again).
struct ComandoPreparado {
    std::unique_ptr<QSqlQuery> q;
    // The four parameter tables, shown for a statement using :A, :B, :A. positions is {A, B, A},
    // one entry per "?"; names is {A, B}, each name once in order of appearance; indices maps A to
    // 0 and B to 1; posIndices is {0, 1, 0}, the value each "?" takes. They travel with the
    // statement, so a reused one needs no parsing.
    std::vector<QString> positions;
    QStringList names;
    QHash<QString, int> indices;
    std::vector<int> posIndices;
};
struct ComandosDaConexao {
    // Statements nobody is using, by SQL text as the caller wrote it, before translation. One that
    // is lent out is not in here.
    std::unordered_map<QString, std::vector<ComandoPreparado>> livres;
    // The number of statements in all the lists of livres. It has to follow every insertion and
    // removal, because the limit per connection is checked against it alone.
    int total = 0;
};
// The limit for one connection, over all its texts.
constexpr int kMaxComandosGuardados = 128;
// Copies of one text pile up when several nQuery with the same SQL live at once, as in nested
// loops, and all come back.
constexpr size_t kMaxCopiasPorComando = 4;
// Guards the whole map, which connections in different threads share.
QMutex g_comandosMutex;
std::unordered_map<const nDMConexao*, ComandosDaConexao>& comandosGuardados()
{
    static std::unordered_map<const nDMConexao*, ComandosDaConexao> c;
    return c;
}

// Looks only at the start of the trimmed text, ignoring case. Callers rely on it twice: such a
// statement is not kept, and running it empties the connection's cache.
bool ehDdl(const QString& sql)
{
    const QStringView t = QStringView(sql).trimmed();
    for (const char* k : {"create", "alter", "drop", "truncate", "vacuum", "reindex", "analyze", "attach", "detach"})
        if (t.startsWith(QLatin1String(k), Qt::CaseInsensitive))
            return true;
    return false;
}

// Drops what a connection kept (its queries are freed outside the lock).
void esquecerComandos(const nDMConexao* con)
{
    // Lives outside the locked block, so other threads do not wait while the statements are freed,
    // which can mean talking to the server.
    ComandosDaConexao velhos;
    {
        QMutexLocker l(&g_comandosMutex);
        auto it = comandosGuardados().find(con);
        if (it == comandosGuardados().end())
            return;
        velhos = std::move(it->second);
        comandosGuardados().erase(it);
    }
}
} // namespace

// Takes a kept statement of the same text when there is one, together with its parameter tables,
// and skips translation and preparation; otherwise it does both. A failed preparation throws, so
// syntax errors and unknown tables can surface here, before exec.
nQuery::nQuery(nDMConexao& con, const QString& sql) : m_con(&con), m_sql(sql)
{
    if (!ehDdl(sql)) {
        QMutexLocker l(&g_comandosMutex);
        auto achada = comandosGuardados().find(&con);
        if (achada != comandosGuardados().end()) {
            ComandosDaConexao* c = &achada->second;
            auto it = c->livres.find(sql);
            // A statement of a closed database (its connection gone, another one at the same address) is
            // never lent: it is dropped.
            if (it != c->livres.end() && !it->second.empty() && it->second.back().q->driver() != con.database().driver()) {
                c->total -= int(it->second.size());
                it->second.clear();
            }
            if (it != c->livres.end() && !it->second.empty()) {
                // Moved out and removed from the list under the lock, so no other nQuery can get
                // the same statement.
                ComandoPreparado cp = std::move(it->second.back());
                it->second.pop_back();
                if (it->second.empty())
                    c->livres.erase(it);
                --c->total;
                m_q = std::move(cp.q);
                m_positions = std::move(cp.positions);
                m_names = std::move(cp.names);
                m_indices = std::move(cp.indices);
                m_posIndices = std::move(cp.posIndices);
                // Values are not kept with the statement: the new owner starts with all parameters
                // null, not with those of the previous one.
                m_values.resize(m_names.size());
                return;
            }
        }
    }
    QString translated = toPositional(con.dialect().translate(sql), m_positions);
    // Gives each distinct name one slot in the order it first appears, and each "?" the slot of
    // its name. A parameter used three times is therefore bound once.
    for (const QString& p : m_positions) {
        auto it = m_indices.constFind(p);
        if (it == m_indices.cend()) {
            it = m_indices.insert(p, int(m_names.size()));
            m_names << p;
        }
        m_posIndices.push_back(it.value());
    }
    m_values.resize(m_names.size());
    m_q = std::make_unique<QSqlQuery>(con.database());
    // Asks the driver for numbers in a form that keeps their digits, so decimals do not pass
    // through a double where the driver can avoid it.
    m_q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Rows are read once, from first to last, so the driver need not hold those already passed.
    m_q->setForwardOnly(true);
    if (!m_q->prepare(translated))
        throw dbError(con.PegarTipoCon(), m_q->lastError(), QStringLiteral("Erro ao preparar comando SQL: "), sql);
}

// The source is left with a null m_q, which the destructor tests, so only the new owner gives the
// statement back.
nQuery::nQuery(nQuery&&) noexcept = default;

// Hands the statement back to the connection's cache, or lets it be freed with the object when it
// may not be kept: a moved-from query, DDL, a closed connection or a full cache.
nQuery::~nQuery()
{
    if (!m_q || !m_con || ehDdl(m_sql) || !m_q->driver() || !m_q->driver()->isOpen())
        return;
    // Reset before it is kept: a SELECT left halfway would go on holding its read lock in SQLite
    // while idle.
    m_q->finish();
    QMutexLocker l(&g_comandosMutex);
    ComandosDaConexao& c = comandosGuardados()[m_con];
    // This lookup creates an empty list for a new text; when the limit refuses the statement, that
    // list is taken out again below.
    std::vector<ComandoPreparado>& copias = c.livres[m_sql];
    if (c.total >= kMaxComandosGuardados || copias.size() >= kMaxCopiasPorComando) {
        if (copias.empty())
            c.livres.erase(m_sql);
        l.unlock();
        return;   // freed here, as before
    }
    copias.push_back({std::move(m_q), std::move(m_positions), std::move(m_names), std::move(m_indices), std::move(m_posIndices)});
    ++c.total;
}

// Accepts the name with or without its colon and in any case, like bind, so a caller can ask
// before binding a parameter that may be absent.
bool nQuery::hasParam(const QString& name) const
{
    QString n = name.startsWith(':') ? name.mid(1) : name;
    return m_indices.contains(n.toUpper());
}

QStringList nQuery::paramNames() const
{
    return m_names;
}

int nQuery::paramIndex(const QString& name) const
{
    // Parameter names were stored in upper case without the colon, so the name asked for is
    // brought to that form first.
    const int idx = m_indices.value((name.startsWith(':') ? name.mid(1) : name).toUpper(), -1);
    if (idx < 0)
        throw EnDatabaseError(QStringLiteral("Parâmetro %1 inexistente no comando SQL").arg(name));
    return idx;
}

nQuery& nQuery::bind(const QString& name, const QVariant& value)
{
    return bindIndex(paramIndex(name), value);
}

// The index counts distinct names, not "?" marks: in ":a, :b, :a" index 1 is b and index 2 does
// not exist. The value is only stored here; the driver receives it in exec, so binding again
// before exec simply replaces it.
nQuery& nQuery::bindIndex(int idx, const QVariant& value)
{
    if (idx < 0 || idx >= int(m_values.size()))
        throw EnDatabaseError(QStringLiteral("Parâmetro %1 inexistente no comando SQL").arg(idx));
    QVariant v = value;
    if (!v.isNull()) {
        // Dates, timestamps and booleans go as text in the dialect's fixed form, so both engines
        // store and compare the same characters instead of whatever each driver would make of the
        // type.
        switch (v.typeId()) {
        case QMetaType::QDate:
            v = nDialect::dateText(v.toDate());
            break;
        case QMetaType::QDateTime:
            v = nDialect::timestampText(v.toDateTime());
            break;
        case QMetaType::Bool:
            v = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
            break;
        default:
            if (v.userType() == qMetaTypeId<nDecimal>()) {
                const nDecimal d = v.value<nDecimal>();
                // SQLite keeps NUMERIC as a REAL: bind the nearest double. PostgreSQL takes the exact text.
                v = m_con->PegarTipoCon() == TipoCon::SQLite ? QVariant(d.toDouble()) : QVariant(d.toString());
            }
        }
    }
    m_values[idx] = v;
    return *this;
}

nQuery& nQuery::bind(const QString& name, const nDecimal& value)
{
    return bindIndex(paramIndex(name), QVariant::fromValue(value));
}

nQuery& nQuery::bindNull(const QString& name)
{
    return bind(name, QVariant());
}

// The names stay known; a parameter not bound again is sent as null by the next exec.
void nQuery::clearBindings()
{
    for (auto& v : m_values)
        v = QVariant();
}

namespace {
nObservadorSql& observadorSql()
{
    // Created on first use, so an observer can be installed even during static initialization.
    static nObservadorSql o;
    return o;
}
} // namespace

// Replaces the observer of the whole process; one that tests false turns observation off. There is
// no lock, so install it before other threads run queries.
void nSetObservadorSql(nObservadorSql observador)
{
    observadorSql() = std::move(observador);
}

// Sends the stored values and runs the statement. It may be called again after new binds without
// preparing anew. Returning the query allows the bind(...).exec().next() chain used below.
nQuery& nQuery::exec()
{
    // Done before running it: kept statements were prepared against the tables as they were.
    if (ehDdl(m_sql))
        esquecerComandos(m_con);
    // The driver wants one value per "?": with slots {0, 1, 0} the values of A, B and A are sent,
    // though A was bound once.
    for (int i = 0; i < int(m_positions.size()); ++i)
        m_q->bindValue(i, m_values[m_posIndices[i]]);
    // Called before the statement runs, so one that fails is observed as well. It gets the SQL as
    // the caller wrote it and the values after conversion, dates already as text.
    if (const nObservadorSql& o = observadorSql()) {
        QVariantMap valores;
        for (int i = 0; i < int(m_names.size()); ++i)
            valores.insert(m_names[i], m_values[i]);
        o(m_sql, valores);
    }
    if (!m_q->exec())
        throw dbError(m_con->PegarTipoCon(), m_q->lastError(), QStringLiteral("Erro ao executar comando SQL: "), m_sql);
    return *this;
}

bool nQuery::next()
{
    if (m_q->next())
        return true;
    // A failed fetch (busy, connection lost) is no end of the rows.
    if (m_q->lastError().isValid())
        throw dbError(m_con->PegarTipoCon(), m_q->lastError(), QStringLiteral("Erro ao ler o resultado: "), m_sql);
    return false;
}

bool nQuery::isActive() const
{
    return m_q->isActive();
}

int nQuery::numRowsAffected() const
{
    return m_q->numRowsAffected();
}

// Closes the result but keeps the statement prepared, so exec may follow.
void nQuery::finish()
{
    m_q->finish();
}

QSqlRecord nQuery::record() const
{
    return m_q->record();
}

int nQuery::columnCount() const
{
    return m_q->record().count();
}

// Upper case on both engines: PostgreSQL folds unquoted names to lower case, SQLite returns them
// as written.
QString nQuery::columnName(int i) const
{
    return m_q->record().fieldName(i).toUpper();
}

// Qt compares field names without regard to case, so "N" finds a column returned as "n". A missing
// column throws here instead of reading as null further on.
int nQuery::indexOf(const QString& column) const
{
    int i = m_q->record().indexOf(column);
    if (i < 0)
        throw EnDatabaseError(QStringLiteral("Coluna %1 inexistente no resultado").arg(column));
    return i;
}

// Needs a current row: valid only after next() returned true.
QVariant nQuery::value(int i) const
{
    return m_q->value(i);
}

QVariant nQuery::value(const QString& column) const
{
    return m_q->value(indexOf(column));
}

bool nQuery::isNull(const QString& column) const
{
    return m_q->isNull(indexOf(column));
}

QString nQuery::asString(const QString& column) const
{
    // A null is empty text on every engine (PostgreSQL hands typed nulls that would print "0").
    const QVariant v = value(column);
    return v.isNull() ? QString() : v.toString();
}

int nQuery::asInt(const QString& column) const
{
    return nDecimal::fromVariant(value(column)).toLongLong();
}

long long nQuery::asLongLong(const QString& column) const
{
    return nDecimal::fromVariant(value(column)).toLongLong();
}

// The numeric readers go through nDecimal because the type handed over depends on engine and
// column, and with high precision it may be text.
nDecimal nQuery::asDecimal(const QString& column) const
{
    return nDecimal::fromVariant(value(column));
}

QDate nQuery::asDate(const QString& column) const
{
    return nToDate(value(column));
}

QDateTime nQuery::asDateTime(const QString& column) const
{
    return nToDateTime(value(column));
}

// ---------------------------------------------------------------- nDMConexao

std::unique_ptr<nDMConexao> nDMConexao::open(const QString& urlText, nCriarEsquema criarEsquema)
{
    // The object exists before the engine is reached, so a throw further down destroys it and its
    // destructor closes and removes the Qt connection. The local database handles are declared
    // later and thus go first, as Qt wants before a connection is removed.
    std::unique_ptr<nDMConexao> c(new nDMConexao());
    c->m_connName = QStringLiteral("vesc_%1").arg(g_connCounter.fetchAndAddOrdered(1));
    const QString u = urlText.trimmed();
    if (u.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString path = u.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path.isEmpty())
            throw EnError(QStringLiteral("Caminho do banco de dados SQLite não informado"));
        c->m_dialect = nDialect(TipoCon::SQLite);
        c->m_url = QStringLiteral("sqlite:") + path;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->m_connName);
        // SQLite creates a missing file but not its folders, so these are made first; a database
        // in memory has none.
        if (path != QLatin1String(":memory:")) {
            QFileInfo fi(path);
            QDir().mkpath(fi.absolutePath());
        }
        db.setDatabaseName(path);
        // Waits up to 10 seconds (the value is in milliseconds) for another connection's lock
        // before failing as busy.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!db.open())
            throw dbError(TipoCon::SQLite, db.lastError(),
                          QStringLiteral("Não foi possível abrir o banco de dados %1: ").arg(path));
        c->configureSqlite();
        return c;
    }
    if (u.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || u.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        QUrl url(u);
        // The path includes its leading slash, so fewer than two characters means that no database
        // was named.
        if (!url.isValid() || url.path().size() < 2)
            throw EnError(QStringLiteral("Endereço de banco de dados inválido: informe postgresql://usuario@servidor:porta/banco"));
        // The address is stored and shown in messages, so a password in it is refused, not quietly
        // used; the query items below are checked for the same reason.
        if (!url.password().isEmpty())
            throw EnError(QStringLiteral("A senha do banco de dados não pode vir no endereço: use a variável VESC_DB_PASSWORD ou o arquivo de configuração"));
        QUrlQuery q(url);
        for (const auto& [chave, valor] : q.queryItems())
            if (chave.compare(QLatin1String("password"), Qt::CaseInsensitive) == 0
                || chave.compare(QLatin1String("passfile"), Qt::CaseInsensitive) == 0)
                throw EnError(QStringLiteral("A senha do banco de dados não pode vir no endereço: use a variável VESC_DB_PASSWORD ou o arquivo de configuração"));
        c->m_dialect = nDialect(TipoCon::PostgreSQL);
        c->m_schema = q.queryItemValue(QStringLiteral("schema"));
        // The name goes into CREATE SCHEMA and SET search_path as plain text, where a bound
        // parameter is not possible. Only lower-case names of up to 63 characters pass, which need
        // no quoting to be kept as written.
        static const QRegularExpression schemaRe(QStringLiteral("^[a-z_][a-z0-9_]{0,62}$"));
        if (!c->m_schema.isEmpty() && !schemaRe.match(c->m_schema).hasMatch())
            throw EnError(QStringLiteral("Nome de esquema inválido: %1").arg(c->m_schema));
        QUrl clean = url;
        clean.setPassword(QString());
        c->m_url = clean.toString();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), c->m_connName);
        db.setHostName(url.host().isEmpty() ? QStringLiteral("localhost") : url.host());
        if (url.port() > 0)
            db.setPort(url.port());
        db.setDatabaseName(url.path().mid(1));
        db.setUserName(url.userName());
        // The program's own variable wins over PostgreSQL's usual one; with both empty no password
        // is set here.
        QString pw = qEnvironmentVariable("VESC_DB_PASSWORD");
        if (pw.isEmpty())
            pw = qEnvironmentVariable("PGPASSWORD");
        if (!pw.isEmpty())
            db.setPassword(pw);
        if (!db.open()) {
            EnDatabaseError e = dbError(TipoCon::PostgreSQL, db.lastError(),
                                        QStringLiteral("Não foi possível conectar ao servidor PostgreSQL %1: ").arg(c->m_url));
            // A failure to open that has no clearer class counts as a lost connection, so callers
            // can treat an unreachable server alike at opening and later. A clear class, such as
            // SemPermissao, is kept.
            const nErroBanco tipo = e.tipo() == nErroBanco::Outro ? nErroBanco::ConexaoPerdida : e.tipo();
            throw EnDatabaseError(e.message(), tipo, e.codigoBanco(), e.textoBanco());
        }
        // Timestamps are local wall time; let the server's clock functions speak the client's zone.
        const QString tz = QString::fromUtf8(QTimeZone::systemTimeZoneId());
        // The zone name is placed inside a quoted literal, so one with other characters is skipped
        // and the server's zone stays.
        static const QRegularExpression tzRe(QStringLiteral("^[A-Za-z0-9_/+\\-]+$"));
        if (!tz.isEmpty() && tzRe.match(tz).hasMatch())
            c->exec(QStringLiteral("SET TIME ZONE '%1'").arg(tz));
        c->exec(QStringLiteral("SET client_min_messages TO WARNING"));
        if (!c->m_schema.isEmpty()) {
            // Setting search_path to a missing schema raises no error in PostgreSQL, so its
            // existence is checked here. It is created only when the caller asked for it with
            // nCriarEsquema::Sim.
            nQuery existe(*c, QStringLiteral("select count(*) N from pg_namespace where nspname = :pEsquema"));
            existe.bind(QStringLiteral("pEsquema"), c->m_schema).exec().next();
            if (existe.asInt(QStringLiteral("N")) == 0) {
                if (criarEsquema != nCriarEsquema::Sim)
                    throw EnError(QStringLiteral("O esquema %1 não existe no banco de dados: crie-o com \"vesc init\"").arg(c->m_schema));
                c->exec(QStringLiteral("CREATE SCHEMA %1").arg(c->m_schema));
            }
            // From here on, unqualified table names resolve in this schema, and current_schema()
            // in tableExists and indexNames returns it.
            c->exec(QStringLiteral("SET search_path TO %1").arg(c->m_schema));
        }
        return c;
    }
    throw EnError(QStringLiteral("Endereço de banco de dados não reconhecido: %1 (use sqlite:CAMINHO ou postgresql://usuario@servidor:porta/banco)")
                      .arg(u.section('@', -1)));
}

void nDMConexao::configureSqlite()
{
    QSqlDatabase db = database();
    QVariant h = db.driver()->handle();
    // Qt hands the native handle over inside a QVariant; the type name is checked before the cast
    // because the pointer is read from raw data.
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
        sqlite3* handle = *static_cast<sqlite3* const*>(h.data());
        if (handle) {
            // SQLite selects a function by its number of arguments, so the two forms are
            // registered apart. Deterministic lets it be used in indexes and computed once for
            // constant arguments.
            sqlite3_create_function(handle, "lpad", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteLpad, nullptr, nullptr);
            sqlite3_create_function(handle, "lpad", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqliteLpad, nullptr, nullptr);
            // Extended result codes tell a duplicate key from the other constraint failures.
            sqlite3_extended_result_codes(handle, 1);
        }
    }
    // With the write-ahead log, readers go on while another connection writes. A database in
    // memory has no file to keep such a log.
    if (db.databaseName() != QLatin1String(":memory:"))
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // SQLite does not store this setting in the file: left out, this connection would not enforce
    // the foreign keys.
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
}

// The order matters: kept statements first, then the connection, then its name, because Qt
// requires that no query or handle is left when a connection is removed.
nDMConexao::~nDMConexao()
{
    esquecerComandos(this);
    {
        // The handle is confined to this block, so it is gone before removeDatabase. The false
        // keeps Qt from opening a closed connection just to look at it.
        QSqlDatabase db = QSqlDatabase::database(m_connName, false);
        if (db.isOpen()) {
            // Whatever the depth, the engine has a single transaction, so one rollback undoes it.
            if (m_txDepth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_connName);
}

std::unique_ptr<nDMConexao> nDMConexao::openIndependent() const
{
    // Each connection to ":memory:" gets a database of its own, so a second one would see none of
    // the tables.
    if (PegarTipoCon() == TipoCon::SQLite && database().databaseName() == QLatin1String(":memory:"))
        throw EnError(QStringLiteral("Um banco em memória não admite uma segunda conexão"));
    QString url = m_url;
    // Both connections have to work in the same schema; it is appended when the stored address
    // does not name it.
    if (!m_schema.isEmpty() && !url.contains(QLatin1String("schema=")))
        url += (url.contains('?') ? '&' : '?') + QStringLiteral("schema=") + m_schema;
    auto c = open(url);
    c->m_codigoUsuario = m_codigoUsuario;
    return c;
}

QSqlDatabase nDMConexao::database() const
{
    return QSqlDatabase::database(m_connName, false);
}

// Only the first level reaches the engine; inner ones are counted. The depth rises after the
// engine accepted, so a failed start leaves it at zero and there is nothing to roll back.
void nDMConexao::StartTransaction()
{
    if (m_txDepth == 0) {
        m_rollbackOnly = false;
        QSqlDatabase db = database();
        if (!db.transaction())
            throw dbError(PegarTipoCon(), db.lastError(), QStringLiteral("Não foi possível iniciar a transação: "));
    }
    ++m_txDepth;
}

void nDMConexao::StartTransactionTravada(const QString& tabela)
{
    const QString t = tabela.trimmed().toUpper();
    if (PegarTipoCon() == TipoCon::SQLite) {
        if (m_txDepth == 0) {
            // The write lock is taken at the start: the rows read afterwards stay as they are until the end.
            exec(QStringLiteral("BEGIN IMMEDIATE"));
            m_rollbackOnly = false;
            m_escritaTravada = true;
            ++m_txDepth;
            return;
        }
        StartTransaction();
        if (m_escritaTravada)
            return;
        // Inside an open transaction a write statement takes the lock (it deletes nothing).
        exec(QStringLiteral("delete from %1 where 1 = 0").arg(t));
        m_escritaTravada = true;
        return;
    }
    // The level is counted even when the lock is already held, so that each start still pairs with
    // one Commit or RollBack.
    StartTransaction();
    if (m_travadas.contains(t))
        return;   // held since it was taken in this transaction
    // One key per table: FNV-1a of the name, in the server's signed 64-bit range.
    quint64 h = 14695981039346656037ULL;
    // The hash depends only on the bytes of the upper-case name, so every process reaches the same
    // key for a table.
    for (const char c : t.toUtf8()) {
        h ^= quint8(c);
        h *= 1099511628211ULL;
    }
    try {
        // Waits until no other session holds the key; the server frees it when the transaction
        // ends. The shift drops the lowest bit, so the 64-bit hash fits a signed number and is not
        // negative.
        exec(QStringLiteral("select pg_advisory_xact_lock(%1)").arg(qint64(h >> 1)));
        m_travadas.insert(t);
    } catch (...) {
        // Takes back the level opened above: the caller receives an exception and has no
        // transaction to close.
        RollBack();
        throw;
    }
}

// Closes one level, and only the outermost confirms in the engine. If an inner level was rolled
// back, the outermost undoes everything and throws, so half of the work is not saved as if it were
// whole.
void nDMConexao::Commit()
{
    if (m_txDepth == 0)
        throw EnDatabaseError(QStringLiteral("Nenhuma transação ativa para confirmar"));
    if (--m_txDepth > 0)
        return;
    fimTransacao();
    QSqlDatabase db = database();
    if (m_rollbackOnly) {
        db.rollback();
        throw EnDatabaseError(QStringLiteral("A transação foi cancelada por um erro anterior"));
    }
    if (!db.commit()) {
        // The error is read before the rollback, which could replace it in the driver.
        EnDatabaseError e = dbError(PegarTipoCon(), db.lastError(), QStringLiteral("Não foi possível confirmar a transação: "));
        db.rollback();
        throw e;
    }
}

// Does nothing without a transaction, so cleanup code may call it freely. An inner level cannot be
// undone alone and only leaves a mark: at depth 2, RollBack lowers it to 1, and the later Commit
// finds the mark, rolls back and throws.
void nDMConexao::RollBack()
{
    if (m_txDepth == 0)
        return;
    if (--m_txDepth > 0) {
        m_rollbackOnly = true;
        return;
    }
    fimTransacao();
    database().rollback();
    m_rollbackOnly = false;
}

// The engine frees its locks with the transaction; were they still remembered here, the next
// transaction would skip taking them.
void nDMConexao::fimTransacao()
{
    m_travadas.clear();
    m_escritaTravada = false;
}

// Runs text without parameters straight on the driver, past both the statement cache and the
// observer, and returns the rows affected. As in nQuery::exec, DDL empties the cache first.
int nDMConexao::exec(const QString& sql)
{
    if (ehDdl(sql))
        esquecerComandos(this);
    QSqlQuery q(database());
    if (!q.exec(m_dialect.translate(sql)))
        throw dbError(PegarTipoCon(), q.lastError(), QStringLiteral("Erro ao executar comando SQL: "), sql);
    return q.numRowsAffected();
}

// The time comes from the engine, so clients of one PostgreSQL server share a clock; open set that
// session to the client's zone.
QDateTime nDMConexao::dataHoraServidor()
{
    nQuery q(*this, QStringLiteral("select ") + m_dialect.currentTimestamp() + QStringLiteral(" AGORA"));
    q.exec();
    q.next();
    return q.asDateTime(QStringLiteral("AGORA"));
}

// Compares in upper case, because the engines differ in how they store names. The count yields one
// row even when nothing matches, so the result of next() is not tested.
bool nDMConexao::tableExists(const QString& table)
{
    if (PegarTipoCon() == TipoCon::SQLite) {
        nQuery q(*this, QStringLiteral("select count(*) N from sqlite_master where type='table' and upper(name)=:n"));
        q.bind("n", table.toUpper()).exec().next();
        return q.asInt("N") > 0;
    }
    nQuery q(*this, QStringLiteral("select count(*) N from information_schema.tables where table_schema = current_schema() and upper(table_name)=:n"));
    q.bind("n", table.toUpper()).exec().next();
    return q.asInt("N") > 0;
}

QSet<QString> nDMConexao::indexNames()
{
    nQuery q(*this, PegarTipoCon() == TipoCon::SQLite
                        ? QStringLiteral("select name N from sqlite_master where type='index'")
                        : QStringLiteral("select indexname N from pg_indexes where schemaname = current_schema()"));
    q.exec();
    // Upper case, so callers look names up the same way on both engines.
    QSet<QString> r;
    while (q.next())
        r.insert(q.asString("N").toUpper());
    return r;
}

// ---------------------------------------------------------------- nTransaction

nTransaction::nTransaction(nDMConexao& con) : m_con(con)
{
    // If this throws, the object was never built and its destructor does not run, which fits: no
    // level was opened.
    m_con.StartTransaction();
}

// Leaving the scope without commit, by an exception or an early return, undoes this level.
nTransaction::~nTransaction()
{
    if (!m_done)
        m_con.RollBack();
}

nTransaction::nTransaction(nDMConexao& con, const QString& tabelaTravada) : m_con(con)
{
    m_con.StartTransactionTravada(tabelaTravada);
}

void nTransaction::commit()
{
    // Marked before the call: Commit lowers the depth even when it throws, and a RollBack from the
    // destructor would then hit an outer level.
    m_done = true;
    m_con.Commit();
}

// ---------------------------------------------------------------- nSavepoint

nSavepoint::nSavepoint(nDMConexao& con) : m_con(con)
{
    // A savepoint lives inside a transaction; with none open, one is started and ended together
    // with it.
    if (!m_con.InTransaction()) {
        m_con.StartTransaction();
        m_ownsTransaction = true;
    }
    // What the connection remembers at this point is copied, so that rollback can restore its own
    // records along with the data.
    m_depth = m_con.m_txDepth;
    m_rollbackOnly = m_con.m_rollbackOnly;
    m_travadas = m_con.m_travadas;
    // The sequence gives nested savepoints different names.
    m_name = QStringLiteral("nsp_%1").arg(++m_con.m_savepointSeq);
    m_con.exec(QStringLiteral("SAVEPOINT ") + m_name);
}

nSavepoint::~nSavepoint()
{
    if (m_done)
        return;
    // An exception leaving a destructor would end the program.
    try {
        rollback();
    } catch (...) {
        // The connection itself failed: the transaction is lost and its owner rolls it back.
    }
}

// Keeps the work as part of the surrounding transaction, which can still undo it; it is saved at
// once only when the transaction was started here.
void nSavepoint::release()
{
    if (m_done)
        return;
    // A depth below the one recorded means that the surrounding transaction has ended, and the
    // savepoint with it.
    if (m_con.m_txDepth < m_depth) {
        m_done = true;
        throw EnDatabaseError(QStringLiteral("A transação foi encerrada antes do ponto de salvamento"));
    }
    m_done = true;
    m_con.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    if (m_ownsTransaction)
        m_con.Commit();
}

void nSavepoint::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (m_con.m_txDepth < m_depth)
        return;   // the transaction itself was ended meanwhile
    // Nested transactions opened and abandoned inside the savepoint are undone with it.
    m_con.m_txDepth = m_depth;
    // An inner RollBack since the savepoint may have marked the transaction as lost. Its work is
    // undone here, so the earlier mark returns and the outer level can still commit.
    m_con.m_rollbackOnly = m_rollbackOnly;
    m_con.m_travadas = m_travadas;   // a lock taken since the savepoint goes with it
    try {
        // Rolling back to a savepoint leaves it in place, hence the release after it. In
        // PostgreSQL this also makes the transaction usable again after a failed statement.
        m_con.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
        m_con.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_name);
    } catch (...) {
        // A transaction started here has no other owner to end it.
        if (m_ownsTransaction)
            m_con.RollBack();
        throw;
    }
    if (m_ownsTransaction)
        m_con.RollBack();
}
