/*
 * Reads a formula text and evaluates it in the same pass, without building a tree. Leitor moves
 * one position, m_p, through the text: expressao picks the reader by the first character, and
 * chamada calls expressao again for each argument, then runs the function found in
 * nFormulaRepositorio. References are resolved by the context. Evaluation errors travel as
 * EnFormulaErro and end in the result, while malformed text raises EnError out of nAvaliarFormula.
 * The nFormula conversions turn values into numbers, texts and dates.
 */
#include "nFormula.h"

#include "nExceptions.h"

namespace {

[[noreturn]] void valorErro(const QString& mensagem)
{
    throw EnFormulaErro({nFormulaValorErro, mensagem});
}

// Day 0 of the serial numbers, which makes 01/01/1900 number 2.
const QDate kDiaZero(1899, 12, 30);

// Recursive-descent reader of one formula text.
class Leitor {
public:
    // Text and context are held by reference, so both must outlive the reader.
    Leitor(const QString& texto, const nFormulaContexto& ctx) : m_t(texto), m_ctx(ctx) {}

    QVariant formula()
    {
        espacos();
        if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('='))
            ++m_p;
        const QVariant v = expressao();
        espacos();
        // The whole text must be one expression. There are no operators: "1+2" stops after the 1
        // and is refused at position 2.
        if (m_p < m_t.size())
            falha(QStringLiteral("texto inesperado"));
        return v;
    }

private:
    // For malformed text only. It throws EnError, which the argument handler in chamada does not
    // keep, so one syntax error ends the whole reading. The position shown counts from 1.
    [[noreturn]] void falha(const QString& o_que) const
    {
        throw EnError(QStringLiteral("Fórmula inválida (%1 na posição %2): %3").arg(o_que).arg(m_p + 1).arg(m_t));
    }
    void espacos()
    {
        while (m_p < m_t.size() && m_t[m_p].isSpace())
            ++m_p;
    }
    // Skips spaces, then looks at the next character without consuming it; callers advance m_p
    // themselves.
    bool ver(QChar c)
    {
        espacos();
        return m_p < m_t.size() && m_t[m_p] == c;
    }

