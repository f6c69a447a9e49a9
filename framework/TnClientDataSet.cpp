/*
 * Keeps rows in memory and lets a cursor walk, edit, filter, sort, search and write them back with
 * SQL. Rows and the change log live in a Store that clones share, while each dataset has its own
 * view: the accepted rows in display order, rebuilt when the store's version moves on. An edit
 * goes through a buffer: Edit or Insert fills it, Post moves it into the store and ApplyUpdates
 * turns the log into statements. Large selects may be read in pages that continue from the last
 * row's order values. Details follow their master through syncFromMaster after scrolls and
 * changes.
 */
#include "TnClientDataSet.h"

#include <exception>
#include <optional>
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>
#include <limits>
#include <optional>

// ---------------------------------------------------------------- rows

struct TnClientDataSet::Row {
    // Status decides the statement ApplyUpdates sends. A row that is Inserted keeps that status
    // through later edits, because the database does not hold it yet and one insert with the final
    // values is enough. Modified is reached from Unmodified, and a successful apply or
    // MergeChangeLog brings the row back to Unmodified.
    enum Status { Unmodified, Inserted, Modified };
    QVariantList v;
    QVariantList orig;   // as loaded or last applied (empty for rows inserted since)
    Status status = Unmodified;
    // Taken from nextId, which starts at 1, so -1 can stand for no row. The cursor, the bookmarks
    // and the row being edited are remembered by this id, which survives sorting and moves. An id
    // has a meaning inside one store: a store read again counts from 1 once more.
    long long id = 0;
    long long seq = 0;   // order of the last change, for ApplyUpdates
    long long ordem = 0; // grows with the position in the store (gaps are left for rows put between)
};

// How the rows of a dataset read in pages go on: the select, its order and the last row read.
struct TnClientDataSet::Paginas {
    QString sql;               // the select without its order, as the derived table t_p
    QVariantMap params;
    QStringList colunas;       // columns of the order, the key last
    bool desc = false;
    QString ordem;             // the view's order the pages follow (ordemDaVista)
    std::vector<bool> semNulos;   // per column: declared NOT NULL
    bool nulosMaiores = false; // the engine orders nulls above every value (PostgreSQL)
    QVariantList ultima;       // the order columns' values of the last row read
    QVariantList primeira;     // and of the first
    bool inicio = true;        // the rows read start with the select's first
    QSet<QString> alteradas;   // keys of rows posted here: a later page does not bring them again
    // Rows asked for per page. A page that brings fewer rows than it asked for is how the end, or
    // the start when walking back, is recognised.
    int pacote = 0;
    bool fim = false;          // every row read
};

namespace {
bool isNullV(const QVariant& v);
int compareValues(const QVariant& a, const QVariant& b, nColType t, bool caseInsensitive);
bool valuesEqual(const QVariant& a, const QVariant& b, nColType t);
// Appends to `out` bytes that are the same for two values exactly when valuesEqual holds for them.
void appendChave(QByteArray& out, const QVariant& v, nColType t);
} // namespace

// Held through a shared pointer, so a clone and its source work on the same rows, log and indexes.
// Reading the select again builds a new Store instead of emptying this one, and a clone goes on
// with the one it holds.
struct TnClientDataSet::Store {
    std::vector<std::unique_ptr<Row>> rows;   // load order
    std::shared_ptr<Paginas> paginas;         // rows read in pages (null: read whole)
    struct Deleted {
        std::unique_ptr<Row> row;
        // Index the row had in `rows` when it was taken out. Later deletions shift the positions,
        // so a row goes back to its place when deletions are undone from the newest to the oldest,
        // as CancelUpdates does.
        size_t position;
        long long seq;
    };
    std::vector<Deleted> deleted;
    long long nextId = 1;
    long long nextSeq = 1;
    // Compared with m_viewVersion by a dataset and with indicesVersao by the indexes. It is how a
    // clone learns that another dataset changed the shared rows. A new store starts at 1 again, so
    // code that swaps the store must also set m_viewDirty, or an old view with the same number
    // would pass as current.
    unsigned long long version = 1;

    // Kept in step with `rows` by inserir/retirar/alterarValores (reconstruir after bulk changes).
    QHash<long long, Row*> porId;
    QSet<Row*> alterados;   // rows whose status is not Unmodified

    // Rows grouped by the values of some columns, for the duplicate and largest-value look-ups. Valid
    // while indicesVersao equals version: the edits of one row keep them in step, anything else drops them.
    struct Grupo {
        std::vector<Row*> rows;
        QHash<int, QVariant> maiores;   // largest non-null value of a column among the rows (null: none)
    };
    struct Indice {
        std::vector<int> cols;
        std::vector<nColType> tipos;
        std::vector<std::pair<int, nColType>> alvos;   // columns whose largest value is kept per group
        QHash<QByteArray, Grupo> grupos;
    };
    std::vector<std::unique_ptr<Indice>> indices;
    unsigned long long indicesVersao = 0;

    // The gap of 2^20 lets about twenty rows go one after the other into the same place before new
    // numbers are needed. Each insertion halves the gap left: 1048576, 524288 and so on down to 1,
    // where no whole number fits between the neighbours and inserir calls renumerar.
    static constexpr long long kPasso = 1LL << 20;

    // Statements of ApplyUpdates by shape (see applyRow).
    struct Comando {
        struct Ligacao {
            QString parametro;
            int coluna;
            bool original;   // the row's value as loaded (keys of updates and deletes)
        };
        QString sql;
        std::vector<Ligacao> binds;
    };
    QHash<QByteArray, Comando> comandos;

    Row* byId(long long id) const { return porId.value(id, nullptr); }
    // Linear walk, since positions are not stored in the rows. A row that is not in the store
    // gives rows.size(), so a caller that goes on to index with the result must compare it first,
    // as Post does when it undoes an insert.
    size_t positionOf(const Row* row) const
    {
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].get() == row)
                return i;
        return rows.size();
    }

    // To be called after a change of status. ChangeCount and ApplyUpdates look at `alterados` and
    // not at the rows, so a status changed without this call would leave a change that is not
    // sent, or one that is counted without reason.
    void marcar(Row* r)
    {
        if (r->status == Row::Unmodified)
            alterados.remove(r);
        else
            alterados.insert(r);
    }

    // ---- indexes
    static bool chaveDe(const Indice& ix, const QVariantList& v, QByteArray* out)
    {
        out->clear();
        try {
            for (size_t i = 0; i < ix.cols.size(); ++i)
                appendChave(*out, v.value(ix.cols[i]), ix.tipos[i]);
        } catch (const EnError&) {
            // Building the key converts the value to its column's type, and the conversion may
            // throw. The false is not an error for the user: the indexes are given up and the
            // callers compare row by row.
            return false;
        }
        return true;
    }
    static void subir(Grupo& g, const std::pair<int, nColType>& alvo, const QVariant& valor)
    {
        // A group's largest value has three states: no entry means not counted yet, a null entry
        // means counted and no row has a value, anything else is the value. A missing entry stays
        // missing here, because the new value alone says nothing about the other rows of the
        // group.
        auto m = g.maiores.find(alvo.first);
        if (m != g.maiores.end() && !isNullV(valor) && (isNullV(*m) || compareValues(valor, *m, alvo.second, false) > 0))
            *m = valor;
    }
    static void descer(Grupo& g, const std::pair<int, nColType>& alvo, const QVariant& valor)
    {
        // With values 3, 9, 9 the loss of one 9 also drops the entry, although another 9 remains:
        // the group does not know how many rows hold its largest value. The loss of the 3 leaves
        // the 9 in place. MaiorValor counts again when it finds no entry.
        auto m = g.maiores.find(alvo.first);
        if (m != g.maiores.end() && !isNullV(valor) && (isNullV(*m) || compareValues(valor, *m, alvo.second, false) >= 0))
            g.maiores.erase(m);   // the largest left: counted again when asked
    }
    // False when a value cannot be keyed: the indexes are dropped.
    bool indexar(Row* r)
    {
        // Uses the row's present values, so the row must be filled before it is indexed. A false
        // may come after some indexes already took the row in, which is why the caller then drops
        // the whole set and does not go on with part of it.
        QByteArray k;
        for (auto& ix : indices) {
            if (!chaveDe(*ix, r->v, &k))
                return false;
            Grupo& g = ix->grupos[k];
            g.rows.push_back(r);
            for (const auto& a : ix->alvos)
                subir(g, a, r->v.value(a.first));
        }
        return true;
    }
    bool desindexar(Row* r)
    {
        // Must run while r->v still holds the values the row was indexed with, because the group
        // is found from them. False also covers a row missing from its group: the index no longer
        // matches the rows and the caller discards it.
        QByteArray k;
        for (auto& ix : indices) {
            if (!chaveDe(*ix, r->v, &k))
                return false;
            auto g = ix->grupos.find(k);
            if (g == ix->grupos.end())
                return false;
            auto& rs = g->rows;
            // The order inside a group carries no meaning, so the last pointer takes the place of
            // the one removed and nothing has to be shifted. Locate compares view positions for
            // this reason, instead of taking the group's first row.
            auto it = std::find(rs.begin(), rs.end(), r);
            if (it == rs.end())
                return false;
            *it = rs.back();
            rs.pop_back();
            // An empty group is erased, so that a key without rows is simply not found and
            // procurar answers with a null group.
            if (rs.empty()) {
                ix->grupos.erase(g);
                continue;
            }
            for (const auto& a : ix->alvos)
                descer(*g, a, r->v.value(a.first));
        }
        return true;
    }
    void descartarIndices()
    {
        indices.clear();
    }
    // The index over `cols` (built on first use); null when a row's value cannot be keyed.
    Indice* indice(const std::vector<int>& cols, const std::vector<nColType>& tipos)
    {
        // The indexes were built for another version of the rows, so they are discarded and built
        // again on demand. Edits that keep them in step move indicesVersao along with version in
        // bumpVersion. At the start the two are 0 and 1, which makes the first call pass through
        // here too.
        if (indicesVersao != version) {
            indices.clear();
            indicesVersao = version;
        }
        for (auto& ix : indices)
            if (ix->cols == cols)
                return ix.get();
        auto ix = std::make_unique<Indice>();
        ix->cols = cols;
        ix->tipos = tipos;
        QByteArray k;
        // One walk over the store builds the groups; after that a look-up costs one hash access.
        // The largest values are not counted here, since `alvos` is still empty: MaiorValor adds
        // its column when it is asked.
        for (const auto& r : rows) {
            if (!chaveDe(*ix, r->v, &k))
                return nullptr;
            ix->grupos[k].rows.push_back(r.get());
        }
        indices.push_back(std::move(ix));
        return indices.back().get();
    }

    // The group of rows whose `cols` hold `vals` (the i-th value for the i-th column): *grupo null when no
    // row holds them. False when the values cannot be keyed: the caller walks the rows instead.
    bool procurar(const std::vector<int>& cols, const std::vector<nColType>& tipos, const QVariantList& vals,
                  int campos, Indice** ix, Grupo** grupo)
    {
        *ix = indice(cols, tipos);
        if (!*ix)
            return false;
        // chaveDe reads the values by column number, as in a row, while `vals` follows the order
        // of `cols`. A sparse list with the width of a row bridges the two: cols {4, 1} with vals
        // {"A", 7} puts "A" at 4 and 7 at 1.
        QVariantList porColuna(campos);
        for (size_t i = 0; i < cols.size(); ++i)
            porColuna[cols[i]] = vals.value(int(i));
        QByteArray k;
        if (!chaveDe(**ix, porColuna, &k))
            return false;
        auto g = (*ix)->grupos.find(k);
        *grupo = g == (*ix)->grupos.end() ? nullptr : &*g;
        return true;
    }

    // ---- rows
    Row* inserir(size_t pos, std::unique_ptr<Row> r)
    {
        // The store takes ownership and hands back the raw pointer, which stays valid when the
        // vector grows because the rows themselves are on the heap. Neighbours' order numbers are
        // read before the insertion shifts them. The caller still has to call bumpVersion, as the
        // version is not touched here.
        Row* raw = r.get();
        pos = std::min(pos, rows.size());
        const bool temAntes = pos > 0, temDepois = pos < rows.size();
        const long long antes = temAntes ? rows[pos - 1]->ordem : 0;
        const long long depois = temDepois ? rows[pos]->ordem : 0;
        rows.insert(rows.begin() + pos, std::move(r));
        // At the end the row gets the last number plus a step, at the front the first number minus
        // a step, which may go below zero. Between 100 and 200 it gets 150. Between 100 and 101
        // nothing fits, so the whole store, the new row included, is numbered again.
        if (!temDepois)
            raw->ordem = antes + kPasso;
        else if (!temAntes)
            raw->ordem = depois - kPasso;
        else if (depois - antes >= 2)
            raw->ordem = antes + (depois - antes) / 2;
        else
            renumerar();
        porId.insert(raw->id, raw);
        marcar(raw);
        if (!indexar(raw))
            descartarIndices();
        return raw;
    }
    std::unique_ptr<Row> retirar(size_t pos)
    {
        // Ownership passes to the caller, who keeps the row in the deleted list, puts it back or
        // lets it go. The maps are cleaned while the row is still alive, and its values are still
        // those the indexes know.
        std::unique_ptr<Row> r = std::move(rows[pos]);
        rows.erase(rows.begin() + pos);
        porId.remove(r->id);
        alterados.remove(r.get());
        if (!desindexar(r.get()))
            descartarIndices();
        return r;
    }
    // New values of a row, its groups and largest values kept in step.
    void alterarValores(Row* r, const QVariantList& novos)
    {
        // Old and new key are both computed from values, so r->v may change only after the loop.
        // Replacing r->v directly would leave the row in the group of its old values, and later
        // duplicate checks would answer from it.
        QByteArray velha, nova;
        for (auto& ix : indices) {
            if (!chaveDe(*ix, r->v, &velha) || !chaveDe(*ix, novos, &nova)) {
                descartarIndices();
                break;
            }
            // The row stays in its group and just the largest values may move. A new value above
            // the largest replaces it. Otherwise the old value is treated as leaving: with a
            // largest of 9 held by this row, a change from 9 to 5 drops the entry, while a change
            // from 4 to 5 leaves the 9.
            if (velha == nova) {
                Grupo& g = ix->grupos[velha];
                for (const auto& a : ix->alvos) {
                    const QVariant& antes = r->v.value(a.first);
                    const QVariant& depois = novos.value(a.first);
                    if (valuesEqual(antes, depois, a.second))
                        continue;
                    auto m = g.maiores.find(a.first);
                    if (m == g.maiores.end())
                        continue;
                    if (!isNullV(depois) && (isNullV(*m) || compareValues(depois, *m, a.second, false) > 0))
                        *m = depois;
                    else
                        descer(g, a, antes);
                }
                continue;
            }
            // The row changes group: it leaves the old one, which is erased when it becomes empty,
            // and enters the new one. The new group is looked up after that erase, since a change
            // to the hash may invalidate references into it.
            auto g = ix->grupos.find(velha);
            bool achou = false;
            if (g != ix->grupos.end()) {
                auto& rs = g->rows;
                auto it = std::find(rs.begin(), rs.end(), r);
                if (it != rs.end()) {
                    achou = true;
                    *it = rs.back();
                    rs.pop_back();
                    if (rs.empty())
                        ix->grupos.erase(g);
                    else
                        for (const auto& a : ix->alvos)
                            descer(*g, a, r->v.value(a.first));
                }
            }
            // The row was not where its old values say it should be, so the indexes cannot be
            // relied on. The loop must stop after the drop, because the vector it walks has just
            // been emptied.
            if (!achou) {
                descartarIndices();
                break;
            }
            Grupo& ng = ix->grupos[nova];
            ng.rows.push_back(r);
            for (const auto& a : ix->alvos)
                subir(ng, a, novos.value(a.first));
        }
        r->v = novos;
    }
    void renumerar()
    {
        // The relative order does not change, so a view sorted with the old numbers as its
        // tie-break remains sorted with the new ones.
        long long o = 0;
        for (auto& r : rows)
            r->ordem = (o += kPasso);
    }
    // After changes to `rows` made directly: the maps and orders again, the indexes dropped.
    void reconstruir()
    {
        // Rebuilt from the rows alone, so the caller may add, remove and reorder them freely
        // before this call. The version is not moved here: EmptyDataSet and CancelUpdates call
        // bumpVersion afterwards.
        porId.clear();
        alterados.clear();
        for (auto& r : rows) {
            porId.insert(r->id, r.get());
            if (r->status != Row::Unmodified)
                alterados.insert(r.get());
        }
        renumerar();
        descartarIndices();
    }
};

