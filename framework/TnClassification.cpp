/*
 * Formats classification texts to a plan's mask, helps while they are typed, and checks changes to
 * a plan held as a tree. The free functions work on text alone and take the width of each level
 * from the mask. TnClassification loads the plan's table into memory when activated, and its
 * checks search that copy without querying again. A caller therefore sets the connection and the
 * column names, activates, runs a check before saving, and afterwards reports the change through
 * Append or SincroDeletar.
 */
#include "TnClassification.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// Only the length of each mask group matters: "9.99.999" gives 1, 2 and 3. An empty mask would
// give a single level of width 0, so callers deal with that case first.
std::vector<int> larguras(const QString& mascara)
{
    std::vector<int> w;
    for (const QString& g : mascara.trimmed().split('.'))
        w.push_back(int(g.trimmed().size()));
    return w;
}

QString padLeft(const QString& s, int width)
{
    return s.size() >= width ? s : QString(width - s.size(), '0') + s;
}

// A group typed wider than its level: leading zeros go first; what still does not fit is cut.
QString fit(QString g, int width)
{
    // With width 2, "0012" becomes "12", "123" is cut to "12" and "5" is padded to "05". Zeros are
    // dropped only while the group is too wide, so "000" ends as "00".
    while (g.size() > width && g.startsWith('0'))
        g.remove(0, 1);
    if (g.size() > width)
        g = g.left(width);
    return padLeft(g, width);
}

void checkChars(const QString& texto)
{
    for (const QChar c : texto)
        if (!c.isDigit() && c != '.' && c != ',' && c != ' ')
            throw EnError(nFormat(vEscSClassificacaoInvalida, {texto}));
}
} // namespace

bool ValidarMascaraPlanoContas(const QString& mascara)
{
    static const QRegularExpression re(QStringLiteral("^[0-9#Xx]+(\\.[0-9#Xx]+)*$"));
    return re.match(mascara.trimmed()).hasMatch();
}

int NivelClassificacao(const QString& classificacao)
{
    const QString c = classificacao.trimmed();
    return c.isEmpty() ? 0 : int(c.count('.')) + 1;
}

QString FormatarClassificacao(const QString& mascara, const QString& texto)
{
    const QString t = texto.trimmed();
    if (mascara.trimmed().isEmpty() || t.isEmpty())
        return t;
    checkChars(t);
    const std::vector<int> w = larguras(mascara);
    QStringList out;
    if (t.contains('.') || t.contains(',')) {
        QString norm = t;
        norm.replace(',', '.').remove(' ');
        // Empty groups are skipped, so doubled or leading separators do not create a level: "1..2"
        // is read as "1.2".
        const QStringList groups = norm.split('.', Qt::SkipEmptyParts);
        for (int i = 0; i < groups.size() && i < int(w.size()); ++i)
            out << fit(groups[i], w[i]);
    } else {
        QString digits = t;
        digits.remove(' ');
        int pos = 0;
        // Under "9.99.999", "10123" is split into 1, 01 and 23 and gives "1.01.023". Digits left
        // over after the last level are dropped.
        for (size_t i = 0; i < w.size() && pos < digits.size(); ++i) {
            out << padLeft(digits.mid(pos, w[i]), w[i]);
            pos += w[i];
        }
    }
    return out.join('.');
}

QString FormatarClassificacaoGravada(const QString& mascara, const QString& classificacao)
{
    const QString t = classificacao.trimmed();
    if (t.isEmpty() || mascara.trimmed().isEmpty() || t.contains('.') || t.contains(','))
        return FormatarClassificacao(mascara, t);
    // The added "." sends the text through the separator branch as one group; the empty group
    // after it is skipped. Under "9.99", a stored "01" thus becomes "1", where typed digits would
    // give "0.01".
    return FormatarClassificacao(mascara, t + QLatin1Char('.'));
}