    QVariant expressao()
    {
        espacos();
        if (m_p >= m_t.size())
            falha(QStringLiteral("fim inesperado"));
        const QChar c = m_t[m_p];
        if (c == QLatin1Char('"'))
            return texto();
        // The comma is the decimal mark, so it may start a number; a point may not.
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(','))
            return numero();
        if (c == QLatin1Char('['))
            return referencia();
        if (c.isLetter() || c == QLatin1Char('_'))
            return chamada();
        falha(QStringLiteral("\"%1\" inesperado").arg(c));
    }

    QVariant texto()
    {
        ++m_p;
        QString s;
        while (true) {
            if (m_p >= m_t.size())
                falha(QStringLiteral("texto sem aspas de fechamento"));
            const QChar c = m_t[m_p++];
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote inside the text: "a""b" reads as a"b.
                if (m_p < m_t.size() && m_t[m_p] == QLatin1Char('"')) {
                    s += c;
                    ++m_p;
                    continue;
                }
                return s;
            }
            s += c;
        }
    }

    QVariant numero()
    {
        const int ini = m_p;
        if (m_t[m_p] == QLatin1Char('-') || m_t[m_p] == QLatin1Char('+'))
            ++m_p;
        // Takes in every digit and comma it meets and leaves it to tryParse to judge the result,
        // so "-3,5" is handed over as "-3.5".
        while (m_p < m_t.size() && (m_t[m_p].isDigit() || m_t[m_p] == QLatin1Char(',')))
            ++m_p;
        QString s = m_t.mid(ini, m_p - ini);
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        nDecimal d;
        if (!nDecimal::tryParse(s, &d))
            falha(QStringLiteral("número \"%1\" inválido").arg(m_t.mid(ini, m_p - ini)));
        return QVariant::fromValue(d);
    }

    QVariant referencia()
    {
        // The name runs to the first "]", so it cannot contain one itself.
        const int fim = int(m_t.indexOf(QLatin1Char(']'), m_p));
        if (fim < 0)
            falha(QStringLiteral("referência sem \"]\""));
        const QString nome = m_t.mid(m_p + 1, fim - m_p - 1).trimmed();
        m_p = fim + 1;
        if (nome.isEmpty())
            falha(QStringLiteral("referência vazia"));
        return m_ctx.Referencia(nome);
    }

    QVariant chamada()
    {
        const int ini = m_p;
        // Points and digits are allowed after the first character of a function name.
        while (m_p < m_t.size() && (m_t[m_p].isLetterOrNumber() || m_t[m_p] == QLatin1Char('_') || m_t[m_p] == QLatin1Char('.')))
            ++m_p;
        const QString nome = m_t.mid(ini, m_p - ini);
        if (!ver(QLatin1Char('(')))
            falha(QStringLiteral("\"(\" esperado depois de %1").arg(nome));
        ++m_p;
        // Arguments are read (and their errors kept) before the function is looked up, as a sheet does.
        QVariantList args;
        std::optional<EnFormulaErro> erroArg;
        if (!ver(QLatin1Char(')'))) {
            while (true) {
                // An empty place counts as an argument: "F(;2)" passes a null and 2, "F(1;)"
                // passes 1 and a null, while "F()" passes none.
                if (ver(QLatin1Char(';')) || ver(QLatin1Char(')'))) {
                    args << QVariant();   // missing argument
                } else {
                    try {
                        args << expressao();
                    } catch (const EnFormulaErro& e) {
                        // Only the first error is kept and reading goes on, so m_p still reaches
                        // the closing parenthesis and bad syntax further on is noticed.
                        if (!erroArg)
                            erroArg = e;
                        // The null keeps the later arguments in their places.
                        args << QVariant();
                    }
                }
                if (ver(QLatin1Char(';'))) {
                    ++m_p;
                    continue;
                }
                if (ver(QLatin1Char(')')))
                    break;
                falha(QStringLiteral("\";\" ou \")\" esperado"));
            }
        }
        ++m_p;
        // Order of precedence: an unknown function name hides an argument's error, and that error
        // hides a wrong number of arguments.
        const nFuncaoFormula* f = nFormulaRepositorio::instance().Procurar(nome);
        if (!f)
            throw EnFormulaErro({nFormulaNomeErro, QStringLiteral("Função %1 desconhecida").arg(nome)});
        if (erroArg)
            throw *erroArg;
        if (args.size() < f->minArgs || args.size() > f->maxArgs)
            valorErro(QStringLiteral("%1 recebe de %2 a %3 argumento(s)").arg(f->nome).arg(f->minArgs).arg(f->maxArgs));
        try {
            return f->avaliar(args, m_ctx);
        } catch (const EnFormulaErro&) {
            // Passed on unchanged so that the error keeps its own code; other EnError failures of
            // the function become value errors below.
            throw;
        } catch (const EnError& e) {
            valorErro(e.message());
        }
    }

    const QString& m_t;
    const nFormulaContexto& m_ctx;
    int m_p = 0;
};

} // namespace

QVariant nFormulaContexto::Referencia(const QString& nome) const
{
    // Without a context that resolves names, each reference is a value error that lands in the
    // result, not a syntax error.
    valorErro(QStringLiteral("Referência [%1] desconhecida").arg(nome));
}

nFormulaRepositorio& nFormulaRepositorio::instance()
{
    static nFormulaRepositorio r;
    return r;
}

void nFormulaRepositorio::Registrar(const nFuncaoFormula& f)
{
    // Names are unique regardless of case: registering one again replaces the function and moves
    // it to the end of the list.
    Remover(f.nome);
    m_funcoes.push_back(f);
}

void nFormulaRepositorio::Remover(const QString& nome)
{
    std::erase_if(m_funcoes, [&](const nFuncaoFormula& f) { return f.nome.compare(nome, Qt::CaseInsensitive) == 0; });
}

