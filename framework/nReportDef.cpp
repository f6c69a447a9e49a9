/*
 * Turns a JSON report definition into an nReportDef and finds definition files in the report
 * folders. Each JSON object is read through a Reader, which throws EnError with file, place and
 * reason at the first problem. The order of reading matters: page, params and process come before
 * the datasets, and the datasets before master and bands, because later checks look up what was
 * read earlier. Loading by name goes from nFindReportFile to nLoadReportDef and on to
 * nParseReportDef. The folder list set by nSetReportPaths is shared by the whole process.
 */
#include "nReportDef.h"
#include "nExceptions.h"
#include "nMsgReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

// These words match those in kBandKinds, which reads them back; a new kind needs an entry in both.
// The parser also uses them to name bands that have no name.
QString nBandKindName(nBandKind k)
{
    switch (k) {
    case nBandKind::Title: return QStringLiteral("title");
    case nBandKind::PageHeader: return QStringLiteral("pageHeader");
    case nBandKind::GroupHeader: return QStringLiteral("groupHeader");
    case nBandKind::Detail: return QStringLiteral("detail");
    case nBandKind::SubDetail: return QStringLiteral("subDetail");
    case nBandKind::GroupFooter: return QStringLiteral("groupFooter");
    case nBandKind::Summary: return QStringLiteral("summary");
    case nBandKind::PageFooter: return QStringLiteral("pageFooter");
    }
    return {};
}

// Group levels run from 1 to 8, so headers take 8 to 15 and footers 16 to 23, just below the 24 of
// the subdetail. A ninth level would give its header 16, the number of the first footer, which is
// why the parser stops at 8.
int nReportEventNumber(nBandKind kind, int groupLevel)
{
    switch (kind) {
    case nBandKind::Title: return 1;
    case nBandKind::PageHeader: return 2;
    case nBandKind::Detail: return 4;
    case nBandKind::Summary: return 5;
    case nBandKind::PageFooter: return 6;
    case nBandKind::GroupHeader: return 7 + groupLevel;
    case nBandKind::GroupFooter: return 15 + groupLevel;
    case nBandKind::SubDetail: return 24;
    }
    return 0;
}

// The pointer leads into the bands list and is valid only while that list is not changed. The
// parser refuses object names that differ only in case, so the first match is the only one in a
// parsed definition.
const nReportObject* nReportDef::findObject(const QString& n) const
{
    for (const nReportBand& b : bands)
        for (const nReportObject& o : b.objects)
            if (o.name.compare(n, Qt::CaseInsensitive) == 0)
                return &o;
    return nullptr;
}

