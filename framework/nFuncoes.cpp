/*
 * Turns pt-BR text into stored values and back, does small date and money arithmetic, opens a
 * module's INI file and reorders rows in a table. Text conversion has two paths: hand-written
 * scanners read plain ASCII, and regular expressions take the rest. MontarTipoData relies on
 * nStrToFloat for decimals, and both duration formatters end in one pattern expander that works in
 * seconds. MoverRegistro stands apart: it writes straight to the database in a transaction, then
 * rereads the dataset and finds the moved row by its new key.
 */
#include "nFuncoes.h"

#include "TnClientDataSet.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

// The title is joined to the first line with nothing between them, so it must bring its own line
// break or space.
QString TemDados(const QString& titulo, const QStringList& linhas)
{
    QStringList ditas;
    for (const QString& l : linhas)
        if (!l.trimmed().isEmpty())
            ditas << l.trimmed();
    if (ditas.isEmpty())
        return {};
    return titulo + ditas.join(QLatin1Char('\n'));
}

namespace {
bool digitoAscii(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Whether an ASCII text is a number grouped by thousands with dots ("-1.234.567,89"): 1 to 3 digits,
// groups of a dot and 3 digits, optionally a comma and decimals.
bool agrupadoAscii(const QString& t)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    qsizetype inicio = i;
    while (i < n && digitoAscii(t[i]))
        ++i;
    // Four or more leading digits mean the dots are not grouping: "1234.567" is refused here.
    if (i == inicio || i - inicio > 3)
        return false;
    int grupos = 0;
    // The bound i + 3 < n guarantees that the three digits after the dot exist before they are
    // read.
    while (i + 3 < n && t[i] == QLatin1Char('.') && digitoAscii(t[i + 1]) && digitoAscii(t[i + 2]) && digitoAscii(t[i + 3])) {
        i += 4;
        ++grupos;
    }
    // Without one dot group the text is a plain number such as "12,5", which nStrToFloat handles
    // without removing dots.
    if (grupos == 0)
        return false;
    if (i < n && t[i] == QLatin1Char(',')) {
        ++i;
        while (i < n && digitoAscii(t[i]))
            ++i;
    }
    // Leftover characters refuse the text: "1.2345" consumes ".234" and stops at the 5.
    return i == n;
}

// "[-]h:mm[:ss]" read by hand: 1 read (seconds in *segundos), 0 not a duration, -1 hours too long to
// tell here.
int lerTempoAscii(const QString& t, long long* segundos)
{
    qsizetype i = 0;
    const bool negativo = !t.isEmpty() && t[0] == QLatin1Char('-');
    if (negativo)
        ++i;
    long long partes[3] = {0, 0, 0};
    int n = 0;
    for (;;) {
        const qsizetype inicio = i;
        long long v = 0;
        for (; i < t.size() && digitoAscii(t[i]); ++i) {
            // Stopping at 15 digits keeps v below 10^15, so the hours times 3600 still fit in 64
            // bits. The -1 sends the caller to its regular expression.
            if (i - inicio >= 15)
                return -1;
            v = v * 10 + (t[i].unicode() - '0');
        }
        const qsizetype tam = i - inicio;
        // An empty part refuses "1:" and ":30". Only the first part may be long; minutes and
        // seconds have at most two digits and stop at 59.
        if (tam == 0 || (n > 0 && (tam > 2 || v > 59)))
            return 0;
        partes[n++] = v;
        if (i == t.size())
            break;
        // Checking n == 3 here also keeps a fourth part from being written past the end of partes.
        if (t[i] != QLatin1Char(':') || n == 3)
            return 0;
        ++i;
    }
    // A lone number such as "90" is not a duration, because its unit would be unknown.
    if (n < 2)
        return 0;
    const long long s = partes[0] * 3600 + partes[1] * 60 + partes[2];
    *segundos = negativo ? -s : s;
    return 1;
}

bool ascii(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}
} // namespace

