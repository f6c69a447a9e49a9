/*
 * Implements five formula functions and adds them to, or removes them from, the global repository.
 * Each registered lambda converts its arguments and returns a value; a bad argument leaves through
 * valorErro as an exception. Numbers pass from FormatarNumero to secoes, which splits the format,
 * then to lerSecao, which reads one section, and to aplicarSecao, which lays out the absolute
 * value. Dates are formatted in a single left-to-right pass over the format. gerEMP and gerPAG
 * depend on the sheet's owner, which planilha() resolves, and echo their own call when there is
 * none.
 */
#include "vEscFuncoesPlanilha_U.h"

#include "TnDMPlanilha.h"
#include "nExceptions.h"

#include <QLocale>

namespace {

// Callers rely on this never returning: they go on without a return value or a further check after
// calling it.
[[noreturn]] void valorErro(const QString& mensagem)
{
    throw EnFormulaErro({nFormulaValorErro, mensagem});
}

// The sheet's owner when it is the framework's spreadsheet module; null outside one; an error when the
// sheet belongs to something else.
TnDMPlanilha* planilha(const nFormulaContexto& ctx)
{
    QObject* dono = ctx.Dono();
    if (!dono)
        return nullptr;
    // The cast also accepts classes derived from TnDMPlanilha and gives null for unrelated ones.
    auto* p = qobject_cast<TnDMPlanilha*>(dono);
    if (!p)
        valorErro(QStringLiteral("A planilha pertence a %1 e não ao módulo de planilhas PegarDM").arg(QString::fromLatin1(dono->metaObject()->className())));
    return p;
}

bool faltando(const QVariant& v)
{
    // QVariantList::value() gives an invalid QVariant past the end of the list, so an omitted
    // argument and a null one are treated alike.
    return !v.isValid() || v.isNull();
}

constexpr int kMaxTexto = 32767;   // the longest text a cell holds

// One section of a number format, read into its pieces.
struct SecaoNumero {
    // Literal text before and after the placeholders. The section "R$ "#,##0.00 reads as prefix
    // "R$ ", one required integer digit, grouping on, and two decimals that are both required.
    QString prefixo, sufixo;
    int inteirosMin = 0;     // "0" before the decimal point
    bool temInteiros = false;
    int decimaisMax = 0;     // placeholders after the point
    int decimaisMin = 0;     // up to the last "0" after the point
    bool milhar = false;
};

// Splits a format at semicolons outside quotes. The quotes stay in the pieces for lerSecao to
// interpret, and the list holds at least one piece, possibly empty.
QStringList secoes(const QString& formato)
{
    QStringList out{QString()};
    QChar aspa;
    for (const QChar c : formato) {
        // Only the quote character that opened the text closes it, so an apostrophe may stand
        // inside double quotes and the reverse.
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
        } else if (c == QLatin1Char(';')) {
            out << QString();
            continue;
        }
        out.last() += c;
    }
    // Rejecting an open quote here lets lerSecao assume that quotes are balanced.
    if (!aspa.isNull())
        valorErro(QStringLiteral("Formato \"%1\" com texto sem aspas de fechamento").arg(formato));
    return out;
}

// Reads one section character by character. Unquoted 0, #, the first point and commas before it
// are layout; everything else is literal text.
SecaoNumero lerSecao(const QString& s)
{
    SecaoNumero r;
    bool viuDigito = false, ponto = false;
    QChar aspa;
    for (const QChar c : s) {
        // Chosen anew for each character: literals go to the prefix until the first placeholder or
        // point, and to the suffix after it.
        QString& literal = viuDigito ? r.sufixo : r.prefixo;
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            else
                literal += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspa = c;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            // With "00-00" the dash is dropped and four integer digits are required, so 1234 gives
            // "1234".
            if (!r.sufixo.isEmpty() && viuDigito)
                r.sufixo.clear();   // text between placeholders is not kept
            viuDigito = true;
            if (ponto) {
                ++r.decimaisMax;
                // A 0 also makes the decimals before it required: "0.#0" has a minimum of two,
                // "0.0#" a minimum of one.
                if (c == QLatin1Char('0'))
                    r.decimaisMin = r.decimaisMax;
            } else {
                r.temInteiros = true;
                if (c == QLatin1Char('0'))
                    ++r.inteirosMin;
            }
        } else if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            // The point counts as the start of the number, so text after it belongs to the suffix
            // even if no integer placeholder came first.
            viuDigito = true;
        } else if (c == QLatin1Char(',') && !ponto) {
            // The position of the comma does not matter: one anywhere before the point turns on
            // grouping by thousands.
            r.milhar = true;
        } else {
            literal += c;
        }
    }
    return r;
}