QString ControlarDigitoClassificacao(int key, const QString& texto, const QString& mascara)
{
    const bool digito = (key >= 48 && key <= 57) || (key >= 96 && key <= 105);
    const bool separador = key == 110 || key == 188 || key == 190 || key == 194;
    if ((!digito && !separador) || mascara.trimmed().isEmpty())
        return texto;
    const std::vector<int> w = larguras(mascara);
    const int niveis = int(w.size());
    QString raw = texto;
    raw.replace(',', '.');
    raw.remove(QRegularExpression(QStringLiteral("[^0-9.]")));
    // Noted before the split, which discards the empty group behind a final separator.
    const bool terminaEmSeparador = raw.endsWith('.');

    // Complete groups as typed, carrying digits past a level's width into the next level.
    QStringList grupos;
    for (QString g : raw.split('.', Qt::SkipEmptyParts)) {
        // Under "9.99.999", "1234" becomes 1, 23 and 4. Once all levels are filled, the rest of
        // the text is dropped.
        while (!g.isEmpty() && int(grupos.size()) < niveis) {
            const int largura = w[grupos.size()];
            grupos << g.left(largura);
            g = g.mid(largura);
            if (g.isEmpty())
                break;
        }
    }
    // A text holding only separators has no groups and clears the editor.
    if (grupos.isEmpty())
        return {};
    const int ultimo = int(grupos.size()) - 1;
    bool acrescentarSeparador = false;
    // Pads only when the separator stands at the end: under "9.99.999", "1.1." becomes "1.01.". A
    // separator typed in the middle just regroups the text. The last level gets no separator after
    // it.
    if (separador && terminaEmSeparador) {
        grupos[ultimo] = padLeft(grupos[ultimo], w[ultimo]);
        acrescentarSeparador = ultimo < niveis - 1;
    } else if (digito) {
        // A full level opens the next one: "123" becomes "1.23.", while "12" stays open as "1.2".
        acrescentarSeparador = grupos[ultimo].size() == w[ultimo] && ultimo < niveis - 1;
    }
    QString out = grupos.join('.');
    if (acrescentarSeparador)
        out += '.';
    return out;
}

// ---------------------------------------------------------------- TnClassification

void TnClassification::setActive(bool on)
{
    // Activating an active object does not reload the plan; call Refresh for that.
    if (on == m_active)
        return;
    if (on) {
        // Loads before the flag is set, so a failed read leaves the object inactive.
        Refresh();
        m_active = true;
    } else {
        m_active = false;
        m_entries.clear();
    }
}

void TnClassification::Refresh()
{
    if (!m_con)
        throw EnError(QStringLiteral("Classificação de %1 sem conexão").arg(NomeTabela));
    // The table and column names go straight into the select, so they are checked first. The type
    // column is optional and is left out of the query when empty.
    CheckIdentifier(NomeTabela);
    CheckIdentifier(Classificacao);
    CheckIdentifier(ChaveLocal);
    QString tipo = TipoConta.trimmed();
    if (!tipo.isEmpty())
        CheckIdentifier(tipo);
    nQuery q(*m_con, QStringLiteral("select %1 C, %2 K%3 from %4")
                         .arg(Classificacao, ChaveLocal, tipo.isEmpty() ? QString() : QStringLiteral(", %1 T").arg(tipo), NomeTabela));
    q.exec();
    // The rows are gathered in a local list and swapped in at the end, so an error while reading
    // keeps the previous entries.
    std::vector<Entry> entries;
    while (q.next()) {
        Entry e;
        e.classificacao = q.asString(QStringLiteral("C")).trimmed();
        e.chave = q.asString(QStringLiteral("K")).trimmed();
        // The table's 1 and 2 become 0 (heading) and 1 (analytic). Without a type column, or with
        // a null type, the entry counts as analytic, and checkPlacement then accepts nothing below
        // it.
        e.tipo = tipo.isEmpty() || q.isNull(QStringLiteral("T")) ? 1 : q.asInt(QStringLiteral("T")) - 1;
        entries.push_back(e);
    }
    m_entries = std::move(entries);
}

void TnClassification::checkActive() const
{
    if (!m_active)
        throw EnError(QStringLiteral("A verificação da classificação de %1 não está ativa").arg(NomeTabela));
}

// The returned pointer refers into m_entries and is valid only until the list changes.
const TnClassification::Entry* TnClassification::byKey(const QString& chave) const
{
    const QString k = chave.trimmed();
    for (const auto& e : m_entries)
        if (e.chave == k)
            return &e;
    return nullptr;
}