nDecimal nStrToFloat(const QString& texto)
{
    QString t = texto.trimmed();
    if (t.isEmpty())
        return nDecimal();
    static const QRegularExpression agrupado(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
    // "1.234,56" is grouped and loses its dot, while "1.5" is not and keeps it as the decimal
    // point. "1234.567,8" has both signs without valid grouping, so it throws.
    if (ascii(t) ? agrupadoAscii(t) : agrupado.match(t).hasMatch())
        t.remove(QLatin1Char('.'));
    else if (t.contains(QLatin1Char(',')) && t.contains(QLatin1Char('.')))
        throw EnError(QStringLiteral("\"%1\" não é um número válido").arg(texto.trimmed()));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    nDecimal d;
    if (!nDecimal::tryParse(t, &d))
        throw EnError(QStringLiteral("\"%1\" não é um número válido").arg(texto.trimmed()));
    return d;
}

QString MontarTipoData(const QString& texto, int tipo)
{
    const QString t = texto.trimmed();
    switch (tipo) {
    case ntmData: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : t;
    }
    case ntmDataHora: {
        // The form with seconds is tried first; a text without them is stored with ":00".
        for (const char* f : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
            const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(f));
            if (d.isValid())
                return d.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        return t;
    }
    case ntmDecimal: {
        nDecimal d;
        // The exception only signals that the text is no number. Blank text does not throw, so it
        // comes back as zero written out.
        try {
            d = nStrToFloat(t);
        } catch (const EnError&) {
            return t;
        }
        return d.toString();
    }
    // "1:02:05" gives "3725" and "-0:30" gives "-1800".
    case ntmTempo: {
        if (ascii(t)) {
            long long s = 0;
            const int lido = lerTempoAscii(t, &s);
            if (lido == 1)
                return QString::number(s);
            if (lido == 0)
                return t;
        }
        // Reached by texts with non-ASCII characters and by those whose digit run was too long for
        // the scanner.
        static const QRegularExpression re(QStringLiteral("^(-)?(\\d+):([0-5]?\\d)(?::([0-5]?\\d))?$"));
        const auto m = re.match(t);
        if (!m.hasMatch())
            return t;
        const long long s = m.captured(2).toLongLong() * 3600 + m.captured(3).toLongLong() * 60
            + (m.captured(4).isEmpty() ? 0 : m.captured(4).toLongLong());
        return QString::number(m.captured(1).isEmpty() ? s : -s);
    }
    default:
        return t;
    }
}

nDecimal RoundValor(const nDecimal& valor, int casas)
{
    return valor.rounded(casas);
}

int MonthsBetween(const QDate& inicio, const QDate& fim)
{
    if (!inicio.isValid() || !fim.isValid())
        throw EnError(QStringLiteral("Período inválido: informe as datas inicial e final"));
    if (fim < inicio)
        throw EnError(QStringLiteral("Período inválido: a data final %1 é anterior à inicial %2")
                          .arg(fim.toString(QStringLiteral("dd/MM/yyyy")), inicio.toString(QStringLiteral("dd/MM/yyyy"))));
    // Days do not count: 20/11/2023 to 05/02/2024 is 12 + 2 - 11 + 1 = 4.
    return (fim.year() - inicio.year()) * 12 + fim.month() - inicio.month() + 1;
}

nDecimal Dividir(const nDecimal& a, const nDecimal& b, int casas)
{
    if (b.isZero())
        return nDecimal();
    return a.divide(b, casas);
}