// Expects a value without sign; the caller adds the minus or picks a section that draws its own.
QString aplicarSecao(const nDecimal& absoluto, const SecaoNumero& s, const QLocale& loc)
{
    // Rounding comes first so that a carry reaches the integer digits: 12.5 under "000" becomes 13
    // and then "013".
    const nDecimal v = absoluto.rounded(s.decimaisMax);
    const QString plano = v.toString(s.decimaisMax);   // "1234.50"
    QString inteiros = plano.section(QLatin1Char('.'), 0, 0);
    QString decimais = s.decimaisMax > 0 ? plano.section(QLatin1Char('.'), 1) : QString();
    // With no required integer digit a zero is dropped, so 0.5 under "#.00" gives ",50" and 0
    // under "#" gives an empty number.
    if (inteiros == QLatin1String("0") && s.inteirosMin == 0)
        inteiros.clear();
    while (inteiros.size() < s.inteirosMin)
        inteiros.prepend(QLatin1Char('0'));
    // Grouping follows the padding, so added zeros are grouped as well: 12 under "0,000" gives
    // "0.012".
    if (s.milhar && inteiros.size() > 3) {
        QString agrupado;
        for (int i = 0; i < inteiros.size(); ++i) {
            // A separator goes in where a multiple of three digits remains: in 1234567 before the
            // 2 and before the 5.
            if (i > 0 && (inteiros.size() - i) % 3 == 0)
                agrupado += loc.groupSeparator();
            agrupado += inteiros[i];
        }
        inteiros = agrupado;
    }
    // Optional decimals are cut only while they are zeros: 2 under "0.0#" goes from "00" to "0"
    // and prints "2,0".
    while (decimais.size() > s.decimaisMin && decimais.endsWith(QLatin1Char('0')))
        decimais.chop(1);
    QString numero = inteiros;
    // The decimal mark appears only if a decimal is left.
    if (!decimais.isEmpty())
        numero += loc.decimalPoint() + decimais;
    return s.prefixo + numero + s.sufixo;
}

QString nomeMes(const QLocale& loc, int mes, bool longo)
{
    return loc.monthName(mes, longo ? QLocale::LongFormat : QLocale::ShortFormat);
}

} // namespace

long long TvEscFuncoesPlanilha::ArredondarPar(const nDecimal& valor)
{
    // Truncation goes toward zero and the remainder loses its sign, so both signs share one
    // comparison and passo gives the direction.
    const nDecimal inteiro = valor.truncated(0);
    const nDecimal resto = (valor - inteiro).abs();
    const nDecimal meio = nDecimal::parse(QStringLiteral("0.5"));
    long long n = inteiro.toLongLong();
    const long long passo = valor.isNegative() ? -1 : 1;
    // An exact half moves only from an odd number: 2.5 stays at 2 and 3.5 goes to 4. The test is
    // against zero because the remainder of a negative odd number is -1 in C++, so -3.5 correctly
    // goes to -4.
    if (resto > meio || (resto == meio && n % 2 != 0))
        n += passo;
    return n;
}