const nReportDataset* nReportDef::findDataset(const QString& n) const
{
    for (const nReportDataset& d : datasets)
        if (d.name.compare(n, Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

// Level 0 stands for any level. The result keeps the order of the file and points into this
// definition, so it must not outlive it.
QList<const nReportBand*> nReportDef::bandsOf(nBandKind kind, int level) const
{
    QList<const nReportBand*> out;
    for (const nReportBand& b : bands)
        if (b.kind == kind && (level == 0 || b.level == level))
            out << &b;
    return out;
}

namespace {

const QRegularExpression& identifierRe()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// Object names may be Portuguese words with their accents ("título").
const QRegularExpression& objectNameRe()
{
    static const QRegularExpression re(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"), QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

const QRegularExpression& columnRe()
{
    // One qualifier at most: "CODIGO" and "T.CODIGO" match, "A.B.C" does not.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?$"));
    return re;
}

// Strict reader of one JSON object: every key read is ticked off, and finish() refuses the rest.
class Reader {
public:
    // File and path are set before the test because fail() puts them in its message.
    Reader(const QString& file, const QString& path, const QJsonValue& v) : m_file(file), m_path(path)
    {
        if (!v.isObject())
            fail(QStringLiteral("deveria ser um objeto"));
        m_obj = v.toObject();
    }

    // Path "bands[2]" with key "height" is reported as "bands[2].height", and the root without a
    // key as "raiz". Since it never returns, callers go on as if the value were good and need no
    // return after it.
    [[noreturn]] void fail(const QString& msg, const QString& key = {}) const
    {
        QString where = m_path;
        if (!key.isEmpty())
            where = where.isEmpty() ? key : where + QLatin1Char('.') + key;
        if (where.isEmpty())
            where = QStringLiteral("raiz");
        throw EnError(nFormat(nMsgReport::DefinicaoInvalida, {m_file, where, msg}));
    }

    bool has(const QString& key) const { return m_obj.contains(key); }

    // The key is marked even when it is absent. Testing a key with has() does not mark it, so a
    // key that is only tested is refused by finish().
    QJsonValue take(const QString& key)
    {
        m_used.insert(key);
        return m_obj.value(key);
    }

    QString str(const QString& key, bool required = false, const QString& def = {})
    {
        const QJsonValue v = take(key);
        // Only an absent key gives the default. A JSON null is a value that is not text and fails
        // below, and an optional empty text comes back empty, not as the default.
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("obrigatório"), key);
            return def;
        }
        if (!v.isString())
            fail(QStringLiteral("deveria ser um texto"), key);
        if (required && v.toString().trimmed().isEmpty())
            fail(QStringLiteral("não pode ser vazio"), key);
        return v.toString();
    }

    // Accepts a number or a text holding one (values of parameters and codes).
    QString text(const QString& key)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined() || v.isNull())
            return {};
        // Fifteen significant digits hide the binary rounding of a double, so 0.1 becomes "0.1"
        // and 12 becomes "12". A longer code has to be written as text in the file to keep its
        // digits.
        if (v.isDouble())
            return QString::number(v.toDouble(), 'g', 15);
        if (!v.isString())
            fail(QStringLiteral("deveria ser um texto"), key);
        return v.toString();
    }

    double num(const QString& key, bool required, double def, double min, double max)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("obrigatório"), key);
            // The default is returned without the range test, so it may lie outside the range to
            // mean "not given": a font size has default 0 with a range of 4 to 72.
            return def;
        }
        if (!v.isDouble())
            fail(QStringLiteral("deveria ser um número"), key);
        const double d = v.toDouble();
        if (d < min || d > max)
            fail(QStringLiteral("deveria estar entre %1 e %2").arg(min).arg(max), key);
        return d;
    }

    bool flag(const QString& key, bool def)
    {
        const QJsonValue v = take(key);
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            fail(QStringLiteral("deveria ser true ou false"), key);
        return v.toBool();
    }

    QJsonArray array(const QString& key, bool required = false)
    {
        const QJsonValue v = take(key);
        // An absent optional list and an empty one look the same to the caller.
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("obrigatório"), key);
            return {};
        }
        if (!v.isArray())
            fail(QStringLiteral("deveria ser uma lista"), key);
        return v.toArray();
    }

    QString identifier(const QString& key, bool required)
    {
        const QString s = str(key, required);
        // An optional name may be absent or empty and comes back empty, which callers read as "not
        // given".
        if (!s.isEmpty() && !identifierRe().match(s).hasMatch())
            fail(QStringLiteral("\"%1\" não é um nome válido (letras, dígitos e _)").arg(s), key);
        return s;
    }

    QString objectName(const QString& key, bool required)
    {
        const QString s = str(key, required);
        if (!s.isEmpty() && !objectNameRe().match(s).hasMatch())
            fail(QStringLiteral("\"%1\" não é um nome válido (letras, dígitos e _)").arg(s), key);
        return s;
    }

    template <typename E>
    E choice(const QString& key, const QList<QPair<QString, E>>& options, E def, bool required = false)
    {
        const QString s = str(key, required);
        // The default serves only optional keys; with `required` set, str() has already refused an
        // absent or blank text. Options are compared with exact case.
        if (s.isEmpty() && !required)
            return def;
        QStringList names;
        for (const auto& [n, e] : options) {
            if (n == s)
                return e;
            names << n;
        }
        fail(QStringLiteral("\"%1\" não é uma opção (opções: %2)").arg(s, names.join(QStringLiteral(", "))), key);
    }

    Reader child(const QString& key, const QJsonValue& v) const
    {
        // The new path extends this one, so errors deep in the file show the whole way, such as
        // "bands[1].objects[0].font". The constructor refuses a value that is not an object.
        return Reader(m_file, m_path.isEmpty() ? key : m_path + QLatin1Char('.') + key, v);
    }

    // Call it after the last read of the object. It also catches known keys in the wrong place:
    // "format" on a label is never read and so is refused here.
    void finish() const
    {
        for (auto it = m_obj.begin(); it != m_obj.end(); ++it)
            if (!m_used.contains(it.key()))
                fail(QStringLiteral("chave desconhecida \"%1\"").arg(it.key()));
    }

    const QString& path() const { return m_path; }
    const QString& file() const { return m_file; }

private:
    QString m_file;
    QString m_path;
    QJsonObject m_obj;
    QSet<QString> m_used;
};

const QList<QPair<QString, nBandKind>> kBandKinds{
    {QStringLiteral("title"), nBandKind::Title},         {QStringLiteral("pageHeader"), nBandKind::PageHeader},
    {QStringLiteral("groupHeader"), nBandKind::GroupHeader}, {QStringLiteral("detail"), nBandKind::Detail},
    {QStringLiteral("subDetail"), nBandKind::SubDetail},       {QStringLiteral("groupFooter"), nBandKind::GroupFooter}, {QStringLiteral("summary"), nBandKind::Summary},
    {QStringLiteral("pageFooter"), nBandKind::PageFooter}};

