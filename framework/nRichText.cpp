/*
 * Turns RTF or HTML into plain text, and tidies text that is already plain. RTFToTXT picks the
 * reader by looking at the content; each reader scans its input once from left to right, handing
 * text and line breaks to a Saida, which collects the lines and joins them at the end. The HTML
 * reader keeps counters for nested skipped and preformatted elements and a stack of open lists.
 * The RTF reader keeps a stack of group settings and a buffer of bytes awaiting decoding, which
 * has to be flushed before other text is written or a group ends.
 */
#include "nRichText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <vector>

namespace {

bool ehRtf(const QString& t)
{
    // Trimming lets blanks or line breaks stand before the RTF header.
    return t.trimmed().startsWith(QLatin1String("{\\rtf"));
}

bool ehHtml(const QString& t)
{
    // A known tag name must be followed by a blank, a slash or ">", so "<br/>" counts as HTML
    // while "a < b" and "<abc>" stay plain text.
    static const QRegularExpression re(
        QStringLiteral("</?(!doctype|html|head|body|p|br|div|span|ul|ol|li|b|i|u|s|strong|em|font|table|tr|td|th|"
                       "h[1-6]|pre|blockquote|a|sub|sup|hr|img|meta|style)(\\s|/|>)"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(t).hasMatch();
}

// Lines under construction: text goes to the current line; ending a line that holds text (or ending it
// on purpose with a break) moves to the next.
class Saida {
public:
    void texto(const QString& s)
    {
        m_linha += s;
    }
    bool linhaVazia() const { return m_linha.isEmpty(); }
    // A forced break: the line ends even when empty.
    void quebrar()
    {
        m_linhas << m_linha;
        m_linha.clear();
        m_aberta = false;
    }
    // A block ends or starts: the line ends only when it holds something.
    void fimBloco()
    {
        // Because an empty line is not ended again, "</p><p>" gives one line break and not two,
        // and nested blocks add no empty lines.
        if (!m_linha.isEmpty())
            quebrar();
    }
    QString juntar(const QString& quebra)
    {
        // The last line may not have been ended by any tag or control word; without this step its
        // text would be lost.
        if (!m_linha.isEmpty())
            quebrar();
        // Lines holding only blanks count as empty here, but only at the end of the text; empty
        // lines in the middle stay.
        while (!m_linhas.isEmpty() && m_linhas.last().trimmed().isEmpty())
            m_linhas.removeLast();
        return m_linhas.join(quebra);
    }
    QString& linha() { return m_linha; }

private:
    QStringList m_linhas;
    QString m_linha;
    bool m_aberta = false;
};

// ---------------------------------------------------------------- HTML

const QHash<QString, QChar>& entidades()
{
    // Built once, on first use. The keys are case-sensitive, as they must be: "Agrave" and
    // "agrave" are different letters.
    static const QHash<QString, QChar> m = [] {
        QHash<QString, QChar> h;
        const std::pair<const char*, char16_t> lista[] = {
            {"amp", u'&'}, {"lt", u'<'}, {"gt", u'>'}, {"quot", u'"'}, {"apos", u'\''}, {"nbsp", u' '},
            {"iexcl", 0xA1}, {"cent", 0xA2}, {"pound", 0xA3}, {"curren", 0xA4}, {"yen", 0xA5}, {"brvbar", 0xA6},
            {"sect", 0xA7}, {"uml", 0xA8}, {"copy", 0xA9}, {"ordf", 0xAA}, {"laquo", 0xAB}, {"not", 0xAC},
            {"shy", 0xAD}, {"reg", 0xAE}, {"macr", 0xAF}, {"deg", 0xB0}, {"plusmn", 0xB1}, {"sup2", 0xB2},
            {"sup3", 0xB3}, {"acute", 0xB4}, {"micro", 0xB5}, {"para", 0xB6}, {"middot", 0xB7}, {"cedil", 0xB8},
            {"sup1", 0xB9}, {"ordm", 0xBA}, {"raquo", 0xBB}, {"frac14", 0xBC}, {"frac12", 0xBD}, {"frac34", 0xBE},
            {"iquest", 0xBF}, {"Agrave", 0xC0}, {"Aacute", 0xC1}, {"Acirc", 0xC2}, {"Atilde", 0xC3}, {"Auml", 0xC4},
            {"Aring", 0xC5}, {"AElig", 0xC6}, {"Ccedil", 0xC7}, {"Egrave", 0xC8}, {"Eacute", 0xC9}, {"Ecirc", 0xCA},
            {"Euml", 0xCB}, {"Igrave", 0xCC}, {"Iacute", 0xCD}, {"Icirc", 0xCE}, {"Iuml", 0xCF}, {"ETH", 0xD0},
            {"Ntilde", 0xD1}, {"Ograve", 0xD2}, {"Oacute", 0xD3}, {"Ocirc", 0xD4}, {"Otilde", 0xD5}, {"Ouml", 0xD6},
            {"times", 0xD7}, {"Oslash", 0xD8}, {"Ugrave", 0xD9}, {"Uacute", 0xDA}, {"Ucirc", 0xDB}, {"Uuml", 0xDC},
            {"Yacute", 0xDD}, {"THORN", 0xDE}, {"szlig", 0xDF}, {"agrave", 0xE0}, {"aacute", 0xE1}, {"acirc", 0xE2},
            {"atilde", 0xE3}, {"auml", 0xE4}, {"aring", 0xE5}, {"aelig", 0xE6}, {"ccedil", 0xE7}, {"egrave", 0xE8},
            {"eacute", 0xE9}, {"ecirc", 0xEA}, {"euml", 0xEB}, {"igrave", 0xEC}, {"iacute", 0xED}, {"icirc", 0xEE},
            {"iuml", 0xEF}, {"eth", 0xF0}, {"ntilde", 0xF1}, {"ograve", 0xF2}, {"oacute", 0xF3}, {"ocirc", 0xF4},
            {"otilde", 0xF5}, {"ouml", 0xF6}, {"divide", 0xF7}, {"oslash", 0xF8}, {"ugrave", 0xF9}, {"uacute", 0xFA},
            {"ucirc", 0xFB}, {"uuml", 0xFC}, {"yacute", 0xFD}, {"thorn", 0xFE}, {"yuml", 0xFF},
            {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"sbquo", 0x201A},
            {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"bull", 0x2022}, {"hellip", 0x2026},
            {"euro", 0x20AC}, {"trade", 0x2122}, {"ensp", u' '}, {"emsp", u' '}, {"thinsp", u' '},
        };
        for (const auto& [n, c] : lista)
            h.insert(QString::fromLatin1(n), QChar(c));
        return h;
    }();
    return m;
}

// Makes a single pass, so decoded output is never decoded again: "&amp;lt;" becomes "&lt;" and not
// "<". Anything that is not a recognised entity is copied unchanged, starting with its "&".
QString decodificarEntidades(const QString& s)
{
    if (!s.contains(QLatin1Char('&')))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('&')) {
            out += s[i];
            continue;
        }
        const int fim = s.indexOf(QLatin1Char(';'), i + 1);
        // The semicolon must come at most 12 characters after the "&"; otherwise this is an
        // ordinary ampersand in running text and not the start of an entity.
        if (fim < 0 || fim - i > 12) {
            out += s[i];
            continue;
        }
        const QString nome = s.mid(i + 1, fim - i - 1);
        bool ok = false;
        if (nome.startsWith(QLatin1Char('#'))) {
            // Both "&#65;" and "&#x41;" give 65, the letter A: the first is read in base 10 after
            // the "#", the second in base 16 after the "x".
            const uint cp = nome.size() > 1 && (nome[1] == QLatin1Char('x') || nome[1] == QLatin1Char('X'))
                                ? nome.mid(2).toUInt(&ok, 16)
                                : nome.mid(1).toUInt(&ok, 10);
            if (ok && cp > 0 && cp <= 0x10FFFF) {
                // The non-breaking space becomes an ordinary one, matching the "nbsp" entry of the
                // table.
                const char32_t c = cp == 0xA0 ? U' ' : char32_t(cp);
                out += QString::fromUcs4(&c, 1);
                // Jumps to the semicolon; the loop's own increment then steps past it.
                i = fim;
                continue;
            }
        } else if (auto it = entidades().find(nome); it != entidades().end()) {
            out += it.value();
            i = fim;
            continue;
        }
        out += s[i];
    }
    return out;
}

// One open list; item is the number last given out in it, so each nested list counts on its own.
struct Lista {
    bool numerada;
    int item = 0;
};

// Alternates between tags and the text between them. A tag only changes state or ends a line,
// while text is cleaned of layout blanks according to the mode in force and then added to the
// current line.
QString htmlParaTexto(const QString& html, const QString& quebra)
{
    Saida saida;
    // Qt writes its paragraphs with "white-space: pre-wrap": spaces are the typed ones.
    const bool preservar = html.contains(QLatin1String("pre-wrap"), Qt::CaseInsensitive);
    int pre = 0;
    int ignorar = 0;   // inside head, style, script, title
    // The innermost open list is at the back; its depth sets the indentation of an item.
    std::vector<Lista> listas;
    bool celulaAberta = false;
    static const QRegularExpression reTag(QStringLiteral("^<\\s*(/?)\\s*([A-Za-z0-9!]+)([^>]*)>"));
    static const QSet<QString> blocos = {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "address",
                                         "center", "dl", "dt", "dd", "hr", "table", "body", "html"};
    int i = 0;
    const int n = html.size();
    while (i < n) {
        if (html[i] == QLatin1Char('<')) {
            if (html.mid(i, 4) == QLatin1String("<!--")) {
                const int fim = html.indexOf(QLatin1String("-->"), i + 4);
                // An unclosed comment swallows the rest of the input.
                i = fim < 0 ? n : fim + 3;
                continue;
            }
            const int fim = html.indexOf(QLatin1Char('>'), i);
            if (fim < 0) {
                // A "<" with no ">" after it cannot be a tag, so the remainder is kept as literal
                // text.
                saida.texto(html.mid(i));
                break;
            }
            const auto m = reTag.match(html.mid(i, fim - i + 1));
            i = fim + 1;
            // Bracketed pieces that do not look like a tag, such as "<?xml ...?>", are dropped.
            if (!m.hasMatch())
                continue;
            const bool fecha = !m.captured(1).isEmpty();
            const QString tag = m.captured(2).toLower();
            if (tag == QLatin1String("head") || tag == QLatin1String("style") || tag == QLatin1String("script") ||
                tag == QLatin1String("title")) {
                ignorar += fecha ? -1 : 1;
                // A closing tag without its opening one must not push the counter below zero, or
                // the next opening tag would fail to start skipping.
                ignorar = std::max(0, ignorar);
                continue;
            }
            if (ignorar)
                continue;
            if (tag == QLatin1String("br")) {
                // In "<p>a</p><p><br></p><p>b</p>" this yields the empty line between a and b; the
                // "</p>" right after it adds nothing, since the line is empty again.
                saida.quebrar();
            } else if (tag == QLatin1String("pre")) {
                saida.fimBloco();
                pre += fecha ? -1 : 1;
                pre = std::max(0, pre);
            } else if (tag == QLatin1String("ul") || tag == QLatin1String("ol")) {
                saida.fimBloco();
                if (fecha) {
                    // A stray closing tag finds no list to close, and pop_back on an empty vector
                    // is undefined.
                    if (!listas.empty())
                        listas.pop_back();
                } else {
                    listas.push_back({tag == QLatin1String("ol")});
                }
            } else if (tag == QLatin1String("li")) {
                saida.fimBloco();
                if (!fecha) {
                    // An item outside any list is treated as being at the outer level. The second
                    // item of a numbered list inside another list gets two spaces and "2. ".
                    const int nivel = std::max<int>(0, int(listas.size()) - 1);
                    QString marca = QString(nivel * 2, QLatin1Char(' '));
                    if (!listas.empty() && listas.back().numerada)
                        marca += QString::number(++listas.back().item) + QStringLiteral(". ");
                    else
                        marca += QStringLiteral("- ");
                    saida.texto(marca);
                    // The mark is a private-use character. The blank-trimming step below treats it
                    // like the start of a line, and it is removed before the text is returned.
                    saida.linha().append(QChar(0xE000));   // the item's text starts here (see below)
                }
            } else if (tag == QLatin1String("tr")) {
                saida.fimBloco();
                // Reset at both the opening and the closing row tag, so the first cell of a row
                // gets no tab in front: cells a and b give "a", a tab, "b".
                celulaAberta = false;
            } else if (tag == QLatin1String("td") || tag == QLatin1String("th")) {
                if (!fecha) {
                    if (celulaAberta)
                        saida.texto(QStringLiteral("\t"));
                    celulaAberta = true;
                }
            } else if (blocos.contains(tag)) {
                saida.fimBloco();
            }
            continue;
        }
        const int prox = html.indexOf(QLatin1Char('<'), i);
        QString t = html.mid(i, (prox < 0 ? n : prox) - i);
        i = prox < 0 ? n : prox;
        if (ignorar)
            continue;
        if (pre) {
            // Entities are decoded before splitting, so a line feed written as "&#10;" breaks the
            // line too.
            const QStringList partes = decodificarEntidades(t).split(QLatin1Char('\n'));
            for (int k = 0; k < partes.size(); ++k) {
                if (k > 0)
                    saida.quebrar();
                saida.texto(QString(partes[k]).remove(QLatin1Char('\r')));
            }
            continue;
        }
        // Line breaks of the source are layout, not text.
        t.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('\r'), QLatin1Char(' '));
        if (!preservar) {
            t.replace(QLatin1Char('\t'), QLatin1Char(' '));
            static const QRegularExpression espacos(QStringLiteral(" {2,}"));
            t.replace(espacos, QStringLiteral(" "));
            // Blanks collapse across tags as well: in "a <b> b</b>" the line already ends with a
            // space, so the one before the second b is dropped and the result is "a b".
            const QString& l = saida.linha();
            if (l.isEmpty() || l.endsWith(QLatin1Char(' ')) || l.endsWith(QChar(0xE000)))
                while (t.startsWith(QLatin1Char(' ')))
                    t.remove(0, 1);
        } else if (t.trimmed().isEmpty() && saida.linhaVazia()) {
            // Blanks between two pieces of text on the same line do not come here, because the
            // line then holds something; they are typed spaces and are kept.
            continue;   // layout between blocks
        }
        // Decoding comes after collapsing, so spaces written as "&nbsp;" survive: two in a row
        // stay two.
        saida.texto(decodificarEntidades(t));
    }
    QString r = saida.juntar(quebra);
    // The mark goes first; otherwise it would hide blanks before it from the trimming of line
    // ends.
    r.remove(QChar(0xE000));
    if (!preservar) {
        // Collapsed text leaves no blank at the end of a line.
        QStringList ls = r.split(quebra);
        for (QString& l : ls)
            while (l.endsWith(QLatin1Char(' ')))
                l.chop(1);
        r = ls.join(quebra);
    }
    return r;
}