QString TvEscFuncoesPlanilha::FormatarNumero(const nDecimal& valor, const QString& formato)
{
    const QLocale loc(QLocale::Portuguese, QLocale::Brazil);
    // A blank format shows the value's own decimals without trailing zeros and without grouping.
    if (formato.trimmed().isEmpty()) {
        QString s = valor.toString();
        // The point is checked first because cutting zeros from a whole number would turn 100 into
        // 1.
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
        return s.replace(QLatin1Char('.'), loc.decimalPoint());
    }
    const QStringList partes = secoes(formato);
    if (partes.size() > 3)
        valorErro(QStringLiteral("Formato \"%1\" com mais de três seções").arg(formato));
    const SecaoNumero positivo = lerSecao(partes[0]);
    // The zero section is chosen after rounding to the first section's decimals and before the
    // sign is looked at: with "0.00;-0.00;"zero"" both 0.001 and -0.001 print "zero".
    if (partes.size() == 3 && !partes[2].isEmpty() && valor.rounded(positivo.decimaisMax).isZero())
        return aplicarSecao(nDecimal(), lerSecao(partes[2]), loc);
    if (valor.isNegative()) {
        // The negative section gets the absolute value and supplies its own sign, so "(0.00)"
        // turns -2.5 into "(2,50)". An empty second section falls back to the first one with a
        // minus.
        if (partes.size() >= 2 && !partes[1].isEmpty())
            return aplicarSecao(valor.abs(), lerSecao(partes[1]), loc);
        const QString s = aplicarSecao(valor.abs(), positivo, loc);
        // The minus is left out when the rounded value is zero, so -0.001 under "0.00" prints
        // "0,00".
        return valor.abs().rounded(positivo.decimaisMax).isZero() ? s : QStringLiteral("-") + s;
    }
    return aplicarSecao(valor, positivo, loc);
}