const QList<QPair<QString, nObjectType>> kObjectTypes{
    {QStringLiteral("label"), nObjectType::Label},   {QStringLiteral("field"), nObjectType::Field},
    {QStringLiteral("sum"), nObjectType::Sum},       {QStringLiteral("count"), nObjectType::Count},
    {QStringLiteral("param"), nObjectType::Param},   {QStringLiteral("var"), nObjectType::Var},
    {QStringLiteral("system"), nObjectType::System}, {QStringLiteral("text"), nObjectType::Text},
    {QStringLiteral("line"), nObjectType::Line},     {QStringLiteral("formula"), nObjectType::Formula}};

const QList<QPair<QString, nAlign>> kAligns{
    {QStringLiteral("left"), nAlign::Left}, {QStringLiteral("center"), nAlign::Center}, {QStringLiteral("right"), nAlign::Right}};

// The same words, in this exact case, are system values inside a template. There "[date]" is the
// system date while "[DATE]" is a field.
const QStringList kSystemValues{QStringLiteral("page"),  QStringLiteral("pages"),    QStringLiteral("pageOfPages"),
                                QStringLiteral("date"),  QStringLiteral("time"),     QStringLiteral("datetime"),
                                QStringLiteral("title"), QStringLiteral("name")};

// "[FIELD:fmt]" tokens of a text object; a literal "[" is written "[[".
QList<nTemplatePart> parseTemplate(const Reader& r, const QString& key, const QString& text)
{
    // Literal text gathers in `lit` until a token or the end closes it. "Total [sum.VALOR:0.00]"
    // gives the literal "Total " and then a Sum part with text "VALOR" and format "0.00".
    QList<nTemplatePart> parts;
    QString lit;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Tested before the token case, otherwise "[[" would open a token. One bracket is kept and
        // the second is skipped.
        if (c == QLatin1Char('[') && i + 1 < text.size() && text[i + 1] == QLatin1Char('[')) {
            lit += c;
            ++i;
            continue;
        }
        if (c != QLatin1Char('[')) {
            lit += c;
            continue;
        }
        // The token ends at the first "]", so a format cannot contain one. A "]" outside a token
        // is ordinary text.
        const int end = int(text.indexOf(QLatin1Char(']'), i));
        if (end < 0)
            r.fail(QStringLiteral("\"[\" sem \"]\" no modelo"), key);
        QString token = text.mid(i + 1, end - i - 1).trimmed();
        // Moves to the closing bracket; the loop's own step then goes past it.
        i = end;
        if (!lit.isEmpty())
            parts.append({nTemplatePart::Literal, lit, {}});
        lit.clear();
        nTemplatePart p;
        // Only the first colon separates, so "[HORA:hh:mm]" has the name "HORA" and the format
        // "hh:mm". The format keeps its blanks, while the name is trimmed.
        const int colon = int(token.indexOf(QLatin1Char(':')));
        if (colon >= 0) {
            p.format = token.mid(colon + 1);
            token = token.left(colon).trimmed();
        }
        const int dot = int(token.indexOf(QLatin1Char('.')));
        // The prefix is put in lower case, so "Param.X" and "param.X" are the same. The bare word
        // "count" must be written in lower case, or it is taken for a field.
        const QString prefix = dot >= 0 ? token.left(dot).toLower() : QString();
        const QString rest = dot >= 0 ? token.mid(dot + 1) : token;
        if (prefix == QLatin1String("param"))
            p.kind = nTemplatePart::Param;
        else if (prefix == QLatin1String("var"))
            p.kind = nTemplatePart::Var;
        else if (prefix == QLatin1String("sum"))
            p.kind = nTemplatePart::Sum;
        else if (!prefix.isEmpty())
            r.fail(QStringLiteral("marcador desconhecido \"[%1]\" no modelo").arg(token), key);
        else if (token == QLatin1String("count"))
            p.kind = nTemplatePart::Count;
        else if (kSystemValues.contains(token))
            p.kind = nTemplatePart::System;
        else
            p.kind = nTemplatePart::Field;
        p.text = p.kind == nTemplatePart::Count ? QString() : rest;
        // Count has no name and System was matched against its list, so only the other kinds are
        // tested. An empty token "[]" ends here too, as a field without a name.
        if (p.kind != nTemplatePart::Count && p.kind != nTemplatePart::System && !identifierRe().match(p.text).hasMatch())
            r.fail(QStringLiteral("nome inválido \"%1\" no modelo").arg(token), key);
        parts.append(p);
    }
    if (!lit.isEmpty())
        parts.append({nTemplatePart::Literal, lit, {}});
    return parts;
}