// ---------------------------------------------------------------- RTF

QString rtfParaTexto(const QString& rtf, const QString& quebra)
{
    Saida saida;
    struct Grupo {
        bool ignorar = false;
        int uc = 1;
    };
    // The bottom entry stands for the text outside any group and is never popped, so back() is
    // valid throughout.
    std::vector<Grupo> pilha{Grupo{}};
    QByteArray bytes;   // \'hh bytes waiting to be decoded together (multi-byte code pages)
    int codepage = 1252;
    int pular = 0;      // fallback characters to skip after \uN
    // Must run before text is written by another route, to keep the order, and before the current
    // group changes, since the group's ignorar flag decides whether the bytes are kept.
    auto decodificar = [&] {
        if (bytes.isEmpty())
            return;
        const QByteArray nome = codepage == 65001 ? QByteArrayLiteral("UTF-8") : "windows-" + QByteArray::number(codepage);
        QStringDecoder dec(nome.constData());
        // If Qt has no decoder for the code page, the bytes are read as Latin-1.
        const QString s = dec.isValid() ? dec.decode(bytes) : QString::fromLatin1(bytes);
        if (!pilha.back().ignorar)
            saida.texto(s);
        bytes.clear();
    };
    // Group names whose content is not body text. For a link, "fldinst" drops the field's
    // instruction, while the group with its visible result is not listed and stays.
    static const QSet<QString> destinos = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "header", "footer", "headerl", "headerr", "headerf",
        "footerl", "footerr", "footerf", "object", "themedata", "colorschememapping", "datastore", "latentstyles",
        "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "mmathPr", "filetbl", "revtbl",
        "pgdsctbl", "fldinst", "bkmkstart", "bkmkend", "pntext", "pntxta", "pntxtb", "listtext", "footnote",
        "annotation", "atnid", "atnauthor", "private", "nonshppict", "blipuid", "userprops", "operator", "author",
        "title", "subject", "keywords", "comment", "doccomm", "company"};
    const int n = rtf.size();
    int i = 0;
    while (i < n) {
        const QChar c = rtf[i];
        if (c == QLatin1Char('{')) {
            decodificar();
            // A new group starts as a copy of the one around it, so everything nested in a dropped
            // group is dropped too; the closing brace brings the outer settings back.
            pilha.push_back(pilha.back());
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            decodificar();
            // Surplus closing braces are tolerated.
            if (pilha.size() > 1)
                pilha.pop_back();
            ++i;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= n)
                break;
            const QChar d = rtf[i + 1];
            if (d == QLatin1Char('\'')) {
                bool ok = false;
                const int v = rtf.mid(i + 2, 2).toInt(&ok, 16);
                i += 4;
                if (!ok)
                    continue;
                if (pular > 0) {
                    --pular;
                    continue;
                }
                bytes.append(char(v));
                continue;
            }
            decodificar();
            if (!d.isLetter()) {
                i += 2;
                if (pular > 0 && d != QLatin1Char('*')) {
                    --pular;
                    continue;
                }
                if (pilha.back().ignorar)
                    continue;
                // An escaped line end acts as a paragraph break. With CR LF the CR breaks the line
                // and the LF is then skipped as an ordinary source line break, so only one break
                // results.
                if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}'))
                    saida.texto(QString(d));
                else if (d == QLatin1Char('~'))
                    saida.texto(QStringLiteral(" "));
                else if (d == QLatin1Char('_'))
                    saida.texto(QStringLiteral("-"));
                else if (d == QLatin1Char('*'))
                    pilha.back().ignorar = true;   // an optional destination this reader does not know
                else if (d == QLatin1Char('\n') || d == QLatin1Char('\r'))
                    saida.quebrar();
                continue;
            }
            int j = i + 1;
            while (j < n && rtf[j].isLetter())
                ++j;
            const QString palavra = rtf.mid(i + 1, j - i - 1);
            int k = j;
            // The word may carry a number, with an optional minus sign, directly after its
            // letters.
            if (k < n && (rtf[k] == QLatin1Char('-') || rtf[k].isDigit())) {
                ++k;
                while (k < n && rtf[k].isDigit())
                    ++k;
            }
            const QString numTxt = rtf.mid(j, k - j);
            bool temNum = false;
            const int num = numTxt.toInt(&temNum);
            // One space after a control word belongs to the word; a second one is text.
            if (k < n && rtf[k] == QLatin1Char(' '))
                ++k;
            i = k;
            Grupo& g = pilha.back();
            if (destinos.contains(palavra)) {
                // The flag sits on the current group, so skipping ends by itself at the matching
                // closing brace.
                g.ignorar = true;
                continue;
            }
            if (palavra == QLatin1String("ansicpg") && temNum) {
                codepage = num;
                continue;
            }
            if (palavra == QLatin1String("uc") && temNum) {
                g.uc = num;
                continue;
            }
            if (palavra == QLatin1String("u") && temNum) {
                if (!g.ignorar) {
                    // Values above 32767 are written as negative 16-bit numbers: -8192 stands for
                    // 65536 - 8192 = 57344.
                    const char32_t cp = char32_t(num < 0 ? num + 65536 : num);
                    saida.texto(QString::fromUcs4(&cp, 1));
                }
                // Set even inside a dropped group, so the fallback is consumed in the same way
                // there.
                pular = g.uc;
                continue;
            }
            if (pular > 0) {
                --pular;   // a control word counts as one fallback character
                continue;
            }
            if (g.ignorar)
                continue;
            // Words not named in this chain, such as those for bold or font size, produce no text.
            if (palavra == QLatin1String("par") || palavra == QLatin1String("line") || palavra == QLatin1String("sect") ||
                palavra == QLatin1String("row") || palavra == QLatin1String("page"))
                saida.quebrar();
            else if (palavra == QLatin1String("tab") || palavra == QLatin1String("cell"))
                saida.texto(QStringLiteral("\t"));
            else if (palavra == QLatin1String("bullet"))
                saida.texto(QString(QChar(0x2022)));
            else if (palavra == QLatin1String("emdash"))
                saida.texto(QString(QChar(0x2014)));
            else if (palavra == QLatin1String("endash"))
                saida.texto(QString(QChar(0x2013)));
            else if (palavra == QLatin1String("lquote"))
                saida.texto(QString(QChar(0x2018)));
            else if (palavra == QLatin1String("rquote"))
                saida.texto(QString(QChar(0x2019)));
            else if (palavra == QLatin1String("ldblquote"))
                saida.texto(QString(QChar(0x201C)));
            else if (palavra == QLatin1String("rdblquote"))
                saida.texto(QString(QChar(0x201D)));
            else if (palavra == QLatin1String("emspace") || palavra == QLatin1String("enspace") ||
                     palavra == QLatin1String("qmspace"))
                saida.texto(QStringLiteral(" "));
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i;   // source line breaks are not text in RTF
            continue;
        }
        if (pular > 0) {
            --pular;
            ++i;
            continue;
        }
        // ASCII text shares the buffer with the hex bytes because, in double-byte code pages, the
        // second byte of a character can have an ASCII value.
        if (!pilha.back().ignorar) {
            // Plain characters above 127 (a non-conforming writer) are taken as they are.
            if (c.unicode() < 128)
                bytes.append(char(c.unicode()));
            else {
                decodificar();
                saida.texto(QString(c));
            }
        }
        ++i;
    }
    // Text at the very end may still be waiting in the buffer.
    decodificar();
    return saida.juntar(quebra);
}

QString textoSimples(const QString& t, const QString& quebra)
{
    QString s = t;
    // CR LF pairs are replaced first; otherwise each would turn into two line breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList ls = s.split(QLatin1Char('\n'));
    while (!ls.isEmpty() && ls.last().trimmed().isEmpty())
        ls.removeLast();
    return ls.join(quebra);
}

} // namespace

bool nTextoRico(const QString& texto)
{
    return ehRtf(texto) || ehHtml(texto);
}

QString RTFToTXT(const QString& texto, const QString& quebra)
{
    // RTF is tested first, because its body may itself contain something that looks like an HTML
    // tag.
    if (ehRtf(texto))
        return rtfParaTexto(texto, quebra);
    if (ehHtml(texto))
        return htmlParaTexto(texto, quebra);
    return textoSimples(texto, quebra);
}