namespace {
// `v` in decimal, left-padded with zeros to `largura` digits.
void anexarNumero(QString& r, long long v, int largura)
{
    char d[24];
    int n = 0;
    // The loop runs at least once so that zero yields a digit. Digits come out last first and are
    // read back in reverse below; a number wider than largura is not cut.
    do {
        d[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int k = n; k < largura; ++k)
        r += QLatin1Char('0');
    while (n > 0)
        r += QLatin1Char(d[--n]);
}

QString duracao(long long segundos, const QString& formato)
{
    const bool negativo = segundos < 0;
    const long long s = negativo ? -segundos : segundos;
    // Hours are not wrapped at 24: 90000 seconds are 25 hours.
    const long long h = s / 3600, m = (s / 60) % 60, ss = s % 60;
    QString r;
    r.reserve(formato.size() + 8);
    if (negativo)
        r += QLatin1Char('-');
    for (int i = 0; i < formato.size(); ++i) {
        if (formato.at(i) == QLatin1Char('%') && i + 1 < formato.size()) {
            const QChar c = formato.at(i + 1).toLower();
            int n = 0;
            // Counts the run of the same letter, in either case, as the requested width. Adding n
            // to i lands on the run's last letter, and the loop's own increment steps past it.
            while (i + 1 + n < formato.size() && formato.at(i + 1 + n).toLower() == c)
                ++n;
            if (c == QLatin1Char('h')) {
                anexarNumero(r, h, n);
                i += n;
                continue;
            }
            if (c == QLatin1Char('m') || c == QLatin1Char('s')) {
                anexarNumero(r, c == QLatin1Char('m') ? m : ss, qMax(n, 2));
                i += n;
                continue;
            }
        }
        // A "%" before any other letter, or at the end of the pattern, is copied as written.
        r += formato.at(i);
    }
    return r;
}
} // namespace

QString ConverteSegundoEmHoraStr(long long segundos, const QString& formato)
{
    return duracao(segundos, formato);
}

QString ConverteMinutoEmHoraStr(long long minutos, const QString& formato)
{
    // -90 minutes become -5400 seconds, shown as "-01:30" by the default pattern.
    return duracao(minutos * 60, formato);
}

std::unique_ptr<QSettings> CriarINIModuloCfg(const QString& modulo)
{
    // The module name becomes a file name, so dots and path separators are refused and the file
    // stays directly inside pasta.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!nome.match(modulo).hasMatch())
        throw EnError(QStringLiteral("Nome de módulo inválido para o arquivo de configuração: %1").arg(modulo));
    QString pasta = qEnvironmentVariable("VESC_CONFIG_DIR");
    if (pasta.isEmpty())
        pasta = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (pasta.isEmpty())
        pasta = QDir::homePath() + QStringLiteral("/.config/vEsc");
    QDir().mkpath(pasta);
    // The caller owns the settings object; QSettings writes pending changes when it is destroyed.
    return std::make_unique<QSettings>(pasta + QLatin1Char('/') + modulo + QStringLiteral(".ini"), QSettings::IniFormat);
}

QString PegarSectionUsuario(int codigoUsuario, const QString& janela)
{
    // The window name is inserted last, so a "%" inside it is not taken for a placeholder.
    return QStringLiteral("U%1_%2").arg(codigoUsuario).arg(janela);
}

bool MoverRegistro(const QString& direcao, TnClientDataSet& cds, const QString& campo)
{
    const QString dir = direcao.trimmed().toLower();
    if (dir != QLatin1String("acima") && dir != QLatin1String("abaixo"))
        throw EnError(QStringLiteral("Direção inválida para mover o registro: %1 (use acima ou abaixo)").arg(direcao));
    if (cds.State() != nDataSetState::Browse)
        throw EnError(QStringLiteral("É necessário gravar o registro antes."));
    // This comes before the pending-change check, so an empty dataset answers false instead of
    // raising an error.
    if (cds.IsEmpty())
        return false;
    if (cds.ChangeCount() > 0)
        throw EnError(QStringLiteral("É necessário gravar o registro antes."));
    // The sequence is the named key column when it is the last one, otherwise the key column after it;
    // the key columns before the sequence form the group that is numbered.
    const QStringList chave = cds.keyFields();
    int pos = -1;
    for (int i = 0; i < chave.size(); ++i)
        if (chave.at(i).compare(campo, Qt::CaseInsensitive) == 0)
            pos = i;
    if (pos < 0)
        throw EnError(QStringLiteral("%1 não é campo chave de %2").arg(campo, cds.UpdateTableName()));
    // With the key EMPRESA;TAREFA;SEQ and campo TAREFA, the sequence is SEQ and the group is
    // EMPRESA plus TAREFA.
    if (pos < chave.size() - 1)
        ++pos;
    const QString seq = chave.at(pos).toUpper();
    const QString tabela = cds.UpdateTableName();
    // Names cannot be bound as parameters and go into the SQL text, so they pass through
    // CheckIdentifier first; values are bound.
    CheckIdentifier(tabela);
    CheckIdentifier(seq);
    if (!cds.conexao())
        throw EnError(QStringLiteral("%1 não tem conexão com o banco de dados").arg(cds.Name));
    nDMConexao& con = *cds.conexao();

    // Keeps the where clause valid when the sequence is the only key column.
    QString grupo = QStringLiteral("1=1");
    QVariantList valores;
    for (int i = 0; i < pos; ++i) {
        CheckIdentifier(chave.at(i));
        grupo += QStringLiteral(" and %1 = :g%2").arg(chave.at(i).toUpper()).arg(i);
        valores << cds.FieldByName(chave.at(i)).value();
    }
    auto ligar = [&](nQuery& q) {
        for (int i = 0; i < valores.size(); ++i)
            q.bind(QStringLiteral("g%1").arg(i), valores.at(i));
    };
    const long long atual = cds.FieldByName(seq).value().toLongLong();

    nTransaction tx(con);
    nQuery lista(con, QStringLiteral("select %1 from %2 where %3 order by %1").arg(seq, tabela, grupo));
    ligar(lista);
    lista.exec();
    QList<long long> seqs;
    while (lista.next())
        seqs << lista.value(0).toLongLong();
    lista.finish();
    const int i = int(seqs.indexOf(atual));
    // The sequence value held by the dataset is no longer in the table, so there is no position to
    // move from.
    if (i < 0)
        throw EnError(QStringLiteral("O registro foi excluído por outro usuário"));
    const int j = dir == QLatin1String("acima") ? i - 1 : i + 1;
    // At either end nothing is updated, so gaps in the numbering stay as they are.
    if (j < 0 || j >= seqs.size())
        return false;
    // Out of the way first (below every value in use and below 1), then 1..n: every statement keeps the
    // key unique, also on an engine that checks it row by row.
    const long long vao = seqs.last() - seqs.first() + 1 + qMax(seqs.last(), 0LL);
    // With sequences 2, 5, 9 vao is 9 - 2 + 1 + 9 = 17, giving -15, -12, -8. The new values lie
    // below the old ones, so no row collides midway.
    nQuery afastar(con, QStringLiteral("update %1 set %2 = %2 - :vao where %3").arg(tabela, seq, grupo));
    ligar(afastar);
    afastar.bind("vao", vao).exec();
    QList<long long> ordem = seqs;
    ordem.swapItemsAt(i, j);
    nQuery numerar(con, QStringLiteral("update %1 set %2 = :novo where %3 and %2 = :velho").arg(tabela, seq, grupo));
    // Moving 5 up in that example makes ordem 5, 2, 9: -12 becomes 1, -15 becomes 2 and -8 becomes
    // 3. Rows are found by their shifted value, hence the subtraction of vao.
    for (int k = 0; k < ordem.size(); ++k) {
        ligar(numerar);
        numerar.bind("novo", k + 1).bind("velho", ordem.at(k) - vao).exec();
    }
    tx.commit();

    // Must follow the commit, because the dataset still holds the old sequence values that Locate
    // would miss.
    cds.Refresh();
    QStringList campos;
    QVariantList alvo;
    for (int k = 0; k < pos; ++k) {
        campos << chave.at(k);
        alvo << valores.at(k);
    }
    campos << seq;
    // List positions start at 0 and sequences at 1, so the row now at position j carries j + 1.
    alvo << (j + 1);
    cds.Locate(campos.join(QLatin1Char(';')), alvo);
    return true;
}