// The reader arrives by value with its own record of used keys, so finish() has to be called here
// and not by the caller. The same holds for readObject and readPage.
nReportFont readFont(Reader r)
{
    nReportFont f;
    f.family = r.str(QStringLiteral("family"));
    f.size = r.num(QStringLiteral("size"), false, 0, 4, 72);
    f.bold = r.flag(QStringLiteral("bold"), false);
    f.italic = r.flag(QStringLiteral("italic"), false);
    r.finish();
    return f;
}

// The type is read first because it decides which other keys are read; those of other types stay
// unread and are refused by finish(). Band height and page size must already be final, since the
// object is measured against both.
nReportObject readObject(Reader r, const nReportBand& band, const nReportPage& page)
{
    nReportObject o;
    o.name = r.objectName(QStringLiteral("name"), true);
    o.type = r.choice(QStringLiteral("type"), kObjectTypes, nObjectType::Label, true);
    switch (o.type) {
    case nObjectType::Label: o.caption = r.str(QStringLiteral("caption"), false); break;
    case nObjectType::Field:
        o.field = r.identifier(QStringLiteral("field"), true);
        o.dataset = r.identifier(QStringLiteral("dataset"), false);
        if (r.has(QStringLiteral("values"))) {
            const QJsonValue v = r.take(QStringLiteral("values"));
            if (!v.isObject())
                r.fail(QStringLiteral("deveria ser um objeto valor: texto"), QStringLiteral("values"));
            const QJsonObject m = v.toObject();
            // QJsonObject goes through its keys in sorted order, so the pairs are stored in key
            // order and not as written in the file.
            for (auto it = m.begin(); it != m.end(); ++it) {
                if (!it.value().isString())
                    r.fail(QStringLiteral("deveria ser um texto"), QStringLiteral("values.") + it.key());
                o.values.append({it.key(), it.value().toString()});
            }
        }
        break;
    case nObjectType::Sum:
        o.field = r.identifier(QStringLiteral("field"), true);
        break;
    case nObjectType::Count: break;
    case nObjectType::Param: o.param = r.identifier(QStringLiteral("param"), true); break;
    case nObjectType::Var: o.var = r.identifier(QStringLiteral("var"), true); break;
    case nObjectType::System: {
        o.system = r.str(QStringLiteral("value"), true);
        if (!kSystemValues.contains(o.system))
            r.fail(QStringLiteral("\"%1\" não é um valor do sistema (valores: %2)").arg(o.system, kSystemValues.join(QStringLiteral(", "))),
                   QStringLiteral("value"));
        break;
    }
    case nObjectType::Text: o.parts = parseTemplate(r, QStringLiteral("template"), r.str(QStringLiteral("template"), true)); break;
    case nObjectType::Line: break;
    case nObjectType::Formula: o.formula = r.str(QStringLiteral("formula"), true); break;
    }
    // Only the types that print a value from the data take a format. A formula, a label, a line or
    // a system value with this key is refused as having an unknown one.
    if (o.type != nObjectType::Line && o.type != nObjectType::Label && o.type != nObjectType::System &&
        o.type != nObjectType::Formula)
        o.format = r.str(QStringLiteral("format"));
    if (o.type == nObjectType::Field || o.type == nObjectType::Text)
        o.stretch = r.flag(QStringLiteral("stretch"), false);
    o.x = r.num(QStringLiteral("x"), true, 0, 0, 2000);
    o.y = r.num(QStringLiteral("y"), false, 0, 0, 2000);
    o.w = r.num(QStringLiteral("w"), true, 0, 0.1, 2000);
    // A line may leave out its height and gets 0; the other types must state one, though 0 is
    // accepted.
    o.h = r.num(QStringLiteral("h"), o.type != nObjectType::Line, 0, 0, 2000);
    if (r.has(QStringLiteral("font")))
        o.font = readFont(r.child(QStringLiteral("font"), r.take(QStringLiteral("font"))));
    o.align = r.choice(QStringLiteral("align"), kAligns, nAlign::Left);
    o.visible = r.flag(QStringLiteral("visible"), true);
    r.finish();
    // Sums of decimals may come out slightly high in a double, as 0.1 + 0.2 does against 0.3.
    // Without this margin an object that exactly fills its band or page could be refused.
    constexpr double eps = 1e-6;
    if (o.x + o.w > page.contentWidth() + eps)
        r.fail(QStringLiteral("o objeto passa da largura útil da página (%1 mm)").arg(page.contentWidth()));
    if (o.y + o.h > band.height + eps)
        r.fail(QStringLiteral("o objeto passa da altura da banda (%1 mm)").arg(band.height));
    return o;
}