namespace {

bool isNullV(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// -1, 0, 1; nulls first.
int compareValues(const QVariant& a, const QVariant& b, nColType t, bool caseInsensitive)
{
    // Two nulls compare as equal and one null is lower than a value. This is the in-memory order
    // on either engine; the SQL order of the pages follows the engine's own placement of nulls
    // instead.
    const bool na = isNullV(a), nb = isNullV(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    switch (t) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt: {
        long long x = a.toLongLong(), y = b.toLongLong();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case nColType::Numeric: {
        // Both sides are turned into decimals, so 1.5 and 1.50 compare as equal and no binary
        // rounding gets in. The conversion may throw on a value that is not a number, which is the
        // exception chaveDe catches.
        auto c = nDecimal::fromVariant(a) <=> nDecimal::fromVariant(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case nColType::Date: {
        QDate x = nToDate(a), y = nToDate(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case nColType::Timestamp: {
        QDateTime x = nToDateTime(a), y = nToDateTime(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case nColType::Blob: {
        QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    default: {
        // caseInsensitive has an effect in this branch alone. Sorting and the filter ask for it,
        // so "ana" and "ANA" tie there, while equality checks of keys and changed fields use the
        // exact text.
        int c = QString::compare(a.toString(), b.toString(), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
}

bool valuesEqual(const QVariant& a, const QVariant& b, nColType t)
{
    const bool na = isNullV(a), nb = isNullV(b);
    if (na || nb)
        return na == nb;
    return compareValues(a, b, t, false) == 0;
}

void appendChave(QByteArray& out, const QVariant& v, nColType t)
{
    // The raw bytes serve as a hash key inside this process and are not stored, so byte order does
    // not matter. A tag goes before the content of each value, so a null, written as a single zero
    // byte, cannot be taken for the start of a value.
    auto bytes = [&out](const auto& x) { out.append(reinterpret_cast<const char*>(&x), sizeof x); };
    if (isNullV(v)) {
        out.append('\0');
        return;
    }
    switch (t) {
    case nColType::SmallInt:
    case nColType::Integer:
    case nColType::BigInt:
        out.append('i');
        bytes(v.toLongLong());
        return;
    case nColType::Numeric: {
        const nDecimal d = nDecimal::fromVariant(v);
        nDecimal::Int u = d.units();
        int scale = d.scale();
        // Trailing zeros of the fraction are taken off so that equal numbers give equal bytes:
        // 1.50 is units 150 with scale 2 and becomes 15 with scale 1, just like 1.5. Zero with
        // scale 2 ends as 0 with scale 0. Digits left of the point are not touched, as the loop
        // ends at scale 0.
        while (scale > 0 && u % 10 == 0) {
            u /= 10;
            --scale;
        }
        out.append('n');
        bytes(u);
        bytes(scale);
        return;
    }
    case nColType::Date: {
        const QDate d = nToDate(v);
        out.append('d');
        // An invalid date gets one fixed number, so two invalid dates share a key and do not share
        // it with a real date.
        bytes(qint64(d.isValid() ? d.toJulianDay() : std::numeric_limits<qint64>::min()));
        return;
    }
    case nColType::Timestamp: {
        const QDateTime d = nToDateTime(v);
        out.append('t');
        bytes(qint64(d.isValid() ? d.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min()));
        return;
    }
    case nColType::Blob: {
        const QByteArray b = v.toByteArray();
        out.append('b');
        bytes(qint64(b.size()));
        out.append(b);
        return;
    }
    default: {
        const QString s = v.toString();
        out.append('s');
        // The length goes first so that neighbouring columns cannot run into each other. Without
        // it the pairs "ab", "c" and "a", "bc" would give nearly the same run of characters.
        bytes(qint64(s.size()));
        out.append(reinterpret_cast<const char*>(s.constData()), qsizetype(s.size() * sizeof(QChar)));
        return;
    }
    }
}

// Field names separated by ";" or "," (called on every view rebuild and key check: no expression).
QStringList splitFields(const QString& fields)
{
    QStringList out;
    // The loop goes one step past the end so that the last name is closed like the others. Blank
    // names are skipped and the rest comes out trimmed and in upper case, the form m_fieldIndex
    // uses: " a; b,,c" gives A, B, C.
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= fields.size(); ++i) {
        if (i < fields.size() && fields[i] != QLatin1Char(';') && fields[i] != QLatin1Char(','))
            continue;
        const QStringView f = QStringView(fields).mid(inicio, i - inicio).trimmed();
        if (!f.isEmpty())
            out << f.toString().toUpper();
        inicio = i + 1;
    }
    return out;
}

// Top-level keyword positions of a select (outside parentheses and quotes).
int findTopLevel(const QString& sql, const QString& keyword, int from = 0)
{
    // Walks the text once with a parenthesis depth and a quote flag. The order of a subselect or
    // the word where inside a literal is therefore passed over. A doubled quote closes and opens
    // the literal again, which leaves the flag right. The result is a position in `sql`, or -1.
    int depth = 0;
    bool quote = false;
    const int n = int(sql.size()), k = int(keyword.size());
    for (int i = from; i < n; ++i) {
        const QChar c = sql[i];
        if (quote) {
            if (c == '\'')
                quote = false;
            continue;
        }
        if (c == '\'') {
            quote = true;
            continue;
        }
        if (c == '(') {
            ++depth;
            continue;
        }
        if (c == ')') {
            --depth;
            continue;
        }
        if (depth == 0 && i + k <= n && sql.mid(i, k).compare(keyword, Qt::CaseInsensitive) == 0) {
            // The keyword must stand alone: the neighbours may be neither letters, digits nor
            // underscores, so ORDER_ID and REORDER do not count as order.
            const bool startOk = i == 0 || !(sql[i - 1].isLetterOrNumber() || sql[i - 1] == '_');
            const bool endOk = i + k == n || !(sql[i + k].isLetterOrNumber() || sql[i + k] == '_');
            if (startOk && endOk)
                return i;
        }
    }
    return -1;
}

// Adds a condition to a select's where clause (or creates one) before GROUP BY / HAVING / ORDER BY.
QString injectCondition(const QString& sql, const QString& cond)
{
    // A blank condition returns the text as it came, so that no empty pair of parentheses ends up
    // in the where clause.
    if (cond.trimmed().isEmpty())
        return sql;
    // A where added to the end of a union would belong to its last select alone. The union becomes
    // a derived table and the condition acts on its result, so it must name result columns and not
    // tables inside the union.
    if (findTopLevel(sql, QStringLiteral("union")) >= 0)
        return QStringLiteral("select * from (%1) t_u where %2").arg(sql, cond);
    const int w = findTopLevel(sql, QStringLiteral("where"));
    // The where clause ends at the earliest of group, having and order found after it, or at the
    // end of the text. The search starts at the where when there is one.
    int end = int(sql.size());
    for (const char* kw : {"group", "having", "order"}) {
        int p = findTopLevel(sql, QString::fromLatin1(kw), w < 0 ? 0 : w);
        if (p >= 0 && p < end)
            end = p;
    }
    if (w < 0)
        return sql.left(end).trimmed() + QStringLiteral(" where ") + cond + QStringLiteral(" ") + sql.mid(end);
    // The old condition gets its own parentheses, because `and` binds tighter than `or`. "a = 1 or
    // b = 2" with "x = 3" must become "(a = 1 or b = 2) and (x = 3)"; without them rows with a = 1
    // would pass whatever x holds. The 5 is the length of "where".
    const QString existing = sql.mid(w + 5, end - w - 5).trimmed();
    return sql.left(w) + QStringLiteral("where (") + existing + QStringLiteral(") and (") + cond + QStringLiteral(") ") +
           sql.mid(end);
}

nColType typeFromMeta(int id)
{
    // Fallback for columns neither the fields nor the schema know. Floating point becomes Numeric,
    // so it compares as a decimal from here on, and a type not listed is handled as text.
    switch (id) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt:
        return nColType::Integer;
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::ULongLong:
        return nColType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return nColType::Numeric;
    case QMetaType::QDate:
        return nColType::Date;
    case QMetaType::QDateTime:
        return nColType::Timestamp;
    case QMetaType::QByteArray:
        return nColType::Blob;
    default:
        return nColType::Varchar;
    }
}

} // namespace

// ---------------------------------------------------------------- filter expressions

struct TnClientDataSet::ParsedFilter {
    // Tree of a parsed filter. And and Or use both children, Not uses `a`, and the other kinds are
    // leaves that read column `col` of the row. The column number and type are resolved while
    // parsing, so eval looks up no names.
    struct Node {
        enum Kind { And, Or, Not, Cmp, IsNull, IsNotNull, Like } kind;
        std::unique_ptr<Node> a, b;
        int col = -1;
        nColType type = nColType::Varchar;
        QString op;
        QVariant lit;
        QRegularExpression like;
    };
    std::unique_ptr<Node> root;

    bool eval(const Node* n, const Row* r) const
    {
        switch (n->kind) {
        case Node::And:
            return eval(n->a.get(), r) && eval(n->b.get(), r);
        case Node::Or:
            return eval(n->a.get(), r) || eval(n->b.get(), r);
        case Node::Not:
            return !eval(n->a.get(), r);
        case Node::IsNull:
            // An empty text counts as null here, and the next case is its exact opposite. A row
            // with '' in the field therefore passes "is null" and fails "is not null".
            return isNullV(r->v[n->col]) || (r->v[n->col].typeId() == QMetaType::QString && r->v[n->col].toString().isEmpty());
        case Node::IsNotNull:
            return !(isNullV(r->v[n->col]) || (r->v[n->col].typeId() == QMetaType::QString && r->v[n->col].toString().isEmpty()));
        case Node::Like:
            return !isNullV(r->v[n->col]) && n->like.match(r->v[n->col].toString()).hasMatch();
        case Node::Cmp: {
            const QVariant& v = r->v[n->col];
            // With a null on either side the operators answer by themselves: "<>" is true when
            // just one side is null, "=" when both are, and the orderings give false. The result
            // is a plain true or false, not SQL's unknown, so a Not above it turns false into
            // true.
            if (isNullV(v) || isNullV(n->lit))
                return n->op == QLatin1String("<>") ? isNullV(v) != isNullV(n->lit) : (n->op == QLatin1String("=") && isNullV(v) && isNullV(n->lit));
            // Filter comparisons of text ignore case, so NOME = 'ana' also accepts ANA.
            const int c = compareValues(v, n->lit, n->type, true);
            if (n->op == QLatin1String("="))
                return c == 0;
            if (n->op == QLatin1String("<>"))
                return c != 0;
            if (n->op == QLatin1String("<"))
                return c < 0;
            if (n->op == QLatin1String("<="))
                return c <= 0;
            if (n->op == QLatin1String(">"))
                return c > 0;
            return c >= 0;
        }
        }
        return true;
    }
};

namespace {
struct Tok {
    enum K { Ident, Number, String, Op, LParen, RParen, Comma, End } k;
    QString s;
};

std::vector<Tok> tokenize(const QString& text)
{
    // Turns the filter text into tokens for the parser in refreshFilter. Spaces separate and are
    // dropped, keywords come out as plain identifiers, and a character that fits no token raises
    // the invalid filter error with the whole text in it.
    std::vector<Tok> out;
    int i = 0;
    const int n = int(text.size());
    auto fail = [&](const QString& why) { throw EnError(nFormat(vEscSFiltroInvalido, {text, why})); };
    while (i < n) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == '(') {
            out.push_back({Tok::LParen, "("});
            ++i;
        } else if (c == ')') {
            out.push_back({Tok::RParen, ")"});
            ++i;
        } else if (c == ',') {
            out.push_back({Tok::Comma, ","});
            ++i;
        } else if (c == '\'') {
            QString s;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == '\'') {
                    // Two quotes in a row inside a text stand for one: 'D''Agua' gives D'Agua. A
                    // single quote ends the text.
                    if (i + 1 < n && text[i + 1] == '\'') {
                        s += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                s += text[i++];
            }
            if (!closed)
                fail(QStringLiteral("aspas sem fechamento"));
            out.push_back({Tok::String, s});
        } else if (c == '<' || c == '>' || c == '=' || c == '!') {
            QString op(c);
            if (i + 1 < n && (text[i + 1] == '=' || (c == '<' && text[i + 1] == '>')))
                op += text[i + 1];
            i += op.size();
            // "!=" is rewritten as "<>", so the evaluation has one spelling of unequal to know. A
            // lone "!" is refused just below.
            if (op == QLatin1String("!="))
                op = QStringLiteral("<>");
            if (op == QLatin1String("!"))
                fail(QStringLiteral("operador !"));
            out.push_back({Tok::Op, op});
        } else if (c.isDigit() || ((c == '-' || c == '+') && i + 1 < n && text[i + 1].isDigit())) {
            // A sign belongs to the number when a digit follows it directly; "- 5" with a space is
            // refused as an unexpected character. The digits are taken as they come and turned
            // into a value later, by the field they are compared with.
            int j = i + 1;
            while (j < n && (text[j].isDigit() || text[j] == '.'))
                ++j;
            out.push_back({Tok::Number, text.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == '_') {
            int j = i + 1;
            // The dot is accepted inside a name so that TABLE.FIELD arrives as one token; the
            // parser then keeps the part after the last dot.
            while (j < n && (text[j].isLetterOrNumber() || text[j] == '_' || text[j] == '.'))
                ++j;
            out.push_back({Tok::Ident, text.mid(i, j - i)});
            i = j;
        } else {
            fail(QStringLiteral("caractere \"%1\"").arg(c));
        }
    }
    // End marker. The parser reads toks[p] without a bounds check, which holds because it moves
    // past a token after recognising it and the marker is not accepted as one to move past.
    out.push_back({Tok::End, {}});
    return out;
}
} // namespace

// ---------------------------------------------------------------- construction and fields

TnClientDataSet::TnClientDataSet() : m_store(std::make_shared<Store>()) {}

TnClientDataSet::~TnClientDataSet()
{
    // Both directions of the link are raw pointers, so each is undone here: the master forgets
    // this dataset and the details forget their master. Otherwise the next scroll of one would
    // reach a destroyed object.
    if (m_master)
        m_master->RemoveInfoDetalhe(this);
    for (auto& d : m_details)
        d.detail->m_master = nullptr;
}

QString TnClientDataSet::UpdateTableName() const
{
    // An explicit table wins. Otherwise the first name after "from" in the command is used, in
    // upper case. An empty result means that no name was found there.
    if (!m_updateTable.isEmpty())
        return m_updateTable;
    static const QRegularExpression re(QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(CommandText);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

QString TnClientDataSet::tableAlias() const
{
    static const QRegularExpression re(
        QStringLiteral("\\bfrom\\s+([A-Za-z_][A-Za-z0-9_]*)(?:\\s+(?:as\\s+)?([A-Za-z_][A-Za-z0-9_]*))?"),
        QRegularExpression::CaseInsensitiveOption);
    auto m = re.match(CommandText);
    if (!m.hasMatch())
        return {};
    const QString alias = m.captured(2);
    // The word after the table name is an alias unless it opens the next clause. In "from PEDIDO
    // where" the pattern captures "where", which this list rejects, while "from PEDIDO p" gives p.
    static const QStringList keywords = {"WHERE", "ORDER", "GROUP", "JOIN", "LEFT", "RIGHT", "INNER", "HAVING", "UNION", "FULL", "CROSS"};
    if (alias.isEmpty() || keywords.contains(alias.toUpper()))
        return {};
    return alias;
}

void TnClientDataSet::setKeyFields(const QString& fields)
{
    m_keyFields = splitFields(fields);
}

TnField& TnClientDataSet::AddField(const QString& name, nColType type, int size, int scale)
{
    const QString key = name.trimmed().toUpper();
    if (m_fieldIndex.contains(key))
        throw EnError(QStringLiteral("O campo %1 já existe em %2").arg(key, Name));
    // The rows hold their values by field position, so a field added to an open dataset would have
    // no slot in rows already stored.
    if (Active())
        throw EnError(QStringLiteral("Campos não podem ser criados em %1 aberto (%2)").arg(Name, key));
    auto f = std::make_unique<TnField>(this, key, type, size, scale);
    // The index is the position in m_fields and at the same time the slot in a row's value list
    // and in the edit buffer. Code that reorders m_fields has to renew it, as loadRows does.
    f->m_index = int(m_fields.size());
    m_fieldIndex.insert(key, f->m_index);
    m_fields.push_back(std::move(f));
    return *m_fields.back();
}

TnField* TnClientDataSet::FindField(const QString& name) const
{
    auto it = m_fieldIndex.constFind(name.trimmed().toUpper());
    return it == m_fieldIndex.cend() ? nullptr : m_fields[*it].get();
}

TnField& TnClientDataSet::FieldByName(const QString& name) const
{
    TnField* f = FindField(name);
    if (!f)
        throw EnError(nFormat(vEscSCampoInexistente, {name, Name}));
    return *f;
}

void TnClientDataSet::ClearFields()
{
    if (Active())
        throw EnError(QStringLiteral("Campos não podem ser removidos de %1 aberto").arg(Name));
    m_fields.clear();
    m_fieldIndex.clear();
}

// ---------------------------------------------------------------- open / close

void TnClientDataSet::checkActive() const
{
    if (!Active())
        throw EnError(nFormat(vEscSDataSetInativo, {Name}));
}

QVariant TnClientDataSet::dbToValue(const TnField& f, const QVariant& v) const
{
    if (isNullV(v))
        return {};
    switch (f.DataType()) {
    case nColType::Char: {
        // Fixed-width character columns may come padded with spaces. They are cut at the end so
        // that the value equals the one a user types; spaces at the start are kept.
        QString s = v.toString();
        while (s.endsWith(' '))
            s.chop(1);
        return s;
    }
    case nColType::YesNo:
        return v.toString().trimmed();
    case nColType::Blob:
        return v.toByteArray();
    default:
        try {
            // A value the field cannot normalise is kept as the database gave it, so one odd value
            // does not stop the whole dataset from opening.
            return f.normalize(v);
        } catch (const EnError&) {
            return v;
        }
    }
}

void TnClientDataSet::loadRows(nDMConexao& con, const QString& sql, const QVariantMap& params)
{
    nQuery q(con, sql);
    // Params may hold names that the final select does not use, so the ones missing from the
    // statement are passed over.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (q.hasParam(it.key()))
            q.bind(it.key(), it.value());
    q.exec();

    const QSqlRecord rec = q.record();
    const int cols = rec.count();
    std::vector<int> colToField(cols, -1);
    // Fields for columns without one.
    QStringList schemaTables;
    // The update table goes first in the list: when two joined tables have a column of the same
    // name, the type and size come from the table that is written.
    if (!UpdateTableName().isEmpty())
        schemaTables << UpdateTableName();
    static const QRegularExpression tablesRe(QStringLiteral("\\b(?:from|join)\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    for (auto it = tablesRe.globalMatch(sql); it.hasNext();) {
        const QString t = it.next().captured(1).toUpper();
        if (!schemaTables.contains(t))
            schemaTables << t;
    }
    for (int i = 0; i < cols; ++i) {
        const QString name = rec.fieldName(i).toUpper();
        TnField* f = FindField(name);
        // Order of choice for a column: a field that exists already, then the one fieldFactory
        // makes, then a declared column of the tables in the select, and last a type guessed from
        // the result.
        if (!f && fieldFactory)
            f = fieldFactory(*this, name);
        if (!f) {
            for (const QString& t : schemaTables) {
                const nTable* tab = nSchema::instance().table(t);
                const nColumn* c = tab ? tab->column(name) : nullptr;
                if (c) {
                    f = &AddField(name, c->type, c->size, c->scale);
                    // A column found in another table of the join is shown but left out of the
                    // insert and update statements, which write to the update table alone.
                    if (t != UpdateTableName())
                        f->InUpdate = false;
                    break;
                }
            }
        }
        if (!f) {
            const nColType t = typeFromMeta(rec.field(i).metaType().id());
            // Text keeps the length the driver reports, not below 0 since a driver may answer -1.
            // A numeric column the schema does not know gets six decimal places.
            f = &AddField(name, t, t == nColType::Varchar ? std::max(0, rec.field(i).length()) : 0,
                          t == nColType::Numeric ? 6 : 0);
            f->InUpdate = false;
        }
        colToField[i] = f->Index();
    }
    // Field order follows the select; fields the select lacks must be in-memory ones.
    std::vector<std::unique_ptr<TnField>> ordered;
    // A select may return the same name twice. Both columns lead to one field, which must be moved
    // just once, and `used` guards that. While the rows are filled the later column overwrites the
    // earlier one.
    std::vector<bool> used(m_fields.size(), false);
    for (int i = 0; i < cols; ++i) {
        if (used[colToField[i]])
            continue;
        used[colToField[i]] = true;
        ordered.push_back(std::move(m_fields[colToField[i]]));
    }
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (used[i])
            continue;
        if (!m_fields[i]->Calculado)
            throw EnError(QStringLiteral("O campo %1 de %2 não existe no comando SQL").arg(m_fields[i]->FieldName(), Name));
        ordered.push_back(std::move(m_fields[i]));
    }
    m_fields = std::move(ordered);
    m_fieldIndex.clear();
    for (size_t i = 0; i < m_fields.size(); ++i) {
        // Positions and the name index are renewed after the move, since values are stored and
        // read by position.
        m_fields[i]->m_index = int(i);
        m_fieldIndex.insert(m_fields[i]->FieldName(), int(i));
    }
    // The numbers taken before the reordering point to old places, so the columns are mapped again
    // by name before the first row is read.
    for (int i = 0; i < cols; ++i)
        colToField[i] = FindField(rec.fieldName(i))->Index();

    auto store = std::make_shared<Store>();
    while (q.next()) {
        auto r = std::make_unique<Row>();
        r->v.reserve(int(m_fields.size()));
        for (size_t k = 0; k < m_fields.size(); ++k)
            r->v << QVariant();
        for (int i = 0; i < cols; ++i)
            r->v[colToField[i]] = dbToValue(*m_fields[colToField[i]], q.value(i));
        // The loaded values are also the original ones. Updates and deletes find the database row
        // by the key in `orig`, so a changed key value still reaches the right row.
        r->orig = r->v;
        r->id = store->nextId++;
        store->rows.push_back(std::move(r));
    }
    // The rows were added straight to the vector, so the maps and order numbers are made now. The
    // new store replaces the old one after the reading succeeded: an error in the query leaves the
    // old rows in place.
    store->reconstruir();
    m_store = store;
}

void TnClientDataSet::Open(const QString& extraCondition, const QVariantMap& extraParams)
{
    if (Active())
        return;
    emitEvent(BeforeOpen);
    // A dataset that was a clone reads rows of its own from here on, and paging, which a clone
    // does not use, becomes possible again.
    m_clone = false;
    if (CommandText.trimmed().isEmpty()) {
        // Without a command the dataset lives in memory alone. CreateDataSet sends the opened
        // notice and AfterOpen itself, hence the direct return.
        CreateDataSet();
        return;
    }
    if (!m_con)
        throw EnError(QStringLiteral("%1 não tem conexão com o banco de dados").arg(Name));
    if (leDoMestre()) {
        // For a detail read by its master's key the caller's condition is kept apart from the
        // master's. loadMasterRows joins the two afresh for each key, so the conditions do not
        // pile up.
        m_baseCondition = extraCondition;
        m_baseParams = extraParams;
        loadMasterRows();
    } else {
        m_lastOpenCondition = extraCondition;
        m_lastOpenParams = extraParams;
        // Paging is tried first and reads its rows itself. When it does not apply, the select is
        // read whole, with the parameters of this call taking precedence over those in Params.
        if (!lerPrimeiraPagina(PacketRecords)) {
            QVariantMap params = Params;
            for (auto it = extraParams.cbegin(); it != extraParams.cend(); ++it)
                params.insert(it.key(), it.value());
            loadRows(*m_con, injectCondition(CommandText, extraCondition), params);
        }
    }
    m_state = nDataSetState::Browse;
    irParaPrimeiraLida();
    notify(nDataEvent::Opened);
    emitEvent(AfterOpen);
    syncDetails();
    emitEvent(AfterScroll);
}

void TnClientDataSet::CreateDataSet()
{
    if (Active())
        Close();
    if (m_fields.empty())
        throw EnError(QStringLiteral("%1 não tem campos definidos").arg(Name));
    m_store = std::make_shared<Store>();
    m_state = nDataSetState::Browse;
    // The empty store starts at version 1 as a former one did, so the view is marked explicitly.
    // With no rows both ends are reached at once: m_bof and m_eof are true together.
    m_viewDirty = true;
    m_curId = -1;
    m_pos = -1;
    m_bof = m_eof = true;
    notify(nDataEvent::Opened);
    emitEvent(AfterOpen);
    syncDetails();
}

void TnClientDataSet::Close()
{
    if (!Active())
        return;
    emitEvent(BeforeClose);
    // An open edit is thrown away without asking, and so are the changes not yet applied, since
    // the store is replaced below. A caller that wants them must call Post and ApplyUpdates first.
    if (m_state == nDataSetState::Insert || m_state == nDataSetState::Edit) {
        m_buffer.clear();
        m_bufferStart.clear();
    }
    m_state = nDataSetState::Inactive;
    m_store = std::make_shared<Store>();
    // Forgetting the loaded key makes the next syncFromMaster read the detail again instead of
    // taking the empty store for the master's rows.
    m_masterKeyLoaded.reset();
    m_view.clear();
    m_viewDirty = true;
    m_curId = -1;
    m_pos = -1;
    m_bof = m_eof = true;
    notify(nDataEvent::Closed);
    emitEvent(AfterClose);
    syncDetails();
}

void TnClientDataSet::Refresh(const QString& extraCondition, const QVariantMap& extraParams)
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        throw EnError(QStringLiteral("Conclua a edição de %1 antes de atualizar").arg(Name));
    m_lastOpenCondition = extraCondition;
    m_lastOpenParams = extraParams;
    Refresh();
}

void TnClientDataSet::Refresh()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        throw EnError(QStringLiteral("Conclua a edição de %1 antes de atualizar").arg(Name));
    if (CommandText.trimmed().isEmpty() || !m_con)
        return;
    // The key values of the current row are remembered because the reading builds a new store with
    // new ids. That store has an empty log, so changes not yet applied do not outlive a refresh.
    const QVariantList key = m_keyFields.isEmpty() || IsEmpty() ? QVariantList() : values(m_keyFields);
    const int pos = m_pos;
    // As many rows as were read before are asked for again, so a user who has scrolled far does
    // not fall back to one page: with pages of 100 and 350 rows read, 350 are fetched.
    const int lidas = int(m_store->rows.size());
    if (leDoMestre()) {
        loadMasterRows();
    } else if (!lerPrimeiraPagina(PacketRecords > 0 ? std::max(PacketRecords, lidas) : 0)) {
        loadRows(*m_con, injectCondition(CommandText, m_lastOpenCondition), [&] {
            QVariantMap p = Params;
            for (auto it = m_lastOpenParams.cbegin(); it != m_lastOpenParams.cend(); ++it)
                p.insert(it.key(), it.value());
            return p;
        }());
    }
    m_viewDirty = true;
    m_curId = -1;
    ensureView();
    bool found = false;
    if (!key.isEmpty())
        found = Locate(m_keyFields.join(';'), key);
    // When the row is gone or there is no key, the cursor goes to the same position, limited to
    // the view. After position 9 in a view that now has 6 rows, it lands on index 5.
    if (!found)
        setCursor(m_view.empty() ? -1 : std::min(std::max(pos, 0), int(m_view.size()) - 1), false);
    notify(nDataEvent::DataSetChanged);
    emitEvent(AfterRefresh);
    syncDetails();
    emitEvent(AfterScroll);
}

// ---------------------------------------------------------------- reading in pages

QString TnClientDataSet::ordemDaVista(QString* fields, bool* desc) const
{
    QString f = m_indexFields;
    bool d = false;
    // A named index takes precedence over the plain field list. If no index has that name, the
    // field list stays in force.
    if (!m_indexName.isEmpty()) {
        for (const auto& ix : m_indexes)
            if (ix.name.compare(m_indexName, Qt::CaseInsensitive) == 0) {
                f = ix.fields;
                d = ix.descending;
            }
    }
    if (fields)
        *fields = f;
    if (desc)
        *desc = d;
    // Normalised text of the order, for instance "NOME;COD desc". The pages remember it and
    // compare it with the present one, so two spellings of the same order give the same text.
    return splitFields(f).join(';') + (d ? QStringLiteral(" desc") : QString());
}

bool TnClientDataSet::vistaNaOrdemDasPaginas() const
{
    // When true, the rows already stand in the store in display order, as the database sent them:
    // rebuildView skips its sort and a further page goes to the end of the view.
    return m_store->paginas && m_store->paginas->ordem == ordemDaVista();
}

bool TnClientDataSet::TemMaisLinhas() const
{
    // A clone answers false even when the shared store is paged, so reading further is left to the
    // dataset that opened it.
    return Active() && !m_clone && m_store->paginas && !m_store->paginas->fim;
}

bool TnClientDataSet::TemLinhasAnteriores() const
{
    return Active() && !m_clone && m_store->paginas && !m_store->paginas->inicio;
}

// The pages' order as SQL, or its reverse. Each engine places nulls as its indexes do (SQLite below every
// value, PostgreSQL above), so that an index of the order's columns serves it.
QString TnClientDataSet::ordemSql(const Paginas& p, bool inversa) const
{
    QStringList out;
    // All columns, the key included, go in the same direction. The row comparison in
    // condicaoRelativa depends on that, because it has one operator for the whole list of columns.
    for (const QString& c : p.colunas)
        out << c + ((p.desc != inversa) ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    return out.join(',');
}

// Rows beyond `vals` in the pages' order (before them with `antes`), the row holding them too with
// `incluirIgual`. Columns that cannot be null, with every value known, compare as one row.
QString TnClientDataSet::condicaoRelativa(const Paginas& p, const QVariantList& vals, bool antes, bool incluirIgual,
                                          QVariantMap& params) const
{
    QStringList nomes;
    bool linha = true;
    for (int i = 0; i < p.colunas.size(); ++i) {
        // The count of parameters grows with each insertion and goes into the name, so names do
        // not collide: with two parameters present, two columns give pPg2_0 and pPg3_1. Values
        // that turn out null are stored as well but do not appear in the text, and the caller's
        // hasParam check skips them.
        const QString nome = QStringLiteral("pPg%1_%2").arg(params.size()).arg(i);
        nomes << QLatin1Char(':') + nome;
        params.insert(nome, vals[i]);
        linha = linha && p.semNulos[size_t(i)] && !isNullV(vals[i]);
    }
    // Ascending and forwards means greater, ascending and backwards means lower, and a descending
    // order turns both round. The equality of the two flags says all four cases.
    const bool maior = p.desc == antes;   // beyond means a greater value
    const QString op = maior ? QStringLiteral(">") : QStringLiteral("<");
    // Short form, for example (NOME,COD) > (:a,:b), which the database compares column by column
    // from the left. It cannot be used with nulls, as a comparison with null is neither true nor
    // false and the rows would drop out.
    if (linha) {
        const QString o = incluirIgual ? op + QLatin1Char('=') : op;
        if (p.colunas.size() == 1)
            return QStringLiteral("%1 %2 %3").arg(p.colunas.first(), o, nomes.first());
        return QStringLiteral("(%1) %2 (%3)").arg(p.colunas.join(','), o, nomes.join(','));
    }
    // Nulls come beyond every value when they are the greater ones and the walk goes towards greater.
    const bool nulosAlem = p.nulosMaiores == maior;
    // Built from the last column to the first. For NOME, COD after ('B', 7) it starts as COD > 7
    // and becomes (NOME > 'B' or (NOME = 'B' and COD > 7)). The start "1 = 1" lets the row equal
    // in every column through when it is wanted too.
    QString cond = incluirIgual ? QStringLiteral("1 = 1") : QString();
    for (int i = int(p.colunas.size()) - 1; i >= 0; --i) {
        const QString& c = p.colunas[i];
        const bool nulo = isNullV(vals[i]);
        QString alem;
        // From a null, nothing lies beyond if nulls come last in this direction, hence "1 = 0"; if
        // they come first, each row with a value lies beyond. From a value, the rows with null
        // must be added when nulls come last, since a plain comparison would leave them out.
        if (nulo)
            alem = nulosAlem ? QStringLiteral("1 = 0") : QStringLiteral("%1 is not null").arg(c);
        else if (nulosAlem && !p.semNulos[size_t(i)])
            alem = QStringLiteral("(%1 %2 %3 or %1 is null)").arg(c, op, nomes[i]);
        else
            alem = QStringLiteral("%1 %2 %3").arg(c, op, nomes[i]);
        const QString igual = nulo ? QStringLiteral("%1 is null").arg(c) : QStringLiteral("%1 = %2").arg(c, nomes[i]);
        cond = cond.isEmpty() ? alem : QStringLiteral("(%1 or (%2 and %3))").arg(alem, igual, cond);
    }
    return cond;
}

// Reads the first `limite` rows of the select in the view's order into a new store. False (nothing read)
// when the dataset does not read in pages: no limit, no key, a detail of its master, an order over a
// field the select lacks.
bool TnClientDataSet::lerPrimeiraPagina(int limite)
{
    if (limite <= 0 || m_clone || leDoMestre() || m_keyFields.isEmpty() || !m_con)
        return false;
    QString base = injectCondition(CommandText, m_lastOpenCondition);
    const int ordem = findTopLevel(base, QStringLiteral("order"));
    if (ordem >= 0) {
        // A select with its own limit would change its meaning inside the page's select, so it is
        // read whole. An order of its own is cut off, because the pages put theirs in its place.
        if (findTopLevel(base, QStringLiteral("limit"), ordem) >= 0)
            return false;
        base = base.left(ordem);
    } else if (findTopLevel(base, QStringLiteral("limit")) >= 0) {
        return false;
    }
    auto p = std::make_shared<Paginas>();
    bool desc = false;
    QString campos;
    p->ordem = ordemDaVista(&campos, &desc);
    p->desc = desc;
    p->nulosMaiores = m_con->PegarTipoCon() == TipoCon::PostgreSQL;
    p->colunas = splitFields(campos);
    // The key closes the order so that no two rows tie. Without it, a page ending between two rows
    // with the same NOME would make the next one skip the second, as it asks for names beyond that
    // one.
    for (const QString& k : m_keyFields)
        if (!p->colunas.contains(k))
            p->colunas << k;
    const nTable* decl = nSchema::instance().table(UpdateTableName());
    for (const QString& c : p->colunas) {
        const TnField* f = FindField(c);
        // A calculated field exists in memory alone and the database cannot order by it. A name
        // that has no field yet passes, because on the first opening the fields may still have to
        // be created by loadRows.
        if (f && f->Calculado)
            return false;
        // The names are put into the SQL text, where parameters cannot be used, so they are
        // checked first.
        CheckIdentifier(c);
        const nColumn* col = decl ? decl->column(c) : nullptr;
        // A column the schema does not declare counts as one that may be null. That costs the
        // short comparison but still gives the right rows.
        p->semNulos.push_back(col && col->notNull);
    }
    p->sql = QStringLiteral("select * from (%1) t_p").arg(base.trimmed());
    p->params = Params;
    for (auto it = m_lastOpenParams.cbegin(); it != m_lastOpenParams.cend(); ++it)
        p->params.insert(it.key(), it.value());
    p->pacote = PacketRecords > 0 ? PacketRecords : limite;
    loadRows(*m_con, p->sql + QStringLiteral(" order by ") + ordemSql(*p, false) + QStringLiteral(" limit %1").arg(limite),
             p->params);
    // With limit 100 and 60 rows returned there is nothing more to read, and the store stays
    // without paging data. With exactly 100 it is paged, and the next page finds no rows and marks
    // the end.
    if (int(m_store->rows.size()) < limite)
        return true;   // every row fits: read whole
    p->ultima = valoresDaOrdem(*p, *m_store->rows.back());
    p->primeira = valoresDaOrdem(*p, *m_store->rows.front());
    // Set after loadRows, which has just put a new store in place; paging data attached before
    // would have gone to the old one.
    m_store->paginas = p;
    return true;
}

QVariantList TnClientDataSet::valoresDaOrdem(const Paginas& p, const Row& r) const
{
    // Values as stored in the row, already converted by dbToValue. They are bound as parameters of
    // the next page's condition.
    QVariantList out;
    for (const QString& c : p.colunas)
        out << r.v[FieldByName(c).Index()];
    return out;
}

// Runs a page's select: its rows, skipping those posted here since (their posted form is kept).
std::vector<std::unique_ptr<TnClientDataSet::Row>> TnClientDataSet::lerLinhasDaPagina(const QString& where,
                                                                                       const QVariantMap& params,
                                                                                       bool inversa, int limite,
                                                                                       int* lidas)
{
    Paginas& p = *m_store->paginas;
    QString sql = p.sql + QStringLiteral(" where ") + where + QStringLiteral(" order by ") + ordemSql(p, inversa);
    if (limite > 0)
        sql += QStringLiteral(" limit %1").arg(limite);
    nQuery q(*m_con, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (q.hasParam(it.key()))
            q.bind(it.key(), it.value());
    q.exec();
    const QSqlRecord rec = q.record();
    std::vector<int> colToField(rec.count(), -1);
    // The fields exist by now, so columns are matched by name and one without a field is ignored
    // instead of creating it, which an open dataset does not allow.
    for (int i = 0; i < rec.count(); ++i)
        if (const TnField* f = FindField(rec.fieldName(i)))
            colToField[i] = f->Index();
    std::vector<std::unique_ptr<Row>> out;
    *lidas = 0;
    std::unique_ptr<Row> ultima;
    while (q.next()) {
        auto r = std::make_unique<Row>();
        r->v.reserve(int(m_fields.size()));
        for (size_t k = 0; k < m_fields.size(); ++k)
            r->v << QVariant();
        for (int i = 0; i < rec.count(); ++i)
            if (colToField[i] >= 0)
                r->v[colToField[i]] = dbToValue(*m_fields[colToField[i]], q.value(i));
        // Counts what the database returned, skipped rows included. The callers compare this
        // number with the limit to see the end; counting the kept rows would stop the reading at
        // the first page that holds a row posted here.
        ++*lidas;
        const bool alterada = !p.alteradas.isEmpty() && p.alteradas.contains(textoChave(r->v));
        r->orig = r->v;
        // The skipped row is kept aside for a moment, because if it is the last of the page its
        // order values still mark where the next page begins. A kept row after it clears it again.
        if (alterada) {
            ultima = std::move(r);
            continue;
        }
        r->id = m_store->nextId++;
        out.push_back(std::move(r));
        ultima.reset();
    }
    // The last row read sets where the next page starts, skipped or not.
    if (*lidas > 0) {
        // Reading backwards moves the front mark, reading forwards the back one. If the page ended
        // on a skipped row and its values were not used, the next page would begin too early and
        // read that row again.
        const Row& u = ultima ? *ultima : *out.back();
        (inversa ? p.primeira : p.ultima) = valoresDaOrdem(p, u);
    }
    return out;
}

// Appends up to `limite` rows after the last one read (every one left when limite <= 0).
int TnClientDataSet::lerPagina(int limite)
{
    if (!TemMaisLinhas())
        return 0;
    Paginas& p = *m_store->paginas;
    QVariantMap params = p.params;
    const QString where = condicaoRelativa(p, p.ultima, false, false, params);
    int lidas = 0;
    auto linhas = lerLinhasDaPagina(where, params, false, limite, &lidas);
    // Added through the store so that the id map, the order numbers and the indexes built so far
    // stay right. bumpVersion(true) then keeps those indexes instead of having them built anew for
    // each page.
    for (auto& r : linhas)
        m_store->inserir(m_store->rows.size(), std::move(r));
    if (lidas > 0)
        bumpVersion(true);
    // A short page or a reading without limit has reached the end. A full last page does not show
    // it, and one more reading that returns 0 rows settles it.
    if (limite <= 0 || lidas < limite)
        p.fim = true;
    return lidas;
}

// Puts the page before the first row read in front of the rows.
int TnClientDataSet::lerPaginaAnterior()
{
    if (!TemLinhasAnteriores())
        return 0;
    Paginas& p = *m_store->paginas;
    QVariantMap params = p.params;
    // Walks away from the first row read, in the reverse order, so that the limit keeps the rows
    // nearest to it and not those at the start of the table.
    const QString where = condicaoRelativa(p, p.primeira, true, false, params);
    int lidas = 0;
    auto linhas = lerLinhasDaPagina(where, params, true, p.pacote, &lidas);
    // Read nearest first: each goes in front of those before it.
    for (auto& r : linhas)
        m_store->inserir(0, std::move(r));
    if (lidas < p.pacote)
        p.inicio = true;
    if (lidas > 0)
        bumpVersion(true);
    return lidas;
}

// The rows from the one holding `vals` in the pages' order on, in place of those read.
void TnClientDataSet::saltarPara(const QVariantList& vals)
{
    // The paging data is copied, not shared, since a clone may still hold the old store. The
    // posted keys are cleared because the rows that made them necessary are gone. The callers make
    // sure that no change is pending: this store's log is dropped with it.
    auto p = std::make_shared<Paginas>(*m_store->paginas);
    p->alteradas.clear();
    p->fim = false;
    // Rows may exist before the target, so the start counts as not reached. FetchPrior and First
    // find it later. If none exist, the first attempt to read back returns 0 rows and corrects the
    // flag.
    p->inicio = false;
    m_store = std::make_shared<Store>();
    m_store->paginas = p;
    QVariantMap params = p->params;
    // The target row itself is included, so it becomes the first row of the new store.
    const QString where = condicaoRelativa(*p, vals, false, true, params);
    int lidas = 0;
    auto linhas = lerLinhasDaPagina(where, params, false, p->pacote, &lidas);
    for (auto& r : linhas)
        m_store->inserir(m_store->rows.size(), std::move(r));
    if (!m_store->rows.empty())
        p->primeira = valoresDaOrdem(*p, *m_store->rows.front());
    if (lidas < p->pacote)
        p->fim = true;
    bumpVersion(true);
}

int TnClientDataSet::FetchMore()
{
    if (!TemMaisLinhas())
        return 0;
    ensureView();
    const size_t antes = m_view.size();
    // Asked before the reading. New rows in the pages' order come after those shown, and listeners
    // get RowsFetched; in another order they may land anywhere, so the whole display has to be
    // renewed.
    const bool naOrdem = vistaNaOrdemDasPaginas();
    // A filter may hide a whole page: read on until a row shows or none is left.
    while (lerPagina(m_store->paginas->pacote) > 0) {
        ensureView();
        if (m_view.size() > antes || !TemMaisLinhas())
            break;
    }
    ensureView();
    notify(naOrdem ? nDataEvent::RowsFetched : nDataEvent::DataSetChanged);
    // Number of rows that became visible, not of rows read. It may be 0 although pages were read,
    // when the filter hides all of them.
    return int(m_view.size() - antes);
}

int TnClientDataSet::FetchPrior()
{
    if (!TemLinhasAnteriores())
        return 0;
    ensureView();
    const size_t antes = m_view.size();
    // The same rule as in FetchMore, walking towards the start. Positions of the rows already
    // shown move up by the rows added, so the notice is DataSetChanged.
    while (lerPaginaAnterior() > 0) {
        ensureView();
        if (m_view.size() > antes || !TemLinhasAnteriores())
            break;
    }
    ensureView();
    notify(nDataEvent::DataSetChanged);
    return int(m_view.size() - antes);
}

void TnClientDataSet::FetchAll()
{
    // Starting again from the first page is simpler than walking back page by page, but it
    // replaces the store. That is allowed only with no pending change and no open edit; otherwise
    // the loop below reads backwards and keeps the rows in hand.
    if (TemLinhasAnteriores() && ChangeCount() == 0 && m_state == nDataSetState::Browse) {
        lerPrimeiraPagina(m_store->paginas->pacote);
        irParaPrimeiraLida();
    }
    while (TemLinhasAnteriores() && lerPaginaAnterior() > 0) {
    }
    if (!TemMaisLinhas()) {
        notify(nDataEvent::DataSetChanged);
        return;
    }
    const bool naOrdem = vistaNaOrdemDasPaginas();
    // Limit 0 asks for the remaining rows in a single select.
    lerPagina(0);
    ensureView();
    notify(naOrdem ? nDataEvent::RowsFetched : nDataEvent::DataSetChanged);
}

QString TnClientDataSet::textoChave(const QVariantList& v) const
{
    QStringList partes;
    // Values are normalised so that a posted row and the same row read from the database give the
    // same text. The separator keeps the parts apart: the keys (1, 23) and (12, 3) would otherwise
    // both be 123.
    for (const QString& k : m_keyFields) {
        const TnField& f = FieldByName(k);
        partes << (isNullV(v[f.Index()]) ? QString() : f.normalize(v[f.Index()]).toString());
    }
    return partes.join(QChar(0x1f));
}

void TnClientDataSet::guardarChavesAlteradas(const QVariantList& novo, const QVariantList* antigo)
{
    // The new key covers a row that is written to the database and then turns up in a later page.
    // The old key covers a row whose key was changed here while the database still holds the
    // former one. Either would show the row twice.
    m_store->paginas->alteradas.insert(textoChave(novo));
    if (antigo)
        m_store->paginas->alteradas.insert(textoChave(*antigo));
}

// The order values of the first row not read (before the first row read with `antes`, after the last
// otherwise) that matches a Locate, searched in SQL where it compares as the dataset does (equality, text
// prefixes, ASCII case). Null when none; nullopt when SQL cannot tell.
std::optional<QVariantList> TnClientDataSet::primeiraNaoLida(const std::vector<const TnField*>& fs,
                                                             const QVariantList& wanted, int options, bool antes) const
{
    // Three answers are possible: a list of order values when a row matches, an empty list when
    // none does, and nullopt when the comparison in SQL could differ from the one in memory.
    // Callers must tell the last two apart, as the last one forces the rows to be read.
    const Paginas& p = *m_store->paginas;
    QVariantMap params = p.params;
    QStringList conds{antes ? condicaoRelativa(p, p.primeira, true, false, params)
                            : condicaoRelativa(p, p.ultima, false, false, params)};
    for (size_t i = 0; i < fs.size(); ++i) {
        const TnField& f = *fs[i];
        const QString c = f.FieldName();
        const QString nome = QStringLiteral("pLoc%1").arg(i);
        const QVariant& w = wanted[int(i)];
        if (isNullV(w)) {
            conds << QStringLiteral("%1 is null").arg(c);
            continue;
        }
        if (!f.isText()) {
            conds << QStringLiteral("%1 = :%2").arg(c, nome);
            params.insert(nome, w);
            continue;
        }
        QString t = w.toString();
        const bool ci = options & loCaseInsensitive;
        // SQLite's built-in lower() changes ASCII letters alone, so a text with other letters
        // could miss a row that the comparison in memory accepts. In that case the question is not
        // put to the database.
        if (ci) {
            for (const QChar ch : t)
                if (ch.unicode() > 127)
                    return std::nullopt;
            t = t.toLower();
        }
        const QString col = ci ? QStringLiteral("lower(%1)").arg(c) : c;
        if (options & loPartialKey)
            conds << QStringLiteral("substr(%1, 1, %2) = :%3").arg(col).arg(t.size()).arg(nome);
        else
            conds << QStringLiteral("%1 = :%2").arg(col, nome);
        params.insert(nome, t);
    }
    // The forward order applies to either side, so the result is the first match in display order,
    // also among the rows before those read.
    nQuery q(*m_con, QStringLiteral("select %1 from (%2) t_l where %3 order by %4 limit 1")
                         .arg(p.colunas.join(','), p.sql, conds.join(QStringLiteral(" and ")), ordemSql(p, false)));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        if (q.hasParam(it.key()))
            q.bind(it.key(), it.value());
    q.exec();
    QVariantList out;
    if (q.next())
        for (int i = 0; i < p.colunas.size(); ++i)
            out << dbToValue(FieldByName(p.colunas[i]), q.value(i));
    return out;
}

// A Locate the rows read do not satisfy, over rows not read: the first match in the order, read on to
// when it is near, the rows from it on read in place of those read when it is far (or lies before them);
// the row's position in the view, -1 when no row matches.
int TnClientDataSet::localizarNaoLidas(const std::vector<const TnField*>& fs, const QVariantList& wanted, int options,
                                       const std::function<int(size_t)>& procurar)
{
    const bool naOrdem = vistaNaOrdemDasPaginas();
    // A jump replaces the store, so it needs an empty log and no open edit. It also needs the view
    // in the pages' order, since otherwise the first match in SQL is not the first one shown.
    const bool podeSaltar = naOrdem && m_state == nDataSetState::Browse && ChangeCount() == 0;
    int achou = -1;
    // The rows before those read come first, as a match there precedes the ones after. If SQL has
    // no answer or a jump is not allowed, everything is read and searched in memory.
    if (TemLinhasAnteriores()) {
        const auto antes = podeSaltar ? primeiraNaoLida(fs, wanted, options, true) : std::nullopt;
        if (antes && !antes->isEmpty()) {
            saltarPara(*antes);
            ensureView();
            achou = procurar(0);
        } else if (!antes) {
            FetchAll();
            return procurar(0);
        }
        if (achou >= 0) {
            notify(nDataEvent::DataSetChanged);
            return achou;
        }
    }
    if (!TemMaisLinhas())
        return -1;
    const auto depois = primeiraNaoLida(fs, wanted, options, false);
    if (depois && depois->isEmpty())
        return -1;
    // Near: the next two pages. Then far: from the row on (without SQL's answer, page after page).
    int pacote = m_store->paginas->pacote;
    // With SQL's answer and a jump allowed, two pages are tried, which keeps the rows already read
    // when the match is near. Without one of them the loop goes on to the end.
    for (int i = 0; achou < 0 && TemMaisLinhas() && (i < 2 || !depois || !podeSaltar); ++i) {
        const size_t antes = m_view.size();
        lerPagina(pacote);
        // When there is no answer to aim at, the page doubles so that a long search needs fewer
        // selects: pages of 50 grow to 100, 200 and so on, up to 3200.
        if (!depois)
            pacote = std::min(pacote * 2, 64 * m_store->paginas->pacote);
        ensureView();
        // In the pages' order the new rows are at the end, so the search goes on from the old
        // size. In another order they may have been sorted in between the old ones, and the search
        // starts over.
        achou = procurar(naOrdem ? antes : 0);
    }
    if (achou < 0 && depois && podeSaltar) {
        saltarPara(*depois);
        ensureView();
        achou = procurar(0);
        notify(nDataEvent::DataSetChanged);
        return achou;
    }
    notify(naOrdem ? nDataEvent::RowsFetched : nDataEvent::DataSetChanged);
    return achou;
}

// A new order of a dataset read in pages: the first page again in that order, when the database can
// order by it and nothing is pending; else every row, ordered in memory.
void TnClientDataSet::seguirOrdemNasPaginas()
{
    // Nothing to do without paging, in the same order, or when all rows are in memory, where
    // rebuildView can sort them. A partly read dataset cannot just be sorted: it would show the
    // first rows of the part and not of the table.
    if (!m_store->paginas || vistaNaOrdemDasPaginas() || (!TemMaisLinhas() && !TemLinhasAnteriores()))
        return;
    QString campos;
    ordemDaVista(&campos);
    bool noBanco = m_state == nDataSetState::Browse && ChangeCount() == 0;
    for (const QString& c : splitFields(campos))
        noBanco = noBanco && !FieldByName(c).Calculado;
    if (!noBanco) {
        // Every missing row is read on both sides, after which the order in memory is the true
        // one. Pending changes and the open edit stay, since the store is not replaced.
        while (TemLinhasAnteriores() && lerPaginaAnterior() > 0) {
        }
        lerPagina(0);
        return;
    }
    if (!lerPrimeiraPagina(m_store->paginas->pacote))
        lerPagina(0);
    irParaPrimeiraLida();
}

// The cursor on the first row of rows just read; while a filter hides every row read, reads on.
void TnClientDataSet::irParaPrimeiraLida()
{
    // The store has just been replaced, so the old id would mean another row and the view is
    // marked as old whatever its version says.
    m_viewDirty = true;
    m_curId = -1;
    m_pos = -1;
    ensureView();
    while (m_view.empty() && TemMaisLinhas() && lerPagina(m_store->paginas->pacote) > 0)
        ensureView();
    setCursor(m_view.empty() ? -1 : 0, false);
    m_bof = true;
    m_eof = m_view.empty();
}

void TnClientDataSet::EmptyDataSet()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Cancel();
    // The rows go without entering the deleted list, so a later ApplyUpdates sends no delete for
    // them, and earlier logged changes are forgotten too.
    m_store->rows.clear();
    m_store->deleted.clear();
    m_store->reconstruir();
    bumpVersion();
    m_curId = -1;
    m_pos = -1;
    m_bof = m_eof = true;
    notify(nDataEvent::DataSetChanged);
    syncDetails();
}

// ---------------------------------------------------------------- view and navigation

void TnClientDataSet::bumpVersion(bool indicesEmDia)
{
    // With `indicesEmDia` the caller states that its change went through inserir, retirar or
    // alterarValores. Indexes valid at version 5 are then carried to 6. Without it, or if they
    // were stale already, they stay behind and indice() builds them again.
    const bool manter = indicesEmDia && m_store->indicesVersao == m_store->version;
    ++m_store->version;
    if (manter)
        m_store->indicesVersao = m_store->version;
    m_viewDirty = true;
}

bool TnClientDataSet::rowAccepted(Row* r) const
{
    // A detail read by the master's key holds only the master's rows already.
    if (m_master && !m_masterSql) {
        // A link in memory shows no row while the master has none. A master that is inserting is
        // an exception: it may have no stored row, yet its buffer already holds the linking
        // values.
        if (!m_master->Active() || (m_master->IsEmpty() && m_master->State() != nDataSetState::Insert))
            return false;
        for (int i = 0; i < m_detailFields.size(); ++i) {
            const TnField* df = FindField(m_detailFields[i]);
            const TnField* mf = m_master->FindField(m_masterFields[i]);
            if (!df || !mf)
                return false;
            const QVariant mv = mf->value();
            // The master's value is brought to the detail field's type before comparing, as the
            // two columns may be declared differently. A null in the master matches no detail row,
            // not even one with null.
            if (isNullV(mv) || !valuesEqual(r->v[df->Index()], df->normalize(mv), df->DataType()))
                return false;
        }
    }
    if (Filtered) {
        if (m_parsedFilter && m_parsedFilter->root && !m_parsedFilter->eval(m_parsedFilter->root.get(), r))
            return false;
        if (OnFilterRecord) {
            // While m_filterRow is set, fieldValue answers with this row, so the handler reads the
            // candidate through the ordinary fields without the cursor moving. It must be cleared
            // on an exception too, or the fields would go on showing this row.
            m_filterRow = r;
            bool ok = true;
            try {
                ok = OnFilterRecord(const_cast<TnClientDataSet&>(*this));
            } catch (...) {
                m_filterRow = nullptr;
                throw;
            }
            m_filterRow = nullptr;
            if (!ok)
                return false;
        }
    }
    return true;
}

std::vector<int> TnClientDataSet::columnsOf(const QString& fields) const
{
    std::vector<int> cols;
    for (const QString& f : splitFields(fields))
        cols.push_back(FieldByName(f).Index());
    return cols;
}

int TnClientDataSet::compareRows(const Row* a, const Row* b, const std::vector<int>& cols, bool desc) const
{
    for (int c : cols) {
        // Case is ignored in sorting. The direction is applied here, to the first column that
        // differs, and a tie gives 0 so that the caller can decide by the store's order.
        int r = compareValues(a->v[c], b->v[c], m_fields[c]->DataType(), true);
        if (r != 0)
            return desc ? -r : r;
    }
    return 0;
}

void TnClientDataSet::rebuildView() const
{
    // Drops the list and takes the accepted rows in store order, then sorts. m_viewCols and
    // m_viewDesc are kept with the view, since precede must compare exactly as this sort did for
    // the binary searches to work.
    m_view.clear();
    for (const auto& r : m_store->rows)
        if (rowAccepted(r.get()))
            m_view.push_back(r.get());
    QString fields;
    bool desc = false;
    ordemDaVista(&fields, &desc);
    m_viewCols = fields.isEmpty() ? std::vector<int>() : columnsOf(fields);
    m_viewDesc = desc;
    // Rows read in pages come in the view's order already (the database's).
    if (!m_viewCols.empty() && !vistaNaOrdemDasPaginas())
        std::stable_sort(m_view.begin(), m_view.end(),
                         [&](const Row* a, const Row* b) { return compareRows(a, b, m_viewCols, desc) < 0; });
    m_viewVersion = m_store->version;
    m_viewDirty = false;
    cursorNaVista();
}

// Keeps the cursor on its row when it is still shown.
void TnClientDataSet::cursorNaVista() const
{
    // If the row is no longer shown, the position stays and takes the row that moved up there.
    // After the last of five rows is deleted, position 4 becomes 3.
    const Row* atual = m_curId >= 0 ? m_store->byId(m_curId) : nullptr;
    const int found = atual ? posicaoNaVista(atual) : -1;
    if (found >= 0) {
        m_pos = found;
    } else if (m_view.empty()) {
        m_pos = -1;
        m_curId = -1;
    } else {
        m_pos = std::clamp(m_pos, 0, int(m_view.size()) - 1);
        m_curId = m_view[m_pos]->id;
    }
}

bool TnClientDataSet::vistaEmDia() const
{
    return !m_viewDirty && m_viewVersion == m_store->version;
}

bool TnClientDataSet::precede(const Row* a, const Row* b) const
{
    const int c = m_viewCols.empty() ? 0 : compareRows(a, b, m_viewCols, m_viewDesc);
    // The store order decides between equal rows, so two different rows do not compare as equal
    // and a search by halving ends on one exact row.
    return c != 0 ? c < 0 : a->ordem < b->ordem;
}

// The view is sorted by precede (a stable sort of the store's order), so a shown row is found by halving.
int TnClientDataSet::posicaoNaVista(const Row* r) const
{
    // Needs the row's values as they were when it was placed in the view. Post therefore looks up
    // the old position before it changes the values. A row hidden by the filter gives -1.
    auto it = std::lower_bound(m_view.begin(), m_view.end(), r, [this](const Row* a, const Row* b) { return precede(a, b); });
    if (it != m_view.end() && *it == r)
        return int(it - m_view.begin());
    return -1;
}

void TnClientDataSet::colocarNaVista(Row* r)
{
    // A posted row may no longer satisfy the filter or the link to the master. It then leaves the
    // view although it remains in the store.
    if (!rowAccepted(r))
        return;
    auto it = std::upper_bound(m_view.begin(), m_view.end(), r, [this](const Row* a, const Row* b) { return precede(a, b); });
    m_view.insert(it, r);
}

void TnClientDataSet::ensureView() const
{
    if (m_viewDirty || m_viewVersion != m_store->version)
        rebuildView();
}

TnClientDataSet::Row* TnClientDataSet::currentRow() const
{
    if (!Active())
        return nullptr;
    ensureView();
    // The result is null for an empty or closed dataset. It points into the store, so it is to be
    // fetched again after an event handler ran, as Edit and Delete do.
    if (m_pos < 0 || m_pos >= int(m_view.size()))
        return nullptr;
    return m_view[m_pos];
}

void TnClientDataSet::setCursor(int pos, bool fireScroll)
{
    ensureView();
    const long long before = m_curId;
    if (m_view.empty()) {
        m_pos = -1;
        m_curId = -1;
    } else {
        m_pos = std::clamp(pos, 0, int(m_view.size()) - 1);
        m_curId = m_view[m_pos]->id;
    }
    // Going to the row already current stays silent unless the caller asks for the event. A change
    // of row is passed on to listeners and details in either case; fireScroll decides just about
    // AfterScroll.
    if (before != m_curId || fireScroll)
        afterScrollChanged(fireScroll);
}

void TnClientDataSet::afterScrollChanged(bool fireScroll)
{
    notify(nDataEvent::Scrolled);
    syncDetails();
    if (fireScroll)
        emitEvent(AfterScroll);
}

int TnClientDataSet::RecordCount() const
{
    if (!Active())
        return 0;
    ensureView();
    return int(m_view.size());
}

int TnClientDataSet::RecNo() const
{
    // Positions count from 1, and 0 means no record. A record being inserted has no place in the
    // view yet and also gives 0.
    if (!Active() || m_state == nDataSetState::Insert)
        return 0;
    ensureView();
    return m_pos < 0 ? 0 : m_pos + 1;
}

void TnClientDataSet::First()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Post();
    emitEvent(BeforeScroll);
    // Rows read from the middle on: the first page again.
    if (TemLinhasAnteriores()) {
        // With nothing pending the first page is read again, which costs one select. With pending
        // changes the store must stay, so the pages in between are read backwards.
        if (ChangeCount() == 0 && lerPrimeiraPagina(m_store->paginas->pacote))
            irParaPrimeiraLida();
        else
            while (TemLinhasAnteriores() && lerPaginaAnterior() > 0) {
            }
        notify(nDataEvent::DataSetChanged);
    }
    ensureView();
    setCursor(0, true);
    m_bof = true;
    m_eof = m_view.empty();
}

void TnClientDataSet::Last()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Post();
    emitEvent(BeforeScroll);
    // The last row in display order is known for certain when all rows are in memory, so going to
    // the end of a paged dataset reads the rest.
    FetchAll();
    ensureView();
    setCursor(int(m_view.size()) - 1, true);
    m_eof = true;
    m_bof = m_view.empty();
}

void TnClientDataSet::Next()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Post();
    ensureView();
    // On the last shown row another page is fetched before the end is declared. m_eof therefore
    // becomes true when nothing follows, and the cursor stays on the last row.
    if (!m_view.empty() && m_pos >= int(m_view.size()) - 1 && TemMaisLinhas())
        FetchMore();
    if (m_view.empty() || m_pos >= int(m_view.size()) - 1) {
        m_eof = true;
        return;
    }
    emitEvent(BeforeScroll);
    setCursor(m_pos + 1, true);
    m_bof = false;
    m_eof = false;
}

void TnClientDataSet::Prior()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Post();
    ensureView();
    if (!m_view.empty() && m_pos == 0 && TemLinhasAnteriores()) {
        // The rows read go in front, so the current one has a new position. It is found again by
        // its id before the step back.
        const long long atual = m_curId;
        FetchPrior();
        ensureView();
        for (size_t i = 0; i < m_view.size(); ++i)
            if (m_view[i]->id == atual)
                m_pos = int(i);
    }
    if (m_view.empty() || m_pos <= 0) {
        m_bof = true;
        return;
    }
    emitEvent(BeforeScroll);
    setCursor(m_pos - 1, true);
    m_bof = false;
    m_eof = false;
}

bool TnClientDataSet::MoveBy(int n)
{
    // Moves one row at a time, with the events of each step and the paging of Next and Prior. The
    // result is false when an end came first: MoveBy(5) from row 8 of 10 stops at 10 and has moved
    // 2.
    const int start = RecNo();
    for (int i = 0; i < n && !m_eof; ++i)
        Next();
    for (int i = 0; i > n && !m_bof; --i)
        Prior();
    return RecNo() - start == n;
}

void TnClientDataSet::setRecNo(int n)
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Post();
    ensureView();
    // Pages are read until the wanted row exists. The loop ends because FetchMore either shows
    // another row or exhausts the pages, and the second makes TemMaisLinhas false.
    while (n > int(m_view.size()) && TemMaisLinhas() && FetchMore() >= 0)
        ensureView();
    if (n < 1 || n > int(m_view.size()))
        throw EnError(QStringLiteral("Registro %1 inexistente em %2").arg(n).arg(Name));
    emitEvent(BeforeScroll);
    setCursor(n - 1, true);
    m_bof = m_eof = false;
}

// ---------------------------------------------------------------- values

QVariant TnClientDataSet::fieldValue(int index) const
{
    // The order of the three sources matters: the row under filter evaluation comes before an open
    // edit, since a filter may run while the dataset is being edited, and the buffer comes before
    // the stored row.
    if (m_filterRow)
        return m_filterRow->v.value(index);
    if (m_state == nDataSetState::Insert || m_state == nDataSetState::Edit)
        return m_buffer.value(index);
    const Row* r = currentRow();
    return r ? r->v.value(index) : QVariant();
}

QVariant TnClientDataSet::fieldOldValue(int index) const
{
    // While editing this is the value at the start of the edit, otherwise the one last loaded or
    // applied. An inserted row that was not applied yet has none.
    if (m_state == nDataSetState::Insert)
        return {};
    if (m_state == nDataSetState::Edit)
        return m_bufferStart.value(index);
    const Row* r = currentRow();
    if (!r)
        return {};
    return r->orig.isEmpty() ? QVariant() : r->orig.value(index);
}

void TnClientDataSet::setFieldValue(int index, const QVariant& v)
{
    if (m_state != nDataSetState::Insert && m_state != nDataSetState::Edit)
        throw EnError(nFormat(vEscSDataSetNaoEditando, {Name}));
    m_buffer[index] = v;
}

bool TnClientDataSet::fieldModified(int index) const
{
    if (m_state != nDataSetState::Insert && m_state != nDataSetState::Edit)
        return false;
    // Compares values and not writes: a field changed and then set back to its first value does
    // not count as modified.
    return !valuesEqual(m_buffer.value(index), m_bufferStart.value(index), m_fields[index]->DataType());
}

void TnClientDataSet::fieldChanged(TnField& f)
{
    notify(nDataEvent::RecordChanged, &f);
    if (f.OnChange)
        f.OnChange(f);
    // Details linked by this field follow the value while it is being typed, before the master's
    // record is posted.
    for (const auto& d : m_details)
        if (d.masterFields.contains(f.FieldName()))
            d.detail->syncFromMaster();
}

QVariantList TnClientDataSet::values(const QStringList& fields) const
{
    QVariantList out;
    for (const QString& f : fields)
        out << FieldByName(f).value();
    return out;
}

bool TnClientDataSet::Modified() const
{
    if (m_state != nDataSetState::Insert && m_state != nDataSetState::Edit)
        return false;
    for (int i = 0; i < int(m_fields.size()); ++i)
        if (fieldModified(i))
            return true;
    return false;
}

void TnClientDataSet::copyRecordFrom(const TnClientDataSet& source)
{
    for (const auto& f : m_fields) {
        // Fields are paired by name and those the source lacks keep their value. The values go
        // through setValue, so this dataset has to be in an edit or insert.
        const TnField* sf = source.FindField(f->FieldName());
        if (sf)
            f->setValue(sf->value());
    }
}

// ---------------------------------------------------------------- editing

void TnClientDataSet::CheckEditing()
{
    checkActive();
    if (m_state == nDataSetState::Browse) {
        // With no row to edit, a new one is started, so a user can type straight into an empty
        // dataset.
        if (IsEmpty())
            Append();
        else
            Edit();
    }
}

void TnClientDataSet::applyDefaults()
{
    for (const auto& f : m_fields) {
        QString d = f->DefaultExpression.trimmed();
        if (d.isEmpty())
            continue;
        // The default may be written as an SQL literal: 'N' with its quotes becomes N. It is then
        // read as typed text, and if the field refuses that form, as a raw value.
        if (d.size() >= 2 && d.startsWith('\'') && d.endsWith('\''))
            d = d.mid(1, d.size() - 2);
        QVariant v;
        try {
            v = f->parseText(d);
        } catch (const EnError&) {
            v = f->normalize(d);
        }
        m_buffer[f->Index()] = v;
    }
}

void TnClientDataSet::beginInsert(bool append)
{
    checkActive();
    if (ReadOnly)
        throw EnError(nFormat(vEscSDataSetSomenteLeitura, {Name}));
    if (m_state != nDataSetState::Browse)
        Post();
    emitEvent(BeforeInsert);
    ensureView();
    m_beforeInsertId = m_curId;
    // Insert puts the row before the current one and Append at the end. In an empty view m_curId
    // is -1, so both come to the same. The place is remembered as an id because other rows may
    // move before Post.
    m_insertBeforeId = append ? -1 : m_curId;
    m_buffer.clear();
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_buffer << QVariant();
    m_editId = -1;
    m_state = nDataSetState::Insert;
    applyDefaults();
    // The link fields are copied from the master after the defaults, so the master's value wins
    // and the new detail belongs to the master's record.
    if (m_master) {
        for (int i = 0; i < m_detailFields.size(); ++i) {
            TnField* df = FindField(m_detailFields[i]);
            const TnField* mf = m_master->FindField(m_masterFields[i]);
            if (df && mf)
                m_buffer[df->Index()] = df->normalize(mf->value());
        }
    }
    // Taken twice on purpose. Before OnNewRecord it lets the handler's changes be seen as such
    // while it runs. The second copy makes the values it filled in part of the starting point, so
    // a record the user has not touched is not reported as modified.
    m_bufferStart = m_buffer;
    emitEvent(OnNewRecord);
    m_bufferStart = m_buffer;
    notify(nDataEvent::StateChanged);
    emitEvent(AfterInsert);
    // A new record has no detail rows yet.
    for (const auto& d : m_details)
        if (d.detail->leDoMestre())
            d.detail->syncFromMaster();
}

void TnClientDataSet::Append()
{
    beginInsert(true);
}

void TnClientDataSet::Insert()
{
    beginInsert(false);
}

void TnClientDataSet::Edit()
{
    checkActive();
    if (m_state == nDataSetState::Edit || m_state == nDataSetState::Insert)
        return;
    if (ReadOnly)
        throw EnError(nFormat(vEscSDataSetSomenteLeitura, {Name}));
    Row* r = currentRow();
    if (!r)
        throw EnError(nFormat(vEscSDataSetVazio, {QStringLiteral("alterar"), Name}));
    emitEvent(BeforeEdit);
    // The handler may have moved the cursor, refreshed the data or removed the row, so the pointer
    // is fetched again before its values are copied.
    r = currentRow();
    if (!r)
        throw EnError(nFormat(vEscSDataSetVazio, {QStringLiteral("alterar"), Name}));
    m_editId = r->id;
    // Work goes on in a copy. The stored row stays as it was until Post, so Cancel has nothing to
    // restore and clones do not see half-typed values.
    m_buffer = r->v;
    m_bufferStart = r->v;
    m_state = nDataSetState::Edit;
    notify(nDataEvent::StateChanged);
    emitEvent(AfterEdit);
}

void TnClientDataSet::Post()
{
    checkActive();
    if (m_state != nDataSetState::Insert && m_state != nDataSetState::Edit)
        throw EnError(nFormat(vEscSDataSetNaoEditando, {Name}));
    std::optional<nTransaction> trava;
    // Opened before BeforePost, so whatever that handler reads or writes falls in the same
    // transaction as the statements of the apply. ApplyUpdates finds it open and works inside it;
    // the commit comes at the end, after the apply succeeded.
    if (TravarTabelaAoGravar && ApplyOnPost && LogChanges && m_con)
        trava.emplace(*m_con, UpdateTableName());
    emitEvent(BeforePost);
    if (m_state != nDataSetState::Insert && m_state != nDataSetState::Edit)
        return;   // a handler cancelled the edit

    const nDataSetState was = m_state;
    Row* row = nullptr;
    // Undo data for ApplyOnPost failures.
    Row saved;
    bool changed = true;
    // A current view takes the posted row in (or moves it) instead of being rebuilt.
    bool emDia = vistaEmDia();
    int velha = -1;
    if (was == nDataSetState::Edit && emDia) {
        const Row* editado = m_store->byId(m_editId);
        // The old position has to be known before the values change, as the search by halving
        // relies on them. The cursor normally stands on the row and saves the search. If the row
        // is not found, emDia goes false and the view is rebuilt.
        velha = m_pos >= 0 && m_pos < int(m_view.size()) && m_view[m_pos] == editado ? m_pos
                : editado                                                       ? posicaoNaVista(editado)
                                                                                : -1;
        emDia = velha >= 0;
    }
    if (was == nDataSetState::Insert) {
        auto r = std::make_unique<Row>();
        r->v = m_buffer;
        r->id = m_store->nextId++;
        r->seq = m_store->nextSeq++;
        if (LogChanges) {
            r->status = Row::Inserted;
        } else {
            // Without a change log the row counts as already applied, so its present values are
            // also its original ones and no statement will be sent for it.
            r->status = Row::Unmodified;
            r->orig = r->v;
        }
        size_t pos = m_store->rows.size();
        // If the row to insert before has vanished in the meantime, the new one goes to the end.
        if (m_insertBeforeId >= 0)
            if (const Row* antes = m_store->byId(m_insertBeforeId))
                pos = m_store->positionOf(antes);
        row = m_store->inserir(pos, std::move(r));
    } else {
        row = m_store->byId(m_editId);
        if (!row)
            throw EnError(vEscSBookmarkInvalido);
        // A full copy, status and original values included, from which a refused apply puts the
        // row back. Its old values also supply the former key for the pages.
        saved = *row;
        changed = false;
        // An edit that changes no value leaves status and sequence alone and is not sent to the
        // database, although the events that follow still run.
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (!valuesEqual(row->v[i], m_buffer[i], m_fields[i]->DataType()))
                changed = true;
        if (changed) {
            m_store->alterarValores(row, m_buffer);
            row->seq = m_store->nextSeq++;
            if (!LogChanges)
                row->orig = row->v;
            else if (row->status == Row::Unmodified)
                row->status = Row::Modified;
            m_store->marcar(row);
        }
    }
    // The state must be Browse before aplicarAgora, because ApplyUpdates posts an open edit first
    // and would come back in here.
    m_state = nDataSetState::Browse;
    m_curId = row->id;
    if (m_store->paginas)
        guardarChavesAlteradas(row->v, was == nDataSetState::Edit ? &saved.v : nullptr);
    bumpVersion(true);
    // The posted row is taken out of its old place and put in by its new values, in a view that is
    // otherwise current. Setting the version by hand then tells ensureView that there is nothing
    // to rebuild.
    if (emDia) {
        if (velha >= 0)
            m_view.erase(m_view.begin() + velha);
        colocarNaVista(row);
        m_viewVersion = m_store->version;
        m_viewDirty = false;
        cursorNaVista();
    }
    ensureView();

    if (ApplyOnPost && changed && LogChanges && ChangeCount() > 0) {
        QString message;
        std::exception_ptr falhaDoBanco;
        bool aplicado = false;
        try {
            // Errors of the row come back as a message. A failure of the database itself comes as
            // an exception, which is held until the store is back in its former state and then
            // thrown on.
            aplicado = aplicarAgora(&message);
        } catch (const EnDatabaseError&) {
            falhaDoBanco = std::current_exception();
        }
        if (!aplicado) {
            // Back to the edit with the typed values: nothing is lost.
            if (was == nDataSetState::Insert) {
                // The inserted row leaves the store again, while the buffer still holds what was
                // typed, as it is cleared only further down. The dataset returns to Insert, and
                // the next Post creates the row afresh with a new id.
                const size_t pos = m_store->positionOf(row);
                if (pos < m_store->rows.size())
                    m_store->retirar(pos);
                m_curId = m_beforeInsertId;
            } else {
                // The values go back through the store so that the groups of the indexes follow.
                // Status, original values and sequence are restored by hand, and marcar then
                // corrects the set of changed rows.
                m_store->alterarValores(row, saved.v);
                row->orig = saved.orig;
                row->status = saved.status;
                row->seq = saved.seq;
                m_store->marcar(row);
                m_curId = row->id;
            }
            m_state = was;
            bumpVersion(true);
            ensureView();
            if (falhaDoBanco)
                std::rethrow_exception(falhaDoBanco);
            throw EnError(message);
        }
    }
    if (trava)
        trava->commit();
    m_buffer.clear();
    m_bufferStart.clear();
    notify(nDataEvent::StateChanged);
    notify(nDataEvent::DataSetChanged);
    emitEvent(AfterPost);
    syncDetails();
}

void TnClientDataSet::Cancel()
{
    if (m_state != nDataSetState::Insert && m_state != nDataSetState::Edit)
        return;
    emitEvent(BeforeCancel);
    const bool inserting = m_state == nDataSetState::Insert;
    m_buffer.clear();
    m_bufferStart.clear();
    m_state = nDataSetState::Browse;
    // beginInsert did not move the cursor's row, but it is set back to the one remembered from
    // before the insert in case something changed it in between.
    if (inserting)
        m_curId = m_beforeInsertId;
    // Nothing was stored: the view stays, the cursor goes back to its row.
    if (vistaEmDia())
        cursorNaVista();
    else
        ensureView();
    notify(nDataEvent::StateChanged);
    emitEvent(AfterCancel);
    syncDetails();
}

void TnClientDataSet::Delete()
{
    checkActive();
    // A record still being inserted is not in the store yet, so deleting it means dropping the
    // buffer.
    if (m_state == nDataSetState::Insert) {
        Cancel();
        return;
    }
    if (ReadOnly)
        throw EnError(nFormat(vEscSDataSetSomenteLeitura, {Name}));
    if (m_state == nDataSetState::Edit)
        Cancel();
    Row* r = currentRow();
    if (!r)
        throw EnError(nFormat(vEscSDataSetVazio, {QStringLiteral("excluir"), Name}));
    emitEvent(BeforeDelete);
    r = currentRow();
    if (!r)
        return;
    const int pos = m_pos;
    const bool emDia = vistaEmDia() && pos >= 0 && pos < int(m_view.size()) && m_view[pos] == r;
    const size_t storePos = m_store->positionOf(r);
    std::unique_ptr<Row> owned = m_store->retirar(storePos);
    // A row the database has not seen can vanish without a trace. It is destroyed at the end of
    // this method, while a logged one moves to the deleted list, where `raw` still points to it.
    const bool logged = LogChanges && owned->status != Row::Inserted;
    Row* raw = owned.get();
    if (logged)
        m_store->deleted.push_back({std::move(owned), storePos, m_store->nextSeq++});
    bumpVersion(true);
    m_curId = -1;
    // With the id cleared, cursorNaVista keeps the position, and the row that followed the deleted
    // one becomes current.
    m_pos = pos;
    if (emDia) {
        m_view.erase(m_view.begin() + pos);
        m_viewVersion = m_store->version;
        m_viewDirty = false;
        cursorNaVista();
    }
    ensureView();

    if (ApplyOnPost && logged) {
        QString message;
        if (!aplicarAgora(&message)) {
            // The refused row is looked up by its pointer, taken out of the deleted list and put
            // back at its old position, limited to the present size. It keeps its id and status,
            // so the cursor can return to it.
            for (auto it = m_store->deleted.begin(); it != m_store->deleted.end(); ++it) {
                if (it->row.get() == raw) {
                    const size_t at = std::min(it->position, m_store->rows.size());
                    std::unique_ptr<Row> volta = std::move(it->row);
                    m_store->deleted.erase(it);
                    m_store->inserir(at, std::move(volta));
                    break;
                }
            }
            m_curId = raw->id;
            bumpVersion(true);
            ensureView();
            // Details changed on the way (a cascade rolled back) read their rows again.
            for (const auto& d : m_details)
                d.detail->invalidarMestre();
            syncDetails();
            throw EnError(message);
        }
    }
    ensureView();
    m_bof = m_pos <= 0;
    m_eof = m_view.empty();
    notify(nDataEvent::DataSetChanged);
    emitEvent(AfterDelete);
    afterScrollChanged(true);
}

// ---------------------------------------------------------------- change log

int TnClientDataSet::ChangeCount() const
{
    // The open edit is not included: it becomes a change when it is posted. A row edited ten times
    // counts once, since the set holds rows and not edits.
    return int(m_store->deleted.size()) + int(m_store->alterados.size());
}

QString TnClientDataSet::keyTextOf(const QVariantList& vals) const
{
    // Text for messages, for instance "COD=12, DATA=05/03/2024". It walks the key fields and stops
    // at the shorter of the two lists.
    QStringList parts;
    for (int i = 0; i < m_keyFields.size() && i < vals.size(); ++i) {
        const TnField* f = FindField(m_keyFields[i]);
        QString v = vals[i].toString();
        if (f && vals[i].userType() == qMetaTypeId<nDecimal>())
            v = vals[i].value<nDecimal>().toString();
        else if (vals[i].typeId() == QMetaType::QDate)
            v = vals[i].toDate().toString(QStringLiteral("dd/MM/yyyy"));
        parts << QStringLiteral("%1=%2").arg(m_keyFields[i], v);
    }
    return parts.join(QStringLiteral(", "));
}

bool TnClientDataSet::applyRow(Row* r, nUpdateKind kind, const QVariantList& origValues, QString* err)
{
    const QString table = UpdateTableName();
    CheckIdentifier(table);
    const nTable* decl = nSchema::instance().table(table);
    auto writable = [&](const TnField& f) {
        // A field is written when it is marked for updates, is not calculated and, if the schema
        // knows the table, is one of its columns. With an unknown table the last condition is
        // waived.
        if (!f.InUpdate || f.Calculado)
            return false;
        return !decl || decl->column(f.FieldName());
    };
    std::vector<int> keyCols;
    for (const QString& k : m_keyFields)
        keyCols.push_back(FieldByName(k).Index());
    // Without a key an update or delete would have no where clause to single out its row, so it is
    // refused. An insert can do without.
    if (kind != nUpdateKind::Insert && keyCols.empty())
        throw EnError(nFormat(vEscSSemChavePrimaria, {table}));
    // The statement's shape (table, kind, the columns written, the key columns that are null): rows of one
    // shape share the text and its bindings, built once per store.
    QByteArray forma = table.toUtf8();
    forma.append(char('0' + int(kind)));
    for (const auto& f : m_fields) {
        const int i = f->Index();
        bool escrito = false;
        if (kind == nUpdateKind::Insert)
            escrito = writable(*f);
        else if (kind == nUpdateKind::Modify)
            escrito = writable(*f) && !valuesEqual(r->v[i], origValues.value(i), f->DataType());
        forma.append(escrito ? '1' : '0');
    }
    if (kind != nUpdateKind::Insert)
        for (int k : keyCols)
            forma.append(isNullV(origValues.value(k)) ? 'n' : 'v');
    auto achado = m_store->comandos.find(forma);
    if (achado == m_store->comandos.end()) {
        Store::Comando cmd;
        QStringList cols, sets, where;
        // Cuts the field flags out of the shape. For the table CLI with three fields and one key
        // the shape has 3 + 1 + 3 + 1 = 8 bytes, and 8 - 3 - 1 gives offset 4, where the flags
        // begin.
        const QByteArray escritos = forma.mid(forma.size() - qsizetype(m_fields.size()) -
                                              (kind == nUpdateKind::Insert ? 0 : qsizetype(keyCols.size())),
                                              qsizetype(m_fields.size()));
        if (kind == nUpdateKind::Insert) {
            QStringList ps;
            for (const auto& f : m_fields) {
                if (escritos[f->Index()] != '1')
                    continue;
                const QString p = QStringLiteral("pN%1").arg(f->Index());
                cols << f->FieldName();
                ps << ':' + p;
                cmd.binds.push_back({p, f->Index(), false});
            }
            cmd.sql = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, cols.join(','), ps.join(','));
        } else {
            for (int k : keyCols) {
                const QString p = QStringLiteral("pO%1").arg(k);
                if (isNullV(origValues.value(k)))
                    where << QStringLiteral("%1 is null").arg(m_fields[k]->FieldName());
                else {
                    where << QStringLiteral("%1 = :%2").arg(m_fields[k]->FieldName(), p);
                    // The key is bound to the original values, not the present ones, so that a
                    // changed key still finds its row. New values use the pN names and old ones
                    // pO, so a key field that is itself updated gets two distinct parameters.
                    cmd.binds.push_back({p, k, true});
                }
            }
            if (kind == nUpdateKind::Modify) {
                for (const auto& f : m_fields) {
                    if (escritos[f->Index()] != '1')
                        continue;
                    const QString p = QStringLiteral("pN%1").arg(f->Index());
                    sets << QStringLiteral("%1 = :%2").arg(f->FieldName(), p);
                    cmd.binds.push_back({p, f->Index(), false});
                }
                // With no column to set, the statement stays empty and this too is remembered
                // under the shape. The caller then treats the change as done without asking the
                // database.
                if (!sets.isEmpty())
                    cmd.sql = QStringLiteral("update %1 set %2 where %3").arg(table, sets.join(QStringLiteral(", ")),
                                                                           where.join(QStringLiteral(" and ")));
            } else {
                cmd.sql = QStringLiteral("delete from %1 where %2").arg(table, where.join(QStringLiteral(" and ")));
            }
        }
        achado = m_store->comandos.insert(forma, cmd);
    }
    const Store::Comando& cmd = *achado;
    if (cmd.sql.isEmpty())
        return true;   // an update that changes no written column
    try {
        nQuery q(*m_con, cmd.sql);
        for (const Store::Comando::Ligacao& b : cmd.binds) {
            // Values are taken from the row on each call, while the text and the list of bindings
            // come from the cache.
            const QVariant& v = b.original ? origValues.value(b.coluna) : r->v[b.coluna];
            if (isNullV(v))
                q.bindNull(b.parametro);
            else if (m_fields[b.coluna]->DataType() == nColType::Numeric)
                q.bind(b.parametro, nDecimal::fromVariant(v));
            else
                q.bind(b.parametro, v);
        }
        q.exec();
        ++m_lastApplyStatements;
        // No row matched the original key: another user deleted it or changed its key. An insert
        // is not checked, as it does not look for an existing row.
        if (kind != nUpdateKind::Insert && q.numRowsAffected() == 0) {
            *err = nFormat(vEscSRegistroAlterado, {keyTextOf([&] {
                               QVariantList kv;
                               for (int k : keyCols)
                                   kv << origValues.value(k);
                               return kv;
                           }())});
            return false;
        }
    } catch (const EnDatabaseError& e) {
        if (!nErroDaLinha(e))
            throw;   // the database itself failed: no row can be written
        *err = e.message();
        return false;
    } catch (const EnError& e) {
        *err = e.message();
        return false;
    }
    return true;
}

bool TnClientDataSet::aplicarAgora(QString* message)
{
    try {
        // With no error tolerated, a result other than 0 means that something was refused and
        // undone, so m_reconcile has at least one entry and front() is valid.
        if (ApplyUpdates(0) == 0)
            return true;
        *message = m_reconcile.front().message;
    } catch (const EnDatabaseError& e) {
        if (!nErroDaLinha(e))
            throw;
        *message = e.message();
    } catch (const EnError& e) {
        *message = e.message();
    }
    return false;
}

int TnClientDataSet::ApplyUpdates(int maxErrors)
{
    checkActive();
    m_reconcile.clear();
    m_lastApplyStatements = 0;
    // A pending edit is included. With ApplyOnPost that Post may already have applied everything,
    // and the count below then ends the call.
    if (m_state == nDataSetState::Insert || m_state == nDataSetState::Edit)
        Post();
    if (ChangeCount() == 0)
        return 0;
    if (!m_con)
        throw EnError(QStringLiteral("%1 não tem conexão com o banco de dados").arg(Name));

    struct Change {
        long long seq;
        nUpdateKind kind;
        Row* row;
        size_t deletedIndex;
    };
    std::vector<Change> changes;
    // A changed row appears once with its final values, whatever the number of edits.
    // `deletedIndex` is filled for deletions and 0 elsewhere.
    for (Row* r : m_store->alterados)
        changes.push_back({r->seq, r->status == Row::Inserted ? nUpdateKind::Insert : nUpdateKind::Modify, r, 0});
    for (size_t i = 0; i < m_store->deleted.size(); ++i)
        changes.push_back({m_store->deleted[i].seq, nUpdateKind::Delete, m_store->deleted[i].row.get(), i});
    // Both sources are merged in the order in which the rows were last changed. The set and its
    // pointers have no useful order, and a row that reuses the key of a deleted one must be
    // inserted after the delete.
    std::sort(changes.begin(), changes.end(), [](const Change& a, const Change& b) { return a.seq < b.seq; });

    // One statement alone on SQLite needs no savepoint: a failed statement there undoes just itself and the
    // transaction goes on (rows written one at a time inside a caller's transaction paid two more
    // statements each).
    const bool umaInstrucao = changes.size() == 1 && !BeforeUpdateRecord && !AfterUpdateRecord &&
                              m_con->PegarTipoCon() == TipoCon::SQLite;
    // When no error is tolerated, the first one undoes the whole apply and savepoints for single
    // rows would be of no use. With tolerance, each row gets its own, so that a refused one does
    // not take the others with it.
    const bool savepoints = maxErrors != 0 && !umaInstrucao;
    std::vector<const Change*> done;
    // Inside a caller's transaction the apply is a savepoint of it: a refused apply undoes only its own
    // rows and the caller's transaction goes on (PostgreSQL would refuse everything after the failure).
    std::optional<nSavepoint> aplicacao;
    // Decides who finishes the work. A transaction opened here is committed or rolled back here;
    // one that belongs to the caller is left open, and the rows become permanent when the caller
    // commits.
    const bool propria = !m_con->InTransaction();
    if (propria)
        m_con->StartTransaction();
    else if (!umaInstrucao)
        aplicacao.emplace(*m_con);
    auto desfazer = [&] {
        if (aplicacao)
            aplicacao->rollback();
        else if (propria)
            m_con->RollBack();
    };
    try {
        for (const Change& c : changes) {
            const QVariantList orig = c.kind == nUpdateKind::Insert ? QVariantList() : c.row->orig;
            std::optional<nSavepoint> linha;
            if (savepoints)
                linha.emplace(*m_con);
            QString err;
            bool ok = true;
            if (BeforeUpdateRecord) {
                QVariantList kv;
                const QVariantList& src = c.kind == nUpdateKind::Insert ? c.row->v : c.row->orig;
                for (const QString& k : m_keyFields)
                    kv << src.value(FieldByName(k).Index());
                // A handler can refuse the row by raising an error. It counts like an error of the
                // statement: applyRow is skipped and the message goes into the reconcile list.
                try {
                    BeforeUpdateRecord(*this, c.kind, kv);
                } catch (const EnError& e) {
                    ok = false;
                    err = e.message();
                }
            }
            ok = ok && applyRow(c.row, c.kind, orig, &err);
            if (ok && AfterUpdateRecord) {
                QVariantList kv;
                for (const QString& k : m_keyFields)
                    kv << c.row->v.value(FieldByName(k).Index());
                try {
                    AfterUpdateRecord(*this, c.kind, kv);
                } catch (const EnError& e) {
                    ok = false;
                    err = e.message();
                }
            }
            if (ok) {
                if (linha)
                    linha->release();
                // The statuses are not touched yet. If a later row makes the apply fail, the
                // earlier ones are undone in the database and must still count as pending here.
                done.push_back(&c);
                continue;
            }
            if (linha)
                linha->rollback();
            nReconcileError e;
            e.kind = c.kind;
            const QVariantList& src = c.kind == nUpdateKind::Insert ? c.row->v : c.row->orig;
            for (const QString& k : m_keyFields)
                e.keyValues << src.value(FieldByName(k).Index());
            e.keyText = keyTextOf(e.keyValues);
            e.message = err;
            // A deleted row cannot be visited, so it gets -1. For the others the bookmark leads
            // the user to the row that was refused.
            e.bookmark = c.kind == nUpdateKind::Delete ? -1 : c.row->id;
            m_reconcile.push_back(e);
            if (OnReconcileError)
                OnReconcileError(m_reconcile.back());
            // A negative maxErrors tolerates any number. With 2, the third error stops the loop
            // and the whole apply is undone below. Up to that limit the good rows are kept and the
            // refused ones stay pending.
            if (maxErrors >= 0 && int(m_reconcile.size()) > maxErrors)
                break;
        }
    } catch (...) {
        desfazer();
        throw;
    }
    if (maxErrors >= 0 && int(m_reconcile.size()) > maxErrors) {
        desfazer();
        return int(m_reconcile.size());
    }
    if (aplicacao)
        aplicacao->release();
    else if (propria)
        m_con->Commit();
    // What was written becomes the new original.
    std::vector<Row*> deletedDone;
    for (const Change* c : done) {
        if (c->kind == nUpdateKind::Delete) {
            deletedDone.push_back(c->row);
        } else {
            // Done after the commit or the release of the savepoint. The written values become the
            // base for the next comparison and for the key of the next update. The version stays,
            // as no visible value changed.
            c->row->status = Row::Unmodified;
            c->row->orig = c->row->v;
            m_store->marcar(c->row);
        }
    }
    auto& del = m_store->deleted;
    del.erase(std::remove_if(del.begin(), del.end(),
                             [&](const Store::Deleted& d) {
                                 return std::find(deletedDone.begin(), deletedDone.end(), d.row.get()) != deletedDone.end();
                             }),
              del.end());
    return int(m_reconcile.size());
}

void TnClientDataSet::CancelUpdates()
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Cancel();
    auto& rows = m_store->rows;
    // The vector is changed directly here, which is allowed because reconstruir runs before the
    // maps and indexes are used again.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const std::unique_ptr<Row>& r) { return r->status == Row::Inserted; }),
               rows.end());
    for (auto& r : rows) {
        if (r->status == Row::Modified) {
            r->v = r->orig;
            r->status = Row::Unmodified;
        }
    }
    // Deleted rows go back where they were, latest deletion last.
    std::sort(m_store->deleted.begin(), m_store->deleted.end(),
              [](const Store::Deleted& a, const Store::Deleted& b) { return a.seq > b.seq; });
    // The sort puts the highest sequence first, so deletions are undone in reverse. From A, B, C
    // first A and then B are deleted, both at position 0. B goes back to 0, giving B, C, and then
    // A to 0, giving A, B, C.
    for (auto& d : m_store->deleted) {
        d.row->v = d.row->orig;
        d.row->status = Row::Unmodified;
        rows.insert(rows.begin() + std::min(d.position, rows.size()), std::move(d.row));
    }
    m_store->deleted.clear();
    m_store->reconstruir();
    bumpVersion();
    ensureView();
    notify(nDataEvent::DataSetChanged);
    syncDetails();
}

void TnClientDataSet::MergeChangeLog()
{
    // Declares the present values to be the original ones without sending anything. The pending
    // changes are forgotten, and deleted rows cannot be brought back by CancelUpdates after this.
    for (auto& r : m_store->rows) {
        r->status = Row::Unmodified;
        r->orig = r->v;
    }
    m_store->alterados.clear();
    m_store->deleted.clear();
}

// ---------------------------------------------------------------- filter and order

void TnClientDataSet::setFilter(const QString& filter, bool filtered)
{
    Filter = filter;
    Filtered = filtered;
    refreshFilter();
}

void TnClientDataSet::refreshFilter()
{
    m_parsedFilter.reset();
    if (!Filter.trimmed().isEmpty()) {
        auto toks = tokenize(Filter);
        size_t p = 0;
        using Node = ParsedFilter::Node;
        auto fail = [&](const QString& why) { throw EnError(nFormat(vEscSFiltroInvalido, {Filter, why})); };
        // Keywords are not reserved by the tokenizer. They are recognised by their place in the
        // grammar, in upper or lower case.
        auto isWord = [&](const char* w) {
            return toks[p].k == Tok::Ident && toks[p].s.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
        };
        // One function per level, from the weakest binding to the strongest: or, and, not,
        // comparison. "A = 1 or B = 2 and not C is null" becomes Or(A = 1, And(B = 2, Not(C is
        // null))). They are std::function objects because they call each other.
        std::function<std::unique_ptr<Node>()> parseOr, parseAnd, parseNot, parsePrimary;
        parsePrimary = [&]() -> std::unique_ptr<Node> {
            if (toks[p].k == Tok::LParen) {
                ++p;
                auto n = parseOr();
                if (toks[p].k != Tok::RParen)
                    fail(QStringLiteral("falta \")\""));
                ++p;
                return n;
            }
            if (toks[p].k != Tok::Ident)
                fail(QStringLiteral("esperado nome de campo"));
            QString fname = toks[p].s;
            // The filter may be written for SQL with a table or alias in front. In memory there is
            // one row of fields, so the part after the last dot is enough.
            if (fname.contains('.'))
                fname = fname.section('.', -1);
            TnField* f = FindField(fname);
            if (!f)
                fail(QStringLiteral("campo %1 inexistente").arg(fname));
            ++p;
            auto n = std::make_unique<Node>();
            n->col = f->Index();
            n->type = f->DataType();
            if (isWord("is")) {
                ++p;
                bool neg = false;
                if (isWord("not")) {
                    neg = true;
                    ++p;
                }
                if (!isWord("null"))
                    fail(QStringLiteral("esperado null"));
                ++p;
                n->kind = neg ? Node::IsNotNull : Node::IsNull;
                return n;
            }
            if (isWord("like")) {
                ++p;
                if (toks[p].k != Tok::String)
                    fail(QStringLiteral("like sem texto"));
                QString pat;
                // % becomes .* and _ becomes a single dot, while other characters are escaped so
                // that they stand for themselves. 'A_c%' gives ^A.c.*$, which must cover the whole
                // text and ignores case.
                for (const QChar ch : toks[p].s)
                    pat += ch == '%' ? QStringLiteral(".*") : ch == '_' ? QStringLiteral(".") : QRegularExpression::escape(QString(ch));
                n->kind = Node::Like;
                n->like = QRegularExpression('^' + pat + '$', QRegularExpression::CaseInsensitiveOption |
                                                                   QRegularExpression::DotMatchesEverythingOption);
                ++p;
                return n;
            }
            auto literal = [&]() -> QVariant {
                QVariant v;
                // The bare word null gives a null value, so "FIELD = null" is true for null fields
                // in this filter.
                if (toks[p].k == Tok::Ident && isWord("null")) {
                } else if (toks[p].k == Tok::Number || toks[p].k == Tok::String) {
                    const QString lit = toks[p].s;
                    try {
                        // The literal takes the type of its field. Numbers and texts for text
                        // fields are normalised, and a quoted text for another type is read as
                        // typed input, such as a date. The second attempt below covers a number
                        // token that the field accepts only in that form.
                        if (toks[p].k == Tok::Number || f->isText())
                            v = f->normalize(QVariant(lit));
                        else
                            v = f->parseText(lit);
                    } catch (const EnError&) {
                        v = f->isText() ? QVariant(lit) : f->parseText(lit);
                    }
                } else {
                    fail(QStringLiteral("esperado valor"));
                }
                ++p;
                return v;
            };
            auto comparacao = [&](const QString& op, const QVariant& lit) {
                auto c = std::make_unique<Node>();
                c->kind = Node::Cmp;
                c->col = n->col;
                c->type = n->type;
                c->op = op;
                c->lit = lit;
                return c;
            };
            auto juntar = [](Node::Kind k, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
                auto j = std::make_unique<Node>();
                j->kind = k;
                j->a = std::move(a);
                j->b = std::move(b);
                return j;
            };
            // "FIELD [not] in (a, b, ...)" and "FIELD [not] between a and b", as FilterInterval writes them.
            bool negado = false;
            // Looks one token ahead, so that "not" is consumed here just when in or between
            // follows the field name.
            if (isWord("not") && p + 1 < toks.size() && toks[p + 1].k == Tok::Ident
                && (toks[p + 1].s.compare(QLatin1String("in"), Qt::CaseInsensitive) == 0
                    || toks[p + 1].s.compare(QLatin1String("between"), Qt::CaseInsensitive) == 0)) {
                negado = true;
                ++p;
            }
            auto negar = [&](std::unique_ptr<Node> x) { return negado ? juntar(Node::Not, std::move(x), nullptr) : std::move(x); };
            if (isWord("in")) {
                ++p;
                if (toks[p].k != Tok::LParen)
                    fail(QStringLiteral("esperado \"(\" após in"));
                ++p;
                std::unique_ptr<Node> lista;
                // The list becomes a chain of equalities: in (1, 2, 3) gives Or(Or(= 1, = 2), =
                // 3). A row with a null field fails each of them, so it passes "not in (1, 2, 3)".
                for (;;) {
                    auto c = comparacao(QStringLiteral("="), literal());
                    lista = lista ? juntar(Node::Or, std::move(lista), std::move(c)) : std::move(c);
                    if (toks[p].k == Tok::Comma) {
                        ++p;
                        continue;
                    }
                    if (toks[p].k != Tok::RParen)
                        fail(QStringLiteral("falta \")\" na lista de in"));
                    ++p;
                    break;
                }
                return negar(std::move(lista));
            }
            if (isWord("between")) {
                ++p;
                auto de = comparacao(QStringLiteral(">="), literal());
                // The word "and" of a between is taken here, before parseAnd can see it as a link
                // between two conditions. Both limits are included: between 1 and 5 becomes >= 1
                // and <= 5.
                if (!isWord("and"))
                    fail(QStringLiteral("esperado and em between"));
                ++p;
                auto ate = comparacao(QStringLiteral("<="), literal());
                return negar(juntar(Node::And, std::move(de), std::move(ate)));
            }
            if (toks[p].k != Tok::Op)
                fail(QStringLiteral("esperado operador após %1").arg(fname));
            n->kind = Node::Cmp;
            n->op = toks[p].s;
            ++p;
            n->lit = literal();
            return n;
        };
        parseNot = [&]() -> std::unique_ptr<Node> {
            if (isWord("not")) {
                ++p;
                auto n = std::make_unique<Node>();
                n->kind = Node::Not;
                n->a = parseNot();
                return n;
            }
            return parsePrimary();
        };
        parseAnd = [&]() -> std::unique_ptr<Node> {
            auto l = parseNot();
            // A loop and not a recursion, so "a and b and c" groups from the left. The node built
            // so far becomes the left child of the next.
            while (isWord("and")) {
                ++p;
                auto n = std::make_unique<Node>();
                n->kind = Node::And;
                n->a = std::move(l);
                n->b = parseNot();
                l = std::move(n);
            }
            return l;
        };
        parseOr = [&]() -> std::unique_ptr<Node> {
            auto l = parseAnd();
            while (isWord("or")) {
                ++p;
                auto n = std::make_unique<Node>();
                n->kind = Node::Or;
                n->a = std::move(l);
                n->b = parseAnd();
                l = std::move(n);
            }
            return l;
        };
        auto pf = std::make_shared<ParsedFilter>();
        // The tree is installed after the whole text was understood. Leftover tokens are an error,
        // otherwise "A = 1 B = 2" would silently filter by its first half.
        pf->root = parseOr();
        if (toks[p].k != Tok::End)
            fail(QStringLiteral("texto após o fim: %1").arg(toks[p].s));
        m_parsedFilter = pf;
    }
    if (Active()) {
        m_viewDirty = true;
        ensureView();
        notify(nDataEvent::DataSetChanged);
        syncDetails();
    }
}

void TnClientDataSet::setIndexFieldNames(const QString& fields)
{
    // The names are looked up just for the error they raise, before any state is changed. An
    // unknown field therefore leaves the former order in force.
    if (!fields.trimmed().isEmpty())
        for (const QString& f : splitFields(fields))
            FieldByName(f);
    m_indexFields = fields.trimmed();
    // The name has to go, because ordemDaVista prefers a named index over this list.
    m_indexName.clear();
    m_viewDirty = true;
    if (Active()) {
        // Must come before ensureView: for a paged dataset it may fetch the first page again in
        // the new order, and the view is then built from those rows.
        seguirOrdemNasPaginas();
        ensureView();
        notify(nDataEvent::DataSetChanged);
    }
}

void TnClientDataSet::AddIndex(const nIndexDef& def)
{
    // The name is unique regardless of case; a second definition takes the place of the first.
    for (auto& ix : m_indexes)
        if (ix.name.compare(def.name, Qt::CaseInsensitive) == 0) {
            ix = def;
            return;
        }
    m_indexes.push_back(def);
}

void TnClientDataSet::setIndexName(const QString& name)
{
    if (!name.isEmpty()) {
        bool found = false;
        for (const auto& ix : m_indexes)
            if (ix.name.compare(name, Qt::CaseInsensitive) == 0) {
                found = true;
                for (const QString& f : splitFields(ix.fields))
                    FieldByName(f);
            }
        if (!found)
            throw EnError(QStringLiteral("Índice %1 inexistente em %2").arg(name, Name));
    }
    // An empty name is accepted without a check and brings back the order given by
    // setIndexFieldNames.
    m_indexName = name;
    m_viewDirty = true;
    if (Active()) {
        seguirOrdemNasPaginas();
        ensureView();
        notify(nDataEvent::DataSetChanged);
    }
}

// ---------------------------------------------------------------- search

namespace {
bool matchValue(const TnField& f, const QVariant& rowValue, const QVariant& wanted, int options)
{
    // A null looked for matches null rows and nothing else, and a null in the row matches no
    // value. An empty text is not null here, unlike in the filter's "is null".
    if (isNullV(wanted))
        return isNullV(rowValue);
    if (isNullV(rowValue))
        return false;
    if (f.isText()) {
        const Qt::CaseSensitivity cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString a = rowValue.toString(), b = wanted.toString();
        // Partial matching asks that the row's text begin with the wanted one: "Mar" finds Maria.
        // For fields that are not text the options have no effect.
        if (options & loPartialKey)
            return a.startsWith(b, cs);
        return a.compare(b, cs) == 0;
    }
    return valuesEqual(rowValue, wanted, f.DataType());
}
} // namespace

bool TnClientDataSet::Locate(const QString& fields, const QVariantList& vals, int options)
{
    checkActive();
    const QStringList names = splitFields(fields);
    if (names.size() != vals.size())
        throw EnError(QStringLiteral("Locate em %1: %2 campos e %3 valores").arg(Name).arg(names.size()).arg(vals.size()));
    std::vector<const TnField*> fs;
    QVariantList wanted;
    for (int i = 0; i < names.size(); ++i) {
        const TnField& f = FieldByName(names[i]);
        fs.push_back(&f);
        try {
            // The wanted values are converted once and not per row. A value the field cannot hold
            // cannot be in a row, so the answer is false and not an error.
            wanted << (f.isText() ? (isNullV(vals[i]) ? QVariant() : QVariant(vals[i].toString())) : f.normalize(vals[i]));
        } catch (const EnError&) {
            return false;
        }
    }
    if (m_state != nDataSetState::Browse)
        Post();
    ensureView();
    const std::function<int(size_t)> procurar = [&](size_t desde) {
        for (size_t r = desde; r < m_view.size(); ++r) {
            bool ok = true;
            for (size_t i = 0; i < fs.size() && ok; ++i)
                ok = matchValue(*fs[i], m_view[r]->v[fs[i]->Index()], wanted[int(i)], options);
            if (ok)
                return int(r);
        }
        return -1;
    };
    int achou = -1;
    bool indexado = false;
    if (options == 0) {
        // Exact values: the rows holding them come from the store's index, the first shown wins.
        std::vector<nColType> tipos;
        const std::vector<int> cols = colunasChave(names, &tipos);
        Store::Indice* ix = nullptr;
        Store::Grupo* g = nullptr;
        // The index covers the whole store, filtered rows included, and its groups have no order.
        // The position in the view is therefore asked for each candidate: -1 drops the hidden ones
        // and the smallest is the first shown.
        if (m_store->procurar(cols, tipos, wanted, int(m_fields.size()), &ix, &g)) {
            indexado = true;
            for (const Row* r : g ? g->rows : std::vector<Row*>()) {
                const int p = posicaoNaVista(r);
                if (p >= 0 && (achou < 0 || p < achou))
                    achou = p;
            }
        }
    }
    if (!indexado)
        achou = procurar(0);
    // The database is asked only after the rows in memory gave no match, and just if there are
    // rows not read.
    if (achou < 0 && (TemMaisLinhas() || TemLinhasAnteriores()))
        achou = localizarNaoLidas(fs, wanted, options, procurar);
    if (achou < 0)
        return false;
    // BeforeScroll comes after the search, so a Locate without a result returns false and leaves
    // the cursor where it was.
    emitEvent(BeforeScroll);
    setCursor(achou, true);
    m_bof = m_eof = false;
    return true;
}

QVariant TnClientDataSet::Lookup(const QString& keyFields, const QVariantList& vals, const QString& resultFields) const
{
    checkActive();
    const QStringList names = splitFields(keyFields);
    const QStringList results = splitFields(resultFields);
    ensureView();
    // Reads from the view without moving the cursor or firing events. It takes the rows as they
    // are shown and fetches no further page.
    for (const Row* r : m_view) {
        bool ok = names.size() == vals.size();
        for (int i = 0; i < names.size() && ok; ++i) {
            const TnField& f = FieldByName(names[i]);
            QVariant w;
            try {
                w = f.isText() ? QVariant(vals[i].toString()) : f.normalize(vals[i]);
            } catch (const EnError&) {
                return {};
            }
            ok = matchValue(f, r->v[f.Index()], w, 0);
        }
        if (!ok)
            continue;
        // One result field gives its value directly, several give a list in the order asked. No
        // match gives an invalid value, which cannot be told from a null in a single result field.
        if (results.size() == 1)
            return r->v[FieldByName(results.first()).Index()];
        QVariantList out;
        for (const QString& res : results)
            out << r->v[FieldByName(res).Index()];
        return out;
    }
    return {};
}

// ---------------------------------------------------------------- bookmarks and clones

nBookmark TnClientDataSet::GetBookmark() const
{
    const Row* r = currentRow();
    return r ? r->id : -1;
}

bool TnClientDataSet::BookmarkValid(nBookmark b) const
{
    if (!Active() || b < 0)
        return false;
    // A row may still be in the store and yet be hidden by the filter; its bookmark then counts as
    // not valid until the row is shown again.
    ensureView();
    const Row* r = m_store->byId(b);
    return r && posicaoNaVista(r) >= 0;
}

void TnClientDataSet::GotoBookmark(nBookmark b)
{
    checkActive();
    if (m_state != nDataSetState::Browse)
        Post();
    ensureView();
    // The check is repeated here after the Post above, which may have moved the row or taken it
    // out of the view.
    const Row* r = m_store->byId(b);
    const int pos = r ? posicaoNaVista(r) : -1;
    if (pos < 0)
        throw EnError(vEscSBookmarkInvalido);
    emitEvent(BeforeScroll);
    setCursor(pos, true);
    m_bof = m_eof = false;
}

void TnClientDataSet::CloneCursor(TnClientDataSet& source, bool keepSettings)
{
    source.checkActive();
    if (Active())
        Close();
    m_fields.clear();
    m_fieldIndex.clear();
    // The fields are copied in the same order because the shared rows are read by position: field
    // 3 here must be field 3 of the source.
    for (const auto& sf : source.m_fields) {
        TnField& f = AddField(sf->FieldName(), sf->DataType(), sf->Size(), sf->Scale());
        f.DisplayLabel = sf->DisplayLabel;
        f.Required = sf->Required;
        f.MinValue = sf->MinValue;
        f.MaxValue = sf->MaxValue;
        f.ConstraintErrorMessage = sf->ConstraintErrorMessage;
        f.DefaultExpression = sf->DefaultExpression;
        f.DisplayFormat = sf->DisplayFormat;
        f.EditFormat = sf->EditFormat;
        f.TipoDado = sf->TipoDado;
        f.ValidChars = sf->ValidChars;
        f.UpperCase = sf->UpperCase;
        f.Visible = sf->Visible;
        f.Enabled = sf->Enabled;
        f.ReadOnly = sf->ReadOnly;
        f.InUpdate = sf->InUpdate;
        f.Calculado = sf->Calculado;
        f.Definicao = sf->Definicao;
    }
    m_con = source.m_con;
    m_updateTable = source.m_updateTable;
    CommandText = source.CommandText;
    Params = source.Params;
    m_keyFields = source.m_keyFields;
    LogChanges = source.LogChanges;
    // The clone's posts go to the shared log and are not sent on their own; the log is applied
    // when ApplyUpdates is called on either dataset.
    ApplyOnPost = false;
    m_clone = true;
    m_store = source.m_store;
    // Without keepSettings the clone keeps the filter and order it had itself. The filter text is
    // parsed again here, as its tree belongs to one dataset.
    if (keepSettings) {
        Filter = source.Filter;
        Filtered = source.Filtered;
        OnFilterRecord = source.OnFilterRecord;
        m_indexFields = source.m_indexFields;
        m_indexes = source.m_indexes;
        m_indexName = source.m_indexName;
        refreshFilter();
    }
    m_state = nDataSetState::Browse;
    m_viewDirty = true;
    m_curId = -1;
    m_pos = -1;
    ensureView();
    setCursor(0, false);
    m_bof = true;
    m_eof = m_view.empty();
}

// ---------------------------------------------------------------- master-detail

void TnClientDataSet::AddInfoDetalhe(TnClientDataSet* detail, const QString& masterFields, const QString& detailFields,
                                     bool lerDoBanco)
{
    if (!detail || detail == this)
        throw EnError(QStringLiteral("Detalhe inválido para %1").arg(Name));
    const QStringList mf = splitFields(masterFields), df = splitFields(detailFields);
    if (mf.isEmpty() || mf.size() != df.size())
        throw EnError(QStringLiteral("Campos de ligação mestre/detalhe de %1 não conferem").arg(Name));
    // A dataset has one master at a time, so a former link is removed from both sides first.
    if (detail->m_master)
        detail->m_master->RemoveInfoDetalhe(detail);
    m_details.push_back({detail, mf, df});
    detail->m_master = this;
    detail->m_masterFields = mf;
    detail->m_detailFields = df;
    detail->m_masterSql = lerDoBanco;
    detail->m_masterKeyLoaded.reset();
    if (lerDoBanco && detail->Active() && detail->m_con && !detail->CommandText.trimmed().isEmpty()) {
        // Opened before the link: from now on it holds only the master's rows.
        detail->m_baseCondition = detail->m_lastOpenCondition;
        detail->m_baseParams = detail->m_lastOpenParams;
    }
    detail->syncFromMaster();
}

void TnClientDataSet::RemoveInfoDetalhe(TnClientDataSet* detail)
{
    // Called by a detail that is being destroyed as well, so it works with the pointer and its
    // link fields and reads no rows. An unlinked detail keeps the rows it last held.
    m_details.erase(std::remove_if(m_details.begin(), m_details.end(), [&](const DetailLink& l) { return l.detail == detail; }),
                    m_details.end());
    if (detail && detail->m_master == this) {
        detail->m_master = nullptr;
        detail->m_masterSql = false;
        detail->m_viewDirty = true;
    }
}

bool TnClientDataSet::masterCondition(QString* cond, QVariantMap* params, QVariantList* key) const
{
    // False means that there is no key to read by: no master, an empty one, or a null in a linking
    // field. The output lists may be partly filled by then, which is why the callers clear them.
    if (!m_master || !m_master->Active() || (m_master->IsEmpty() && m_master->State() != nDataSetState::Insert))
        return false;
    const QString alias = tableAlias();
    QStringList conds;
    for (int i = 0; i < m_detailFields.size(); ++i) {
        const TnField* mf = m_master->FindField(m_masterFields[i]);
        const TnField* df = FindField(m_detailFields[i]);
        if (!mf)
            return false;
        const QVariant v = mf->value();
        if (isNullV(v))
            return false;
        CheckIdentifier(m_detailFields[i]);
        const QString p = QStringLiteral("pMestre%1").arg(i);
        // The field gets the alias of the command's first table, because in a join the bare name
        // could belong to two tables. For the alias p and the field PEDIDO the condition reads
        // p.PEDIDO = :pMestre0.
        conds << QStringLiteral("%1%2 = :%3").arg(alias.isEmpty() ? QString() : alias + '.', m_detailFields[i], p);
        const QVariant nv = df ? df->normalize(v) : v;
        params->insert(p, nv);
        *key << nv;
    }
    *cond = conds.join(QStringLiteral(" and "));
    return true;
}

// Reads the rows of the master's current key (none while the master has no saved key).
void TnClientDataSet::loadMasterRows()
{
    QString cond;
    QVariantMap mp;
    QVariantList key;
    if (!masterCondition(&cond, &mp, &key)) {
        // No saved master key: no rows (the select still runs, so that the fields exist).
        cond = QStringLiteral("1 = 0");
        mp.clear();
        key.clear();
    }
    // The condition is made from m_baseCondition each time and not from the last one used,
    // otherwise the keys of earlier masters would be joined with `and` and no row could match.
    const QString full = m_baseCondition.trimmed().isEmpty() ? cond : QStringLiteral("(%1) and %2").arg(m_baseCondition, cond);
    QVariantMap params = m_baseParams;
    for (auto it = mp.cbegin(); it != mp.cend(); ++it)
        params.insert(it.key(), it.value());
    QVariantMap all = Params;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        all.insert(it.key(), it.value());
    // Later entries win: Params first, then the parameters of the opening, then the master's key
    // values.
    loadRows(*m_con, injectCondition(CommandText, full), all);
    m_lastOpenCondition = full;
    m_lastOpenParams = params;
    // Remembered so that syncFromMaster can skip the reading while the master's key stays the
    // same. An empty list records that the rows were read without a key, which differs from not
    // having read at all.
    m_masterKeyLoaded = key;
}

void TnClientDataSet::syncFromMaster()
{
    if (!Active())
        return;
    if (leDoMestre() && m_con && !CommandText.trimmed().isEmpty()) {
        QString cond;
        QVariantMap mp;
        QVariantList key;
        if (!masterCondition(&cond, &mp, &key))
            key.clear();
        // Scrolls and events of the master call this often, and just a new key is worth a query.
        // Two calls in a row without a master key also count as the same: both lists are empty.
        bool same = m_masterKeyLoaded.has_value() && m_masterKeyLoaded->size() == key.size();
        for (int i = 0; same && i < key.size(); ++i) {
            const TnField* df = FindField(m_detailFields[i]);
            same = valuesEqual(key[i], m_masterKeyLoaded->at(i), df ? df->DataType() : nColType::Varchar);
        }
        if (same) {
            // Same master record: the rows stay, and so does a detail record being edited.
            if (m_state == nDataSetState::Browse) {
                m_viewDirty = true;
                ensureView();
                notify(nDataEvent::DataSetChanged);
            }
            return;
        }
        // The edit belongs to a row of the store that is about to be replaced, so it is cancelled
        // before the switch.
        if (m_state != nDataSetState::Browse)
            Cancel();
        if (m_master->State() == nDataSetState::Insert && !key.isEmpty()) {
            // A record being inserted has no detail rows yet: none are read.
            m_store = std::make_shared<Store>();
            m_masterKeyLoaded = key;
        } else {
            loadMasterRows();
        }
        m_viewDirty = true;
        m_curId = -1;
        m_pos = -1;
        ensureView();
        setCursor(0, true);
        m_bof = true;
        m_eof = m_view.empty();
        notify(nDataEvent::DataSetChanged);
        syncDetails();
        return;
    }
    // A link in memory changes no rows: marking the view makes rowAccepted compare them with the
    // master's new values. An open edit is cancelled, as its row may disappear from the view.
    if (m_state != nDataSetState::Browse)
        Cancel();
    m_viewDirty = true;
    ensureView();
    setCursor(0, true);
    m_bof = true;
    m_eof = m_view.empty();
    notify(nDataEvent::DataSetChanged);
}

void TnClientDataSet::syncDetails()
{
    // While controls are disabled, a loop over the master would make the details read for each
    // row. One synchronisation is remembered and done when they are enabled again.
    if (m_disableCount > 0) {
        m_pendingDetailSync = true;
        return;
    }
    for (const auto& d : m_details)
        d.detail->syncFromMaster();
}

// ---------------------------------------------------------------- views

void TnClientDataSet::DisableControls()
{
    // Calls may be nested, and just the EnableControls that brings the count back to 0 has an
    // effect. A forgotten one leaves the details and listeners without news.
    ++m_disableCount;
}

void TnClientDataSet::EnableControls()
{
    if (m_disableCount == 0)
        return;
    if (--m_disableCount > 0)
        return;
    // The details go first, so that listeners told afterwards already find the rows that belong to
    // the current master. However many notices were held back, one DataSetChanged is sent in their
    // place.
    if (m_pendingDetailSync) {
        m_pendingDetailSync = false;
        syncDetails();
    }
    if (m_pendingNotify) {
        m_pendingNotify = false;
        notify(nDataEvent::DataSetChanged);
    }
}

int TnClientDataSet::addListener(std::function<void(const nDataEvent&)> listener)
{
    const int id = m_nextListener++;
    // The id is the handle for removeListener, since std::function objects cannot be compared with
    // each other.
    m_listeners.push_back({id, std::move(listener)});
    return id;
}

void TnClientDataSet::removeListener(int id)
{
    m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(), [&](const auto& p) { return p.first == id; }),
                      m_listeners.end());
}

void TnClientDataSet::notify(nDataEvent::Kind kind, TnField* field)
{
    if (m_disableCount > 0) {
        m_pendingNotify = true;
        return;
    }
    const nDataEvent ev{kind, field};
    const auto listeners = m_listeners;   // a listener may remove itself
    for (const auto& l : listeners)
        l.second(ev);
}

// ---------------------------------------------------------------- whole-store queries

std::vector<int> TnClientDataSet::colunasChave(const QStringList& fields, std::vector<nColType>* tipos) const
{
    std::vector<int> cols;
    for (const QString& f : fields) {
        const TnField& campo = FieldByName(f);
        cols.push_back(campo.Index());
        tipos->push_back(campo.DataType());
    }
    return cols;
}

bool TnClientDataSet::ExisteOutraLinha(const QStringList& fields, const QVariantList& vals) const
{
    if (!Active())
        return false;
    std::vector<nColType> tipos;
    const std::vector<int> cols = colunasChave(fields, &tipos);
    // The row being edited must not count as a duplicate of itself. A record being inserted is not
    // stored yet, so nothing is skipped: -1 matches no id.
    const long long skip = m_state == nDataSetState::Edit ? m_editId : -1;
    // The rows holding those values, from the store's index over the fields.
    Store::Indice* ix = nullptr;
    Store::Grupo* g = nullptr;
    // Covers the whole store, also rows a filter hides. A null group means that no row holds the
    // values; a false means that they could not be keyed, and the loop below compares row by row.
    if (m_store->procurar(cols, tipos, vals, int(m_fields.size()), &ix, &g)) {
        for (const Row* r : g ? g->rows : std::vector<Row*>())
            if (r->id != skip)
                return true;
        return false;
    }
    for (const auto& r : m_store->rows) {
        if (r->id == skip)
            continue;
        bool same = true;
        for (size_t i = 0; i < cols.size() && same; ++i)
            same = valuesEqual(r->v[cols[i]], vals.value(int(i)), tipos[i]);
        if (same)
            return true;
    }
    return false;
}

QVariant TnClientDataSet::MaiorValor(const QString& field, const QStringList& fields, const QVariantList& vals) const
{
    if (!Active())
        return {};
    const TnField& target = FieldByName(field);
    const std::pair<int, nColType> alvo{target.Index(), target.DataType()};
    std::vector<nColType> tipos;
    const std::vector<int> cols = colunasChave(fields, &tipos);
    // Shared by both ways below: over a group with each row accepted, and over the store with a
    // comparison of the key columns. Nulls are passed over, and with no value at all the result is
    // null.
    auto maior = [&](auto&& linhas, auto&& aceita) {
        QVariant best;
        for (const auto& r : linhas) {
            // The rows come as unique_ptr from the store and as plain pointers from a group; &*r
            // turns both into a Row pointer.
            if (!aceita(&*r))
                continue;
            const QVariant& v = r->v[alvo.first];
            if (!isNullV(v) && (isNullV(best) || compareValues(v, best, alvo.second, false) > 0))
                best = v;
        }
        return best;
    };
    // The largest value of each group is kept by the store's index over the fields once asked.
    Store::Indice* ix = nullptr;
    Store::Grupo* g = nullptr;
    if (m_store->procurar(cols, tipos, vals, int(m_fields.size()), &ix, &g)) {
        if (!g)
            return {};
        // The column is registered before its result is kept. From then on edits adjust the kept
        // value through `alvos`; a result stored without this would grow old at the next change.
        if (std::find(ix->alvos.begin(), ix->alvos.end(), alvo) == ix->alvos.end())
            ix->alvos.push_back(alvo);
        auto m = g->maiores.constFind(alvo.first);
        if (m != g->maiores.cend())
            return *m;
        const QVariant best = maior(g->rows, [](const Row*) { return true; });
        // A null result is kept too, and tells the next call that the group was counted and has no
        // value in this column.
        g->maiores.insert(alvo.first, best);
        return best;
    }
    return maior(m_store->rows, [&](const Row* r) {
        for (size_t i = 0; i < cols.size(); ++i)
            if (!valuesEqual(r->v[cols[i]], vals.value(int(i)), tipos[i]))
                return false;
        return true;
    });
}

bool TnClientDataSet::valoresIguais(const QVariant& a, const QVariant& b, nColType type)
{
    return valuesEqual(a, b, type);
}

int TnClientDataSet::compararValores(const QVariant& a, const QVariant& b, nColType type, bool caseInsensitive)
{
    return compareValues(a, b, type, caseInsensitive);
}