// exceptKey leaves out the record being changed, so it does not clash with itself; when empty, all
// entries are compared.
const TnClassification::Entry* TnClassification::byClassif(const QString& classificacao, const QString& exceptKey) const
{
    const QString c = classificacao.trimmed();
    const QString except = exceptKey.trimmed();
    for (const auto& e : m_entries)
        if (e.classificacao == c && (except.isEmpty() || e.chave != except))
            return &e;
    return nullptr;
}

bool TnClassification::hasSubordinates(const QString& classificacao, const QString& exceptKey) const
{
    // The final "." keeps neighbours apart: "1.1." matches "1.1.01" but not "1.10".
    const QString prefix = classificacao.trimmed() + '.';
    for (const auto& e : m_entries)
        if (e.classificacao.startsWith(prefix) && (exceptKey.isEmpty() || e.chave != exceptKey.trimmed()))
            return true;
    return false;
}

// The rules shared by insert and update, in the order in which their messages appear: shape,
// duplicate, first-level rules, then the heading above. The shape test comes first because it
// ensures there are no empty groups, which the level count and the parent text rely on.
void TnClassification::checkPlacement(const QString& classificacao, int tipo, const QString& chave) const
{
    const QString c = classificacao.trimmed();
    static const QRegularExpression shape(QStringLiteral("^\\d+(\\.\\d+)*$"));
    if (!shape.match(c).hasMatch())
        throw EnError(nFormat(vEscSClassificacaoInvalida, {c}));
    // An analytic entry that meets an existing heading gets its own message; other duplicates get
    // the general one.
    if (const Entry* e = byClassif(c, chave))
        throw EnError(e->tipo == 0 && tipo == 1 ? MsgAnaliticaSinteticaIgual : MsgTituloExistente);
    const int nivel = NivelClassificacao(c);
    if (nivel == 1) {
        // Compared as a number, so "01" is accepted as 1 too.
        if (PrimeiroNivel1 && c.toLongLong() != 1)
            throw EnError(MsgPrimeiroNivel1);
        if (tipo == 1 && !PrimeiroNivelAnalitico)
            throw EnError(MsgCom1NivelDevemSerTitulo);
        return;
    }
    // Drops the last group: "1.02.003" has level 3 and its parent is "1.02".
    const QString pai = c.section('.', 0, nivel - 2);
    const Entry* p = byClassif(pai, {});
    if (!p)
        throw EnError(MsgFaltaTituloNivelAnterior);
    if (p->tipo != 0)
        throw EnError(MsgFaltaTitulo);
}

void TnClassification::CheckInsert(const QString& classificacao, int tipo, const QString& chave) const
{
    checkActive();
    checkPlacement(classificacao, tipo, chave);
}

void TnClassification::CheckUpdate(const QString& classificacao, int tipo, const QString& chave) const
{
    checkActive();
    const Entry* e = byKey(chave);
    if (!e)
        throw EnError(MsgNaoEncontrada);
    // The classification from the loaded plan, not the new one, decides whether subordinates would
    // lose their heading.
    const QString antiga = e->classificacao;
    checkPlacement(classificacao, tipo, chave);
    // A heading that still has subordinates keeps its place and stays a heading.
    if (hasSubordinates(antiga, chave) && (classificacao.trimmed() != antiga || tipo != 0))
        throw EnError(MsgComSubordinadasNoPlano);
}

// Only checks; the caller deletes the row and then calls SincroDeletar.
void TnClassification::CheckDelete(const QString& chave) const
{
    checkActive();
    const Entry* e = byKey(chave);
    if (!e)
        throw EnError(MsgNaoEncontrada);
    if (hasSubordinates(e->classificacao, chave))
        throw EnError(MsgComSubordinadasNoPlano);
}

// Changes only the copy in memory and checks nothing, so the placement must have been checked
// before. An entry with the same key is replaced, which also covers a record that was moved.
void TnClassification::Append(const QString& classificacao, const QString& chave, int tipo)
{
    const QString k = chave.trimmed();
    for (auto& e : m_entries)
        if (e.chave == k) {
            e.classificacao = classificacao.trimmed();
            e.tipo = tipo;
            return;
        }
    m_entries.push_back({classificacao.trimmed(), k, tipo});
}

// An unknown key leaves the list unchanged.
void TnClassification::SincroDeletar(const QString& chave)
{
    const QString k = chave.trimmed();
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.chave == k; }),
                    m_entries.end());
}