void readPage(Reader r, nReportPage& p)
{
    // Width and height in millimetres, upright. The first entry is also the default, so a page
    // without a size is A4.
    static const QList<QPair<QString, QPair<double, double>>> sizes{
        {QStringLiteral("A4"), {210, 297}}, {QStringLiteral("A3"), {297, 420}}, {QStringLiteral("A5"), {148, 210}},
        {QStringLiteral("Letter"), {215.9, 279.4}}, {QStringLiteral("Legal"), {215.9, 355.6}}};
    const QPair<double, double> size = r.choice(QStringLiteral("size"), sizes, sizes.first().second);
    const bool landscape = r.choice(QStringLiteral("orientation"),
                                    QList<QPair<QString, bool>>{{QStringLiteral("portrait"), false}, {QStringLiteral("landscape"), true}},
                                    false);
    // Landscape swaps the two sides: A4 becomes 297 wide and 210 high.
    p.width = landscape ? size.second : size.first;
    p.height = landscape ? size.first : size.second;
    const QJsonArray m = r.array(QStringLiteral("margins"));
    // An absent or empty list leaves the margins the page already has. Otherwise all four are
    // needed, in the order left, top, right, bottom.
    if (!m.isEmpty()) {
        if (m.size() != 4)
            r.fail(QStringLiteral("deveria ter 4 números: esquerda, topo, direita, base"), QStringLiteral("margins"));
        double v[4];
        for (int i = 0; i < 4; ++i) {
            if (!m[i].isDouble() || m[i].toDouble() < 0 || m[i].toDouble() > 100)
                r.fail(QStringLiteral("deveria ser um número de 0 a 100"), QStringLiteral("margins[%1]").arg(i));
            v[i] = m[i].toDouble();
        }
        p.left = v[0];
        p.top = v[1];
        p.right = v[2];
        p.bottom = v[3];
    }
    if (r.has(QStringLiteral("font"))) {
        const nReportFont f = readFont(r.child(QStringLiteral("font"), r.take(QStringLiteral("font"))));
        // Only what the file gives replaces the page's font; an empty family or a size of 0 means
        // the key was not given.
        if (!f.family.isEmpty())
            p.fontFamily = f.family;
        if (f.size > 0)
            p.fontSize = f.size;
    }
    r.finish();
    // Has to come after size, orientation and margins, which together decide the usable area. Band
    // heights and object widths are later limited by that area.
    if (p.contentWidth() < 20 || p.contentHeight() < 20)
        r.fail(QStringLiteral("as margens não deixam espaço útil na página"));
}

// Column references and parameters named by %FILTER(column, PARAM)% of a dataset's SQL.
void checkSqlMacros(const Reader& r, const QString& key, const QString& sql, const QList<nReportParamDef>& params)
{
    // The first group runs to the comma and the second to the bracket: "%FILTER(T.EMPRESA,
    // EMPRESA)%" gives the column "T.EMPRESA" and the parameter "EMPRESA" once trimmed.
    static const QRegularExpression re(QStringLiteral("%FILTER\\(([^,%]*),([^)%]*)\\)%"));
    auto it = re.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString col = m.captured(1).trimmed();
        const QString par = m.captured(2).trimmed();
        if (!columnRe().match(col).hasMatch())
            r.fail(QStringLiteral("coluna inválida \"%1\" em %FILTER").arg(col), key);
        bool found = false;
        for (const nReportParamDef& p : params)
            found = found || p.name.compare(par, Qt::CaseInsensitive) == 0;
        if (!found)
            r.fail(QStringLiteral("parâmetro \"%1\" de %FILTER não foi declarado em params").arg(par), key);
    }
    // Macros that the pattern does not match never enter the loop above. With the good ones
    // removed, a "%FILTER" still left, as in "%FILTER(A)%" without a parameter, must be badly
    // written.
    QString rest = sql;
    rest.remove(re);
    if (rest.contains(QLatin1String("%FILTER")))
        r.fail(QStringLiteral("%FILTER mal formado: use %FILTER(COLUNA, PARAMETRO)%"), key);
}

} // namespace