// The pointer leads into m_funcoes, so it must not be kept across a call to Registrar or Remover.
const nFuncaoFormula* nFormulaRepositorio::Procurar(const QString& nome) const
{
    for (const nFuncaoFormula& f : m_funcoes)
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

QStringList nFormulaRepositorio::Nomes() const
{
    QStringList out;
    for (const nFuncaoFormula& f : m_funcoes)
        out << f.nome;
    return out;
}

QString nResultadoFormula::texto() const
{
    // On error the short code is shown in place of the value; the explanation stays in `detalhe`.
    return erro ? detalhe.codigo : nFormulaTexto(valor);
}

nResultadoFormula nAvaliarFormula(const QString& formula, const nFormulaContexto& ctx)
{
    nResultadoFormula r;
    try {
        r.valor = Leitor(formula, ctx).formula();
    } catch (const EnFormulaErro& e) {
        // Only evaluation errors are stored; callers must still expect EnError for a malformed
        // formula.
        r.erro = true;
        r.detalhe = e.erro();
    }
    return r;
}

nDecimal nFormulaNumero(const QVariant& v)
{
    // Null counts as the default nDecimal, whereas an empty text is refused further down.
    if (!v.isValid() || v.isNull())
        return nDecimal();
    if (v.metaType() == QMetaType::fromType<nDecimal>())
        return v.value<nDecimal>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return nDecimal(v.toLongLong());
    case QMetaType::Double: return nDecimal::fromDouble(v.toDouble());
    case QMetaType::QDate: return nFormulaSerial(QDateTime(v.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: return nFormulaSerial(v.toDateTime());
    case QMetaType::Bool: return nDecimal(v.toBool() ? 1 : 0);
    default: break;
    }
    // Texts typed with the decimal comma ("1.234,5"), or values in the storage form of the database ("1234.5").
    QString s = v.toString().trimmed();
    // A comma marks the typed form, where points only group thousands: "1.234,5" becomes 1234.5.
    // Without a comma the point is the decimal mark, so "1.234" stays 1.234.
    if (s.contains(QLatin1Char(','))) {
        s.remove(QLatin1Char('.'));
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    nDecimal d;
    if (s.isEmpty() || !nDecimal::tryParse(s, &d))
        valorErro(QStringLiteral("\"%1\" não é um número").arg(v.toString()));
    return d;
}

QString nFormulaTexto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<nDecimal>()) {
        QString s = v.value<nDecimal>().toString();
        return s.replace(QLatin1Char('.'), QLatin1Char(','));
    }
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // Goes through nDecimal to get the decimal comma like other numbers.
    case QMetaType::Double: return nFormulaTexto(QVariant::fromValue(nDecimal::fromDouble(v.toDouble())));
    default: return v.toString();
    }
}

// Whole days since kDiaZero plus the time as a fraction of the 86400000 milliseconds of a day:
// 01/01/1900 12:00 gives 2.5.
nDecimal nFormulaSerial(const QDateTime& dt)
{
    const nDecimal dias(kDiaZero.daysTo(dt.date()));
    const nDecimal ms(dt.time().msecsSinceStartOfDay());
    return dias + ms.divide(nDecimal(86400000), 9);
}

QDateTime nFormulaDataHora(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.metaType().id() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Each format must fit the whole text. A text that fits none is tried as a number, so
        // "2,5" becomes 01/01/1900 12:00.
        for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy", "yyyy-MM-dd hh:mm:ss.zzz",
                              "yyyy-MM-dd hh:mm:ss", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd"}) {
            const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
    }
    const nDecimal serial = nFormulaNumero(v);
    // Negative serials are cut towards zero and the fraction is still added forwards: -1.25 is day
    // -1 plus 0.25, which is 29/12/1899 06:00.
    const long long dias = serial.isNegative() ? -(-serial).truncated(0).toLongLong() : serial.truncated(0).toLongLong();
    const nDecimal fracao = (serial - nDecimal(dias)).abs();
    // Rounding to whole milliseconds absorbs the digits lost in the division of nFormulaSerial. A
    // fraction that rounds up to a full day moves on to the next date through addMSecs.
    const long long ms = (fracao * nDecimal(86400000)).rounded(0).toLongLong();
    const QDate d = kDiaZero.addDays(dias);
    // A serial too large for QDate ends here as a value error.
    if (!d.isValid())
        valorErro(QStringLiteral("\"%1\" não é uma data").arg(nFormulaTexto(v)));
    return QDateTime(d, QTime(0, 0)).addMSecs(ms);
}