QString TvEscFuncoesPlanilha::FormatarDataHora(const QDateTime& valor, const QString& formato)
{
    const QLocale loc(QLocale::Portuguese, QLocale::Brazil);
    // A blank format acts as "c", the general date and time.
    const QString f = formato.trimmed().isEmpty() ? QStringLiteral("c") : formato;
    const QDate d = valor.date();
    const QTime t = valor.time();
    const auto dois = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    QString out;
    // Only d and m clear this flag. The colon in "hh:mm" leaves it set, which is why mm there
    // means minutes.
    bool depoisDeHora = false;   // "m" right after an hour is the minute
    int i = 0;
    // Counts how often the letter repeats from the current position, in either case. It expects c
    // in lower case and does not advance i; each branch does that itself.
    const auto corrida = [&](QChar c) {
        int n = 0;
        while (i + n < f.size() && f[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < f.size()) {
        const QChar c = f[i];
        const QChar l = c.toLower();
        // Quoted text is copied unread; without the quotes the d in 'de' would print the day.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int fim = int(f.indexOf(c, i + 1));
            if (fim < 0)
                valorErro(QStringLiteral("Formato \"%1\" com texto sem aspas de fechamento").arg(formato));
            out += f.mid(i + 1, fim - i - 1);
            i = fim + 1;
            continue;
        }
        // Tested before the single letters, or the m's of the marker would be read as months.
        if (f.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (l == QLatin1Char('d')) {
            const int n = corrida(l);
            // One or two letters give the day number, three or four its name, five the short date,
            // and six or more the long date.
            if (n == 1) out += QString::number(d.day());
            else if (n == 2) out += dois(d.day());
            else if (n == 3) out += loc.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4) out += loc.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5) out += d.toString(QStringLiteral("dd/MM/yyyy"));
            else out += loc.toString(d, QLocale::LongFormat);
            i += n;
            depoisDeHora = false;
        } else if (l == QLatin1Char('m')) {
            const int n = corrida(l);
            // Three or more m's give the month name even right after an hour.
            if (depoisDeHora && n <= 2)
                out += n == 1 ? QString::number(t.minute()) : dois(t.minute());
            else if (n == 1) out += QString::number(d.month());
            else if (n == 2) out += dois(d.month());
            else out += nomeMes(loc, d.month(), n >= 4);
            i += n;
            depoisDeHora = false;
        } else if (l == QLatin1Char('y')) {
            const int n = corrida(l);
            out += n <= 2 ? dois(d.year() % 100) : QString::number(d.year());
            i += n;
        } else if (l == QLatin1Char('h')) {
            const int n = corrida(l);
            out += n == 1 ? QString::number(t.hour()) : dois(t.hour());
            i += n;
            depoisDeHora = true;
            continue;
        } else if (l == QLatin1Char('n')) {
            const int n = corrida(l);
            out += n == 1 ? QString::number(t.minute()) : dois(t.minute());
            i += n;
        } else if (l == QLatin1Char('s')) {
            const int n = corrida(l);
            out += n == 1 ? QString::number(t.second()) : dois(t.second());
            i += n;
        } else if (l == QLatin1Char('z')) {
            const int n = corrida(l);
            out += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0')) : QString::number(t.msec());
            i += n;
        } else if (l == QLatin1Char('c') ) {
            out += d.toString(QStringLiteral("dd/MM/yyyy"));
            // Midnight counts as a date without time: 45717 prints "01/03/2025", while 45717,5
            // prints "01/03/2025 12:00:00".
            if (t != QTime(0, 0))
                out += QLatin1Char(' ') + t.toString(QStringLiteral("hh:mm:ss"));
            ++i;
        } else if (l == QLatin1Char('t')) {
            const int n = corrida(l);
            out += t.toString(n >= 2 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
            i += n;
        } else {
            out += c;   // "/", ":", spaces and other text
            ++i;
            continue;
        }
    }
    return out;
}

// Each entry gives the name, the token, the fewest and most arguments, and the function. Optional
// arguments may therefore be absent, and the lambdas read them with value(), which tolerates short
// lists.
void TvEscFuncoesPlanilha::Registrar()
{
    nFormulaRepositorio& r = nFormulaRepositorio::instance();
    r.Registrar({gerEMP, kTokenEmp, 0, 2, [](const QVariantList& a, const nFormulaContexto& ctx) -> QVariant {
                     if (TnDMPlanilha* p = planilha(ctx))
                         return p->EmpresaFuncao(a);
                     // Without an owner the call is echoed with its first argument only:
                     // gerEMP("NOMEEMPRESA"; 5) gives "Emp(NOMEEMPRESA)".
                     return QStringLiteral("Emp(") + nFormulaTexto(a.value(0)) + QLatin1Char(')');
                 }});
    r.Registrar({gerPAG, kTokenPag, 0, 0, [](const QVariantList&, const nFormulaContexto& ctx) -> QVariant {
                     if (TnDMPlanilha* p = planilha(ctx))
                         return p->PaginaFuncao();
                     return QStringLiteral("Pag()");
                 }});
    r.Registrar({FORMATARDATAHORA, kTokenDataHora, 0, 2, [](const QVariantList& a, const nFormulaContexto&) -> QVariant {
                     // The date is required although the registered minimum is zero, so its
                     // absence is reported here; a missing format falls back to the general one.
                     if (faltando(a.value(0)))
                         valorErro(QStringLiteral("Informe a data"));
                     return FormatarDataHora(nFormulaDataHora(a.value(0)), nFormulaTexto(a.value(1)));
                 }});
    r.Registrar({FMTNUM, kTokenFmtNum, 0, 2, [](const QVariantList& a, const nFormulaContexto&) -> QVariant {
                     QString formato = nFormulaTexto(a.value(1));
                     // A 9 works as an optional digit: "9990.00" is read as "###0.00", so 1234.5
                     // gives "1234,50".
                     formato.replace(QLatin1Char('9'), QLatin1Char('#'));
                     return FormatarNumero(nFormulaNumero(a.value(0)), formato);
                 }});
    r.Registrar({REPT, kTokenRept, 0, 2, [](const QVariantList& a, const nFormulaContexto&) -> QVariant {
                     const QString texto = nFormulaTexto(a.value(0));
                     // A missing count gives empty text, while a count that is not a number gives
                     // the value error.
                     if (faltando(a.value(1)))
                         return QString();
                     const long long vezes = ArredondarPar(nFormulaNumero(a.value(1)));
                     if (vezes <= 0)
                         return QString();
                     // The length is checked before the text is built, so an oversized result is
                     // never allocated.
                     if (vezes * texto.size() > kMaxTexto)
                         valorErro(QStringLiteral("Texto repetido longo demais"));
                     return texto.repeated(int(vezes));
                 }});
}

void TvEscFuncoesPlanilha::Remover()
{
    // The names must match those in Registrar: an entry left behind would still refer to a
    // function of the unloaded library.
    for (const QString& n : {gerEMP, gerPAG, FORMATARDATAHORA, FMTNUM, REPT})
        nFormulaRepositorio::instance().Remover(n);
}