// Stops at the first problem with an EnError, so a caller never receives a half-read definition.
// The label serves for messages and as the initial `file`.
nReportDef nParseReportDef(const QByteArray& json, const QString& fileLabel)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError) {
        int line = 1, col = 1;
        for (int i = 0; i < pe.offset && i < json.size(); ++i) {
            if (json[i] == '\n') {
                ++line;
                col = 1;
            } else if ((json[i] & 0xC0) != 0x80) {
                ++col;
            }
        }
        throw EnError(nFormat(nMsgReport::JsonInvalido, {fileLabel, QString::number(line), QString::number(col), pe.errorString()}));
    }
    // For a document that is a list, object() gives an empty object, so the reader can be built
    // and then used to report the wrong kind.
    Reader r(fileLabel, {}, doc.object());
    if (!doc.isObject())
        r.fail(QStringLiteral("o arquivo deveria conter um objeto JSON"));
    nReportDef d;
    d.file = fileLabel;
    const QString format = r.str(QStringLiteral("format"), true);
    if (format != QLatin1String("vesc-report/1"))
        r.fail(QStringLiteral("formato \"%1\" desconhecido (esperado \"vesc-report/1\")").arg(format), QStringLiteral("format"));
    d.name = r.identifier(QStringLiteral("name"), true);
    // The case of the prefix counts. nListReports looks for files with this same prefix, and a
    // file is named after its report.
    if (!d.name.startsWith(QLatin1String("vEscRR")))
        r.fail(QStringLiteral("o nome de um relatório começa por vEscRR"), QStringLiteral("name"));
    d.title = r.str(QStringLiteral("title"));
    if (r.has(QStringLiteral("page")))
        readPage(r.child(QStringLiteral("page"), r.take(QStringLiteral("page"))), d.page);

    const QJsonArray params = r.array(QStringLiteral("params"));
    for (int i = 0; i < params.size(); ++i) {
        Reader pr = r.child(QStringLiteral("params[%1]").arg(i), params[i]);
        nReportParamDef p;
        p.name = pr.identifier(QStringLiteral("name"), true);
        const QString type = pr.str(QStringLiteral("type"), false, QStringLiteral("String"));
        if (!nParseParType(type, &p.type))
            pr.fail(QStringLiteral("tipo \"%1\" desconhecido (String, Integer, Decimal, Date, MonthYear, DateTime, Boolean, List)").arg(type),
                    QStringLiteral("type"));
        p.caption = pr.str(QStringLiteral("caption"));
        // Read with text() so that a default may be written as a number: 10 and "10" both give
        // "10".
        p.defaultText = pr.text(QStringLiteral("default"));
        p.fromVar = pr.identifier(QStringLiteral("fromVar"), false);
        p.required = pr.flag(QStringLiteral("required"), false);
        pr.finish();
        // Case is ignored because the searches for a parameter ignore it too; two names differing
        // only in case could not be told apart. The new one is not yet in the list, so it does not
        // meet itself.
        for (const nReportParamDef& o : d.params)
            if (o.name.compare(p.name, Qt::CaseInsensitive) == 0)
                pr.fail(QStringLiteral("parâmetro \"%1\" repetido").arg(p.name), QStringLiteral("name"));
        d.params << p;
    }

    d.process = r.identifier(QStringLiteral("process"), false);
    const QJsonArray datasets = r.array(QStringLiteral("datasets"), true);
    if (datasets.isEmpty())
        r.fail(QStringLiteral("informe ao menos um conjunto de dados"), QStringLiteral("datasets"));
    for (int i = 0; i < datasets.size(); ++i) {
        Reader dr = r.child(QStringLiteral("datasets[%1]").arg(i), datasets[i]);
        nReportDataset ds;
        ds.name = dr.identifier(QStringLiteral("name"), true);
        ds.sql = dr.str(QStringLiteral("sql"));
        ds.table = dr.identifier(QStringLiteral("table"), false);
        dr.finish();
        // Equal answers mean both are missing or both are given, and each case is refused. A text
        // of blanks counts as no SQL.
        if (ds.sql.trimmed().isEmpty() == ds.table.isEmpty())
            dr.fail(QStringLiteral("informe \"sql\" ou \"table\" (um dos dois)"));
        if (!ds.table.isEmpty() && d.process.isEmpty())
            dr.fail(QStringLiteral("\"table\" lê uma tabela do processo do relatório: informe \"process\""), QStringLiteral("table"));
        // Needs the complete parameter list, so params must be read before the datasets.
        if (!ds.sql.isEmpty())
            checkSqlMacros(dr, QStringLiteral("sql"), ds.sql, d.params);
        if (d.findDataset(ds.name))
            dr.fail(QStringLiteral("conjunto \"%1\" repetido").arg(ds.name), QStringLiteral("name"));
        d.datasets << ds;
    }
    d.master = r.identifier(QStringLiteral("master"), false);
    // The list was checked not to be empty, so there is a first dataset to fall back on.
    if (d.master.isEmpty())
        d.master = d.datasets.first().name;
    else if (!d.findDataset(d.master))
        r.fail(QStringLiteral("conjunto \"%1\" não declarado em datasets").arg(d.master), QStringLiteral("master"));
    d.companyField = r.identifier(QStringLiteral("companyField"), false);
    d.formType = r.text(QStringLiteral("formType"));
    d.characterMode = r.flag(QStringLiteral("characterMode"), false);

    const QJsonArray bands = r.array(QStringLiteral("bands"), true);
    if (bands.isEmpty())
        r.fail(QStringLiteral("informe ao menos uma banda"), QStringLiteral("bands"));
    // Holds names in upper case across all the bands, so "Total" in one band and "TOTAL" in
    // another clash.
    QSet<QString> objectNames;
    for (int i = 0; i < bands.size(); ++i) {
        Reader br = r.child(QStringLiteral("bands[%1]").arg(i), bands[i]);
        nReportBand b;
        b.kind = br.choice(QStringLiteral("kind"), kBandKinds, nBandKind::Detail, true);
        b.name = br.identifier(QStringLiteral("name"), false);
        // An unnamed band gets its kind and its position counted from 1: a detail that is third in
        // the list becomes "detail3".
        if (b.name.isEmpty())
            b.name = nBandKindName(b.kind) + QString::number(i + 1);
        const bool group = b.kind == nBandKind::GroupHeader || b.kind == nBandKind::GroupFooter;
        if (group) {
            b.field = br.identifier(QStringLiteral("field"), true);
            // The first band that names a field opens the next level, and later bands with that
            // field reuse it. Headers OBRA and ETAPA get levels 1 and 2, and a footer for ETAPA
            // gets 2 again. The order of the group bands in the file therefore sets the nesting.
            int level = 0;
            for (int g = 0; g < d.groupFields.size(); ++g)
                if (d.groupFields[g].compare(b.field, Qt::CaseInsensitive) == 0)
                    level = g + 1;
            if (level == 0) {
                if (d.groupFields.size() >= 8)
                    br.fail(QStringLiteral("no máximo 8 níveis de grupo"), QStringLiteral("field"));
                d.groupFields << b.field;
                level = int(d.groupFields.size());
            }
            b.level = level;
        } else if (br.has(QStringLiteral("field"))) {
            // finish() would refuse the key as well, but only as unknown; this message tells the
            // reason. The dataset key of other bands is treated the same way below.
            br.fail(QStringLiteral("só as bandas de grupo têm campo"), QStringLiteral("field"));
        }
        if (b.kind == nBandKind::SubDetail) {
            b.dataset = br.identifier(QStringLiteral("dataset"), true);
            if (!d.findDataset(b.dataset))
                br.fail(QStringLiteral("conjunto \"%1\" não declarado em datasets").arg(b.dataset), QStringLiteral("dataset"));
            if (b.dataset.compare(d.master, Qt::CaseInsensitive) == 0)
                br.fail(QStringLiteral("o subdetalhe lê outro conjunto que não o mestre"), QStringLiteral("dataset"));
            // Splits a list such as "OBRA; ETAPA" into trimmed names. Empty pieces are dropped, so
            // a final ";" does no harm, but a text of only ";" gives an empty list, which the test
            // after the two calls refuses.
            auto campos = [&](const QString& key) {
                QStringList out;
                for (const QString& c : br.str(key, true).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    if (!identifierRe().match(c.trimmed()).hasMatch())
                        br.fail(QStringLiteral("\"%1\" não é um nome de campo válido").arg(c), key);
                    out << c.trimmed();
                }
                return out;
            };
            b.masterFields = campos(QStringLiteral("masterFields"));
            b.detailFields = campos(QStringLiteral("detailFields"));
            // The two lists are paired by position, first with first, so they must have the same
            // length.
            if (b.masterFields.isEmpty() || b.masterFields.size() != b.detailFields.size())
                br.fail(QStringLiteral("os campos de ligação do mestre e do subdetalhe não conferem"), QStringLiteral("detailFields"));
        } else if (br.has(QStringLiteral("dataset"))) {
            br.fail(QStringLiteral("só as bandas de subdetalhe têm conjunto"), QStringLiteral("dataset"));
        }
        // Read before the objects because readObject checks each one against this height. The
        // upper limit is the usable height of the page.
        b.height = br.num(QStringLiteral("height"), true, 0, 0.5, d.page.contentHeight());
        const QJsonArray objs = br.array(QStringLiteral("objects"));
        for (int j = 0; j < objs.size(); ++j) {
            nReportObject o = readObject(br.child(QStringLiteral("objects[%1]").arg(j), objs[j]), b, d.page);
            if (objectNames.contains(o.name.toUpper()))
                br.fail(QStringLiteral("objeto \"%1\" repetido (os nomes são únicos no relatório)").arg(o.name),
                        QStringLiteral("objects[%1].name").arg(j));
            objectNames.insert(o.name.toUpper());
            b.objects << o;
        }
        br.finish();
        d.bands << b;
    }
    // Checks what the objects refer to once all bands are read. The root reader reports these
    // errors, so their place is the band's name, such as "detail3", and not its index.
    for (const nReportBand& b : d.bands)
        for (const nReportObject& o : b.objects) {
            auto checkParam = [&](const QString& p) {
                bool found = false;
                for (const nReportParamDef& pd : d.params)
                    found = found || pd.name.compare(p, Qt::CaseInsensitive) == 0;
                if (!found)
                    r.fail(QStringLiteral("o objeto \"%1\" usa o parâmetro \"%2\", que não foi declarado").arg(o.name, p), b.name);
            };
            if (o.type == nObjectType::Param)
                checkParam(o.param);
            // Only text objects have parts, so for the other types this loop does nothing.
            for (const nTemplatePart& p : o.parts)
                if (p.kind == nTemplatePart::Param)
                    checkParam(p.text);
            if (!o.dataset.isEmpty() && !d.findDataset(o.dataset))
                r.fail(QStringLiteral("o objeto \"%1\" usa o conjunto \"%2\", que não foi declarado").arg(o.name, o.dataset), b.name);
        }
    // Comes last, when every key of the root object that the format knows has been asked for.
    r.finish();
    return d;
}

nReportDef nLoadReportDef(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw EnError(nFormat(nMsgReport::ArquivoIlegivel, {file, f.errorString()}));
    // Messages show the bare file name, while the definition keeps the path as it was given.
    nReportDef d = nParseReportDef(f.readAll(), QFileInfo(file).fileName());
    d.file = file;
    // Reports are looked up by file name, so a different name inside would make the search and the
    // definition disagree. Case counts, and only the last extension is removed before comparing.
    if (QFileInfo(file).completeBaseName() != d.name)
        throw EnError(nFormat(nMsgReport::DefinicaoInvalida,
                              {QFileInfo(file).fileName(), QStringLiteral("name"),
                               QStringLiteral("o nome \"%1\" difere do nome do arquivo").arg(d.name)}));
    return d;
}

namespace {
QStringList& customPaths()
{
    static QStringList p;
    return p;
}
} // namespace

void nSetReportPaths(const QStringList& folders)
{
    customPaths() = folders;
}

QStringList nReportPaths()
{
    // A custom list replaces the environment variable and the program folders altogether. Setting
    // an empty list brings them back.
    if (!customPaths().isEmpty())
        return customPaths();
    QStringList out;
    // Folders are separated by ":" and come before the program's own, so a report there takes the
    // place of an installed one with the same name.
    const QString env = qEnvironmentVariable("VESC_REPORTS");
    for (const QString& p : env.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        out << p;
    // The program's folder is known only while an application object exists; without one, just the
    // folders of the variable remain.
    const QString app = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!app.isEmpty()) {
        out << QDir(app).filePath(QStringLiteral("reports"));
        // cleanPath resolves the "..": a program in /opt/vesc/bin gets
        // /opt/vesc/share/vesc/reports.
        out << QDir::cleanPath(QDir(app).filePath(QStringLiteral("../share/vesc/reports")));
    }
    return out;
}

QString nFindReportFile(const QString& name)
{
    // The name becomes part of a path. With letters, digits and "_" only, it cannot hold a
    // separator or ".." that would lead out of the report folders.
    if (!identifierRe().match(name).hasMatch())
        throw EnError(nFormat(nMsgReport::NomeInvalido, {name}));
    for (const QString& folder : nReportPaths()) {
        const QString f = QDir(folder).filePath(name + QStringLiteral(".json"));
        if (QFileInfo(f).isFile())
            return f;
    }
    // Not finding the file is no error here. nLoadReportByName turns the empty result into one
    // that lists the folders searched.
    return {};
}

nReportDef nLoadReportByName(const QString& name)
{
    const QString file = nFindReportFile(name);
    if (file.isEmpty())
        throw EnError(nFormat(nMsgReport::NaoEncontrado, {name, nReportPaths().join(QStringLiteral(", "))}));
    return nLoadReportDef(file);
}

bool nReportObjectNameValid(const QString& name)
{
    return objectNameRe().match(name).hasMatch();
}

QStringList nListReports()
{
    QStringList out;
    // A name found in several folders is listed once, as nFindReportFile would open only the
    // first. The files are not read, so a listed report may still fail to load.
    for (const QString& folder : nReportPaths())
        for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("vEscRR*.json")}, QDir::Files))
            if (!out.contains(fi.completeBaseName()))
                out << fi.completeBaseName();
    out.sort();
    return out;
}
