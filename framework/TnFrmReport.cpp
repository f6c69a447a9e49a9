/*
 * Runs report definitions and delivers their pages. TnFrmReport owns the definition, the parameter
 * module and the last output; its module's Executar starts an nReportRun, which loads the
 * datasets, walks the master rows by group, places bands on pages and raises a print event for
 * each band before laying out its texts. During an event the handlers reach the current band
 * through TnrwReport, whose callbacks are set for the length of the run. The total page count is
 * known only at the end, so captions carry a mark until then. Printer, preview and text measuring
 * are functions kept once per process and have to be set before they can be used.
 */
#include "TnFrmReport.h"
#include "TnDMPlanilha.h"
#include "TnFraListaMensagem.h"
#include "nFormula.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nMsgReport.h"
#include "nRegistry.h"
#include "TnDMClientDataSet.h"
#include "nListagemRelatorio.h"
#include "nRichText.h"
#include "nSQL.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <cmath>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

// ---------------------------------------------------------------- output model

const nReportPlacedObject* nReportPlacedBand::object(const QString& n) const
{
    for (const nReportPlacedObject& o : objects)
        if (o.name.compare(n, Qt::CaseInsensitive) == 0)
            return &o;
    return nullptr;
}

QList<const nReportPlacedBand*> nReportOutput::Bandas(nBandKind kind) const
{
    // The pointers refer to bands inside pages, so they hold only while this output lives and its
    // pages are not changed.
    QList<const nReportPlacedBand*> out;
    for (const nReportOutputPage& p : pages)
        for (const nReportPlacedBand& b : p.bandas)
            if (b.kind == kind)
                out << &b;
    return out;
}

QList<const nReportPlacedBand*> nReportOutput::Bandas() const
{
    QList<const nReportPlacedBand*> out;
    for (const nReportOutputPage& p : pages)
        for (const nReportPlacedBand& b : p.bandas)
            out << &b;
    return out;
}

QStringList nReportOutput::Captions(const QString& objectName) const
{
    // A band instance without the object adds nothing, so positions in the result follow the
    // printed occurrences of the object and not the bands.
    QStringList out;
    for (const nReportPlacedBand* b : Bandas())
        if (const nReportPlacedObject* o = b->object(objectName))
            out << o->caption;
    return out;
}

QList<QPair<QString, int>> nReportOutput::PaginasPorEmpresa(int primeira, int ultima) const
{
    // Page numbers here start at 1 and a last page of zero or less means the end of the report.
    // Companies come out in order of first appearance. With pages holding A, then A and B, then B,
    // the range 2 to 0 gives A 1 and B 2: a page shared by two companies counts once for each.
    QList<QPair<QString, int>> out;
    const int last = ultima <= 0 ? PageCount() : qMin(ultima, PageCount());
    for (int i = qMax(primeira, 1); i <= last; ++i)
        for (const QString& e : pages[i - 1].empresas) {
            bool found = false;
            for (auto& [code, n] : out)
                if (code == e) {
                    ++n;
                    found = true;
                }
            if (!found)
                out.append({e, 1});
        }
    return out;
}

QStringList nReportOutput::TextoPagina(int index) const
{
    // The index starts at 0, unlike the page's numero. Each band with some visible, non-empty text
    // gives one line, its captions joined by spaces in object order; an index out of range gives
    // an empty list.
    QStringList out;
    if (index < 0 || index >= PageCount())
        return out;
    for (const nReportPlacedBand& b : pages[index].bandas) {
        QStringList parts;
        for (const nReportPlacedObject& o : b.objects)
            if (o.visible && o.type != nObjectType::Line && !o.caption.isEmpty())
                parts << o.caption;
        if (!parts.isEmpty())
            out << parts.join(QLatin1Char(' '));
    }
    return out;
}

// ---------------------------------------------------------------- value formatting

namespace {

const QRegularExpression& isoDateRe()
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return re;
}

const QRegularExpression& isoDateTimeRe()
{
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?$"));
    return re;
}

// "dd/mm/yyyy hh:nn" (also "hh:mm") to Qt's "dd/MM/yyyy hh:mm".
QString qtDateFormat(const QString& f)
{
    QString out;
    for (int i = 0; i < f.size(); ++i) {
        if (f.mid(i, 2) == QLatin1String("mm")) {
            // The same two letters mean month or minute, and only a colon just before them makes
            // them minutes. In "dd/mm/yyyy hh:mm" the first pair follows a slash and becomes "MM",
            // the second follows the colon and stays "mm".
            const bool minutes = i > 0 && f[i - 1] == QLatin1Char(':');
            out += minutes ? QStringLiteral("mm") : QStringLiteral("MM");
            ++i;
        } else if (f.mid(i, 2) == QLatin1String("nn")) {
            out += QStringLiteral("mm");
            ++i;
        } else {
            out += f[i];
        }
    }
    return out;
}

bool isNumericType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return v.userType() == qMetaTypeId<nDecimal>();
    }
}

bool isDateFormat(const QString& f)
{
    return f.contains(QLatin1String("dd")) || f.contains(QLatin1String("yy")) || f.contains(QLatin1String("hh"))
           || f == QLatin1String("mm/yyyy");
}

// Text of a value as the key of a "values" map: integral numbers without decimals.
QString keyText(const QVariant& v)
{
    // Groups, sub-detail links, company codes and value maps are all compared through this text,
    // so values of different types can match: 3 from an integer column and 3.00 from a decimal one
    // both give "3". Null gives the same key as an empty text, and texts are trimmed but keep
    // their case.
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long: return QString::number(v.toLongLong());
    default: break;
    }
    if (isNumericType(v)) {
        const nDecimal d = nDecimal::fromVariant(v);
        if (d == nDecimal(d.toLongLong()))
            return QString::number(d.toLongLong());
        return d.toString();
    }
    return v.toString().trimmed();
}

} // namespace

// Turns a value into printed text by trying date, boolean, number and plain text in that order. A
// text that looks like an ISO date is treated as a date even without a format, so "2024-03-05"
// prints as "05/03/2024". Null or invalid values print as empty.
QString nReportFormatValue(const QVariant& v, const QString& formatIn)
{
    if (!v.isValid() || v.isNull())
        return {};
    const QString fmt = formatIn.trimmed();
    QDateTime dt;
    bool isDate = false, isDateTime = false;
    if (v.typeId() == QMetaType::QDate) {
        dt = QDateTime(v.toDate(), QTime(0, 0));
        isDate = true;
    } else if (v.typeId() == QMetaType::QDateTime) {
        dt = v.toDateTime();
        isDateTime = true;
    } else if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        // Only a text like "yyyy-mm-dd..." can be a date: the others skip the patterns.
        const bool talvezData = s.size() >= 10 && s[4] == QLatin1Char('-');
        // The size test in talvezData runs before the fifth character is read, so short texts
        // never get indexed out of range.
        if (talvezData && isoDateRe().match(s).hasMatch()) {
            dt = QDateTime(QDate::fromString(s, Qt::ISODate), QTime(0, 0));
            // The pattern checks only the digits. A text such as "2024-13-45" matches it but is no
            // valid date, so it goes on to the rules for numbers and texts below.
            isDate = dt.isValid();
        } else if (talvezData && isoDateTimeRe().match(s).hasMatch()) {
            dt = nToDateTime(s);
            isDateTime = dt.isValid();
        }
    }
    if (isDate || isDateTime) {
        // A format without date letters, such as a numeric mask, is ignored for a date and the
        // default for its kind is used.
        QString f = fmt.isEmpty() || !isDateFormat(fmt) ? (isDate ? QStringLiteral("dd/mm/yyyy") : QStringLiteral("dd/mm/yyyy hh:nn:ss")) : fmt;
        return dt.toString(qtDateFormat(f));
    }
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Sim") : QStringLiteral("Não");
    nDecimal d;
    bool numeric = isNumericType(v);
    // A text counts as a number only when a format was asked for. Without one it is printed as it
    // stands, so a code like "00123" keeps its zeros.
    if (numeric)
        d = nDecimal::fromVariant(v);
    else if (!fmt.isEmpty() && v.typeId() == QMetaType::QString)
        numeric = nDecimal::tryParse(v.toString().trimmed(), &d);
    if (!numeric)
        return v.toString();
    if (fmt.isEmpty())
        return d.toString().replace(QLatin1Char('.'), QLatin1Char(','));
    static const QRegularExpression zeros(QStringLiteral("^0+$"));
    // A mask made only of zeros sets a minimum number of digits: with "000", 7 gives "007", -7
    // gives "-007" and 1234 stays "1234", because padding never cuts. The sign is put on after
    // padding so that it takes no digit's place. A value with decimals skips this branch and goes
    // to the general formatter.
    if (zeros.match(fmt).hasMatch() && d == nDecimal(d.toLongLong())) {
        const long long n = d.toLongLong();
        const QString digits = QString::number(n < 0 ? -n : n).rightJustified(int(fmt.size()), QLatin1Char('0'));
        return n < 0 ? QLatin1Char('-') + digits : digits;
    }
    return d.format(fmt);
}

// ---------------------------------------------------------------- printers and preview

namespace {
nReportMedida& medidaSlot()
{
    // A static inside the function is built on first use, so the setter works however early it is
    // called. The function stays empty until one is set, and callers test for that.
    static nReportMedida m;
    return m;
}

nReportPrinter& printerSlot()
{
    // An empty function means that nothing can print: nTemReportPrinter returns false and Imprimir
    // throws.
    static nReportPrinter p;
    return p;
}
nReportPreview& previewSlot()
{
    static nReportPreview p;
    return p;
}

// Marks the page count inside a caption until the run knows it.
const QString kPagesMark = QStringLiteral("\u0001P\u0001");
} // namespace

void nSetReportPrinter(nReportPrinter printer)
{
    printerSlot() = std::move(printer);
}

bool nTemReportPrinter()
{
    return bool(printerSlot());
}

void nSetReportMedida(nReportMedida medida)
{
    medidaSlot() = std::move(medida);
}

// Returns the width in millimetres; tamanho is in points, hence the factor 25.4 / 72. Without a
// measuring function, 10 regular characters at 10 points count as 10 * 10 * 0.58 * 25.4 / 72,
// about 20.5 mm.
double nReportLarguraTexto(const QString& texto, const QString& familia, double tamanho, bool negrito, bool italico)
{
    if (medidaSlot())
        return medidaSlot()(texto, familia, tamanho, negrito, italico);
    // Without a window system: a generous average width per character, so lines are never too long.
    return texto.size() * tamanho * (negrito ? 0.62 : 0.58) * 25.4 / 72.0;
}

// Fills each line word by word and starts a new one when the next word would pass largura. If five
// characters fit, "ab cd efgh" gives "ab cd" and "efgh", and a word of twelve letters is cut into
// pieces of 5, 5 and 2. Existing line breaks are kept, and a blank paragraph gives one empty line.
QStringList nReportQuebrarTexto(const QString& texto, double largura, const QString& familia, double tamanho,
                                bool negrito, bool italico)
{
    QStringList linhas;
    auto cabe = [&](const QString& s) { return nReportLarguraTexto(s, familia, tamanho, negrito, italico) <= largura + 1e-6; };
    // Windows line ends are reduced to a single newline first, or a carriage return would stay at
    // the end of each line and be measured with it.
    const QStringList paragrafos = QString(texto).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& par : paragrafos) {
        if (par.trimmed().isEmpty()) {
            linhas << QString();
            continue;
        }
        QString linha;
        const QStringList palavras = par.split(QLatin1Char(' '));
        for (int i = 0; i < palavras.size(); ++i) {
            QString w = palavras[i];
            // While the line is empty the word replaces it, so spaces at the start of a paragraph
            // are dropped; repeated spaces between words are kept.
            const QString tentativa = linha.isEmpty() ? w : linha + QLatin1Char(' ') + w;
            if (cabe(tentativa)) {
                linha = tentativa;
                continue;
            }
            if (!linha.isEmpty()) {
                linhas << linha;
                linha.clear();
            }
            // A word wider than the line is cut where it no longer fits.
            while (!w.isEmpty() && !cabe(w)) {
                // At least one character is taken on each pass, even if it is wider than the line.
                // Otherwise w would never get shorter and the loop would not end.
                int n = 1;
                while (n < w.size() && cabe(w.left(n + 1)))
                    ++n;
                linhas << w.left(n);
                w = w.mid(n);
            }
            // What is left of a cut word opens the next line, so the words after it can still join
            // it.
            linha = w;
        }
        linhas << linha;
    }
    return linhas;
}

void nSetReportPreview(nReportPreview preview)
{
    previewSlot() = std::move(preview);
}

// ---------------------------------------------------------------- query and report object

void TnpqPowerQuery::DispararPrint(TnrwReport& report, int evento)
{
    // A listener takes precedence: the callback runs only when there is none, and with neither the
    // event passes without effect.
    if (m_listener)
        m_listener->ReportPrint(report, evento);
    else if (m_onPrint)
        m_onPrint(report, evento);
}

void TnrwReport::CSLShowProgress(int posicao, int maximo)
{
    Progresso().CSLShowProgress(posicao, maximo);
}

QString TnrwReport::Caption(const QString& objectName) const
{
    // The page-count mark is internal, so readers get the caption without it while the total is
    // still unknown.
    auto semMarca = [](const QString& c) { return c.contains(kPagesMark) ? QString(c).remove(kPagesMark) : c; };
    // The band being printed is searched first. The const_cast lets m_completar store a caption
    // that was put off; reading it changes nothing a caller could notice.
    if (m_banda)
        if (nReportPlacedObject* o = const_cast<nReportPlacedObject*>(m_banda->object(objectName))) {
            if (m_completar)
                m_completar(*o);
            return semMarca(o->caption);
        }
    // An object missing from the definition is an error, whereas one that exists but has not been
    // printed yet, or is read outside a run, gives an empty text.
    if (!m_frm.Definicao().findObject(objectName))
        throw EnError(nFormat(nMsgReport::ObjetoInexistente, {objectName, m_frm.Nome()}));
    return m_anterior ? semMarca(m_anterior(objectName)) : QString();
}

void TnrwReport::SetCaption(const QString& objectName, const QString& caption)
{
    if (m_banda)
        for (nReportPlacedObject& o : m_banda->objects)
            if (o.name.compare(objectName, Qt::CaseInsensitive) == 0) {
                // Completing first also clears the object's pending flag. If the flag stayed set,
                // emitBand would drop the text given here and a later read would work out the
                // original caption again.
                if (m_completar)
                    m_completar(o);   // no longer left to be worked out
                o.caption = caption;
                // The new text replaces any page-count mark, so resolvePages has nothing left to
                // fill in.
                o.deferred = false;
                return;
            }
    // Only objects of the band being printed can be changed; a call outside a print event, with no
    // band set, ends here too.
    throw EnError(nFormat(nMsgReport::ObjetoForaDaBanda, {objectName, m_banda ? m_banda->name : QString(), m_frm.Nome()}));
}

QVariant TnrwReport::Campo(const QString& field) const
{
    // Gives the master row of the band being printed. The result is a null value outside a run,
    // for an unknown column and in bands that have no row.
    return m_campo ? m_campo(field) : QVariant();
}

QString TnrwReport::Parametro(const QString& name) const
{
    return m_frm.GetDMPower().npqPowerParam().GetValues(name);
}

// ---------------------------------------------------------------- the run

namespace {

struct ReportData {
    QStringList cols;
    QList<QVariantList> rows;
    // Index of the first column with this name, ignoring case, or -1. The same index serves in
    // every row.
    int col(const QString& n) const
    {
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i].compare(n, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

} // namespace

// One run of a report: reads the data, walks the master rows with their groups, lays the bands out in
// pages and raises the print events.
class nReportRun {
public:
    // Keeps references to the form, its definition and its module, so a run must not outlive the
    // form; TnFrmReport::run keeps it as a local object.
    nReportRun(TnFrmReport& frm, TnDMPowerReport& dm, bool somenteEventos)
        : m_frm(frm), m_def(frm.Definicao()), m_dm(dm), m_rw(frm.rwReport()), m_somenteEventos(somenteEventos)
    {
    }

    std::unique_ptr<nReportOutput> run()
    {
        m_out = std::make_unique<nReportOutput>();
        m_out->nome = m_def.name;
        m_out->titulo = m_def.title;
        m_out->page = m_def.page;
        // The order matters. Heights need no data, so a layout that can't fit fails before any
        // process or query runs. loadData sets m_master, which checkFields reads, and checkFields
        // fills the group columns and sum fields that the row loop depends on.
        checkHeights();
        loadData();
        checkFields();
        // Upper-case names are prepared once because emitBand needs one for each object of each
        // band instance. Objects that share a name share one entry in m_last, where the latest
        // printed wins.
        for (const nReportBand& b : m_def.bands)
            for (const nReportObject& o : b.objects)
                m_chaves.insert(&o, o.name.toUpper());
        // Serves captions of bands already printed. One that was put off is worked out on its
        // first read from the saved object and context, then kept, so later reads cost nothing.
        m_rw.m_anterior = [this](const QString& n) -> QString {
            auto it = m_last.find(n.toUpper());
            if (it == m_last.end())
                return {};
            if (it->pendente) {
                it->caption = caption(*it->obj, it->ctx);
                it->pendente = false;
            }
            return it->caption;
        };
        m_rw.m_completar = [this](nReportPlacedObject& po) {
            // The object's position in the band's list is recovered from its address, and that
            // position is also valid in m_pendentes and in the definition's objects. The reference
            // must therefore be to an element of the list itself; a copy would fall outside the
            // range and be left alone.
            const qsizetype k = &po - m_rw.m_banda->objects.constData();
            if (k >= 0 && k < qsizetype(m_pendentes.size()) && m_pendentes[size_t(k)]) {
                po.caption = caption(m_ctxAtual->band->objects[k], *m_ctxAtual);
                po.deferred = po.caption.contains(kPagesMark);
                m_pendentes[size_t(k)] = false;
            }
        };
        m_rw.m_campo = [this](const QString& f) -> QVariant {
            const int c = m_master->col(f);
            return c >= 0 && m_row >= 0 && m_row < m_master->rows.size() ? m_master->rows[m_row][c] : QVariant();
        };
        // The TnrwReport belongs to the form and outlives this run, while its callbacks capture
        // the run and m_banda points to a local of emitBand. The destructor clears them on every
        // way out of the loop, including an exception thrown by a print event.
        struct Limpar {
            TnrwReport& rw;
            ~Limpar()
            {
                rw.m_banda = nullptr;
                rw.m_anterior = nullptr;
                rw.m_campo = nullptr;
                rw.m_completar = nullptr;
                rw.m_pagina = 0;
            }
        } limpar{m_rw};

        const int n = int(m_master->rows.size());
        m_out->linhas = n;
        const int groups = int(m_def.groupFields.size());
        // Levels count from 1, so entry 0 is unused and the list needs one place more than there
        // are groups.
        m_groupStart.fill(0, groups + 1);
        startPage();
        // The title sees the first row's fields and the totals of all rows. With no rows it gets
        // row -1 and the scope 0 to -1, so its fields are empty and its totals zero.
        for (const nReportBand* b : bandas(nBandKind::Title))
            place(*b, n > 0 ? 0 : -1, 0, n - 1);
        for (int i = 0; i < n; ++i) {
            m_rw.CSLShowProgress(i + 1, n);
            // The first row opens every group. Later rows open the outermost level that changed
            // and all levels inside it: with two groups, a change in the second field only gives
            // 2, and no change gives 3, which skips the loop.
            const int opened = i == 0 ? 1 : changedLevel(i - 1, i);
            for (int lev = opened; lev <= groups; ++lev) {
                m_groupStart[lev] = i;
                // The end of the group is looked up in advance so that the header can already
                // print the group's totals.
                const int end = groupEnd(i, lev);
                for (const nReportBand* b : bandas(nBandKind::GroupHeader, lev))
                    place(*b, i, i, end);
            }
            // The row belongs to the page its detail lands on (page totals).
            double detail = 0;
            for (const nReportBand* b : bandas(nBandKind::Detail))
                detail += b->height;
            // Room is made for all detail bands of the row before the row is counted, because
            // startPage clears the page totals. Counted first, a row that moves to the next page
            // would be added to the footer of the page it left.
            ensureRoom(detail);
            addRow(i);
            for (const nReportBand* b : bandas(nBandKind::Detail))
                place(*b, i, 0, i);
            for (const nReportBand* b : bandas(nBandKind::SubDetail)) {
                // The whole sub-detail dataset is scanned again for each master row and matching
                // rows print in dataset order, so it need not be sorted by the link fields.
                const ReportData& d = m_data[b->dataset.toUpper()];
                for (int r = 0; r < d.rows.size(); ++r)
                    if (subLinhaDoMestre(*b, d, r, i)) {
                        Ctx ctx{b, i, 0, i};
                        ctx.sub = &d;
                        ctx.subRow = r;
                        placeCtx(ctx);
                    }
            }
            // Footers close from the innermost level outwards, and the last row closes them all.
            // Row i is still the group's last row here, so fields in a footer show the values of
            // the group that ends.
            const int closed = i == n - 1 ? 1 : changedLevel(i, i + 1);
            for (int lev = groups; lev >= closed; --lev)
                for (const nReportBand* b : bandas(nBandKind::GroupFooter, lev))
                    place(*b, i, m_groupStart[lev], i);
        }
        // The summary has no current row, so master fields in it print empty, while sums and
        // counts cover all the rows.
        for (const nReportBand* b : bandas(nBandKind::Summary))
            place(*b, -1, 0, n - 1);
        // The last page must be closed before the marks are resolved, because its footer may hold
        // one too.
        closePage();
        resolvePages();
        // A run without rows is not an error: title, page bands and summary are still laid out,
        // and the message tells the user.
        if (n == 0)
            m_dm.AddMensagem(nTipoMsg::Informacao, nMsgReport::SemDados);
        return std::move(m_out);
    }

private:
    // The bands of a kind (and group level), looked up once per run.
    const QList<const nReportBand*>& bandas(nBandKind kind, int level = 0)
    {
        // Callers keep iterating over the returned list while placing a band opens a page, which
        // may add the page bands' entries here. A std::map keeps references to its entries valid
        // when others are added; a container that moves its entries would break those loops.
        auto it = m_bandas.find({int(kind), level});
        if (it == m_bandas.end())
            it = m_bandas.emplace(std::make_pair(int(kind), level), m_def.bandsOf(kind, level)).first;
        return it->second;
    }

    // ---- data
    void loadData()
    {
        // The process runs before any dataset is read, since SQL datasets may read what it stored.
        // Its module has to stay alive until the result tables have been copied, and is released
        // after the loop.
        nDMPtr<TnDataModule> procDm;
        TnDMPowerParam* proc = nullptr;
        if (!m_def.process.isEmpty()) {
            procDm = CriarDM(m_def.process);
            proc = dynamic_cast<TnDMPowerParam*>(procDm.get());
            if (!proc)
                throw EnError(nFormat(nMsgReport::NaoEProcesso, {m_def.name, m_def.process}));
            runProcess(*proc);
        }
        for (const nReportDataset& ds : m_def.datasets) {
            ReportData data;
            if (ds.memoria) {
                data.cols = ds.colunas;
                data.rows = ds.linhas;
            } else {
                data = ds.table.isEmpty() ? loadSql(ds) : loadTable(ds, *proc);
            }
            // Datasets are stored under upper-case names, so every lookup in m_data has to convert
            // its name the same way.
            m_data.insert(ds.name.toUpper(), data);
        }
        if (procDm)
            procDm->Destruir();
        // Taken after all the inserts, because the pointer refers to an entry of m_data and a
        // further insert could move it.
        m_master = &m_data[m_def.master.toUpper()];
    }

    // The process that fills the report's tables gets the report's parameters (same aliases) and the
    // report's progress handle (pReport); its messages join the report's.
    void runProcess(TnDMPowerParam& proc)
    {
        proc.AntesConfigurar(nullptr);
        proc.DepoisConfigurar(nullptr);
        const TnpqPowerParam& params = m_dm.npqPowerParam();
        // Only aliases the process knows are passed on; the report's other parameters are skipped
        // without an error.
        for (int i = 0; i < params.GetCount(); ++i) {
            const TnpqParamItem& it = params.GetParams(i);
            if (proc.npqPowerParam().HasParam(it.Alias()))
                proc.SetParam(it.Alias(), it.GetAsString());
        }
        // Set after the copying loop, so the handle wins over a report parameter with the same
        // alias.
        if (proc.npqPowerParam().HasParam(QStringLiteral("pReport")))
            proc.SetParam(QStringLiteral("pReport"), QString::number(nProgressHandle(&m_rw)));
        proc.SetProgressoChamador(&m_rw);
        proc.setMsgConcluidoAutomatico(false);
        proc.ExecutarProcesso();
        for (const nMensagem& m : proc.FraListaMensagem().Itens())
            m_dm.AddMensagem(m.tipo, m.texto);
    }

    ReportData loadTable(const nReportDataset& ds, const TnDMPowerParam& proc)
    {
        // Takes the first table with this name, ignoring case, and copies its column names and
        // cells. The copy lets the report go on after loadData has released the process.
        for (const auto& [nome, tabela] : proc.TabelasResultado()) {
            if (!tabela || nome.compare(ds.table, Qt::CaseInsensitive) != 0)
                continue;
            ReportData d;
            for (int c = 0; c < tabela->ColumnCount(); ++c)
                d.cols << tabela->ColumnName(c);
            for (int r = 0; r < tabela->RowCount(); ++r) {
                QVariantList row;
                for (int c = 0; c < tabela->ColumnCount(); ++c)
                    row << tabela->Value(r, c);
                d.rows << row;
            }
            return d;
        }
        throw EnError(nFormat(nMsgReport::TabelaInexistente, {m_def.name, ds.name, m_def.process, ds.table}));
    }

    const TnpqParamItem* param(const QString& name) const { return m_dm.npqPowerParam().FindParam(name); }

    // Expands the filter marks in the SQL, binds the named parameters and reads the whole result
    // into memory. All rows are needed at once because groupEnd looks ahead and sub-details are
    // scanned many times.
    ReportData loadSql(const nReportDataset& ds)
    {
        nDMConexao& con = m_frm.conexao();
        static const QRegularExpression re(QStringLiteral("%FILTER\\(([^,%]*),([^)%]*)\\)%"));
        QString sql;
        int pos = 0;
        auto it = re.globalMatch(ds.sql);
        while (it.hasNext()) {
            const auto m = it.next();
            // Copies the SQL between the previous mark and this one unchanged; pos is always the
            // end of the last mark handled.
            sql += ds.sql.mid(pos, m.capturedStart() - pos);
            const QString col = m.captured(1).trimmed();
            const TnpqParamItem* p = param(m.captured(2).trimmed());
            // Parameters of any type but String are filtered as integers.
            const nTipoCampo tipo = p->ParType() == nParType::String ? nTipoCampo::Texto : nTipoCampo::Inteiro;
            const QString cond = FilterInterval(con, col, p->GetAsString().trimmed(), false, tipo, p->Alias());
            // A mark stands where SQL expects a condition, so an empty filter becomes "1=1" to
            // keep the statement valid. The parentheses keep an OR inside the filter from mixing
            // with the conditions around it.
            sql += cond.isEmpty() ? QStringLiteral("1=1") : QStringLiteral("(") + cond + QStringLiteral(")");
            pos = int(m.capturedEnd());
        }
        sql += ds.sql.mid(pos);
        nQuery q(con, sql);
        // Parameter names are taken from the final statement, so any the filters brought in are
        // bound as well. A name the report has no parameter for stops the run.
        for (const QString& name : q.paramNames()) {
            const TnpqParamItem* p = param(name);
            if (!p)
                throw EnError(nFormat(nMsgReport::ParametroSql, {m_def.name, ds.name, name}));
            const QVariant v = p->Value();
            // Null is tested first, so the type branches see only real values. Decimals keep their
            // exact type, and booleans are bound as the texts "1" and "0".
            if (p->IsNull())
                q.bindNull(name);
            else if (v.userType() == qMetaTypeId<nDecimal>())
                q.bind(name, v.value<nDecimal>());
            else if (v.typeId() == QMetaType::Bool)
                q.bind(name, v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            else
                q.bind(name, v);
        }
        q.exec();
        ReportData d;
        for (int c = 0; c < q.columnCount(); ++c)
            d.cols << q.columnName(c);
        while (q.next()) {
            QVariantList row;
            for (int c = 0; c < d.cols.size(); ++c)
                row << q.value(c);
            d.rows << row;
        }
        return d;
    }

    // Every field named by an object, a group or the company must exist in its dataset.
    void checkFields()
    {
        auto need = [&](const ReportData& data, const QString& dsName, const QString& obj, const QString& field) {
            if (data.col(field) < 0)
                throw EnError(nFormat(nMsgReport::CampoInexistente, {m_def.name, obj, field, dsName}));
        };
        for (const nReportBand& b : m_def.bands) {
            const bool sub = b.kind == nBandKind::SubDetail;
            // In a sub-detail band a field without a dataset belongs to the band's own rows,
            // elsewhere to the master. Sums are checked against the master in all bands, because
            // sum() adds up master rows only.
            const QString rowSet = sub ? b.dataset : m_def.master;
            if (sub) {
                for (const QString& f : b.masterFields)
                    need(*m_master, m_def.master, b.name, f);
                for (const QString& f : b.detailFields)
                    need(m_data[b.dataset.toUpper()], b.dataset, b.name, f);
            }
            for (const nReportObject& o : b.objects) {
                if (o.type == nObjectType::Field) {
                    const QString ds = o.dataset.isEmpty() ? rowSet : o.dataset;
                    need(m_data[ds.toUpper()], ds, o.name, o.field);
                } else if (o.type == nObjectType::Sum) {
                    need(*m_master, m_def.master, o.name, o.field);
                }
                for (const nTemplatePart& p : o.parts)
                    if (p.kind == nTemplatePart::Field)
                        need(m_data[rowSet.toUpper()], rowSet, o.name, p.text);
                    else if (p.kind == nTemplatePart::Sum)
                        need(*m_master, m_def.master, o.name, p.text);
                // Collects each summed field once, in upper case, as addRow keeps page and running
                // totals just for these. sum() looks them up under the same upper-case key.
                auto addSum = [&](const QString& f) {
                    if (!m_sumFields.contains(f.toUpper()))
                        m_sumFields << f.toUpper();
                };
                if (o.type == nObjectType::Sum)
                    addSum(o.field);
                for (const nTemplatePart& p : o.parts)
                    if (p.kind == nTemplatePart::Sum)
                        addSum(p.text);
            }
        }
        for (const QString& g : m_def.groupFields)
            if (m_master->col(g) < 0)
                throw EnError(nFormat(nMsgReport::CampoGrupoInexistente, {m_def.name, g, m_def.master}));
        if (!m_def.companyField.isEmpty())
            need(*m_master, m_def.master, QStringLiteral("companyField"), m_def.companyField);
        // Column positions are stored once the names are known to exist, so changedLevel can
        // compare rows without looking up names.
        m_groupCols.clear();
        for (const QString& g : m_def.groupFields)
            m_groupCols << m_master->col(g);
    }

    void checkHeights()
    {
        // Page header and footer are on every page, so each other band must fit in the height they
        // leave: with 277 of content, 20 of header and 10 of footer, a band can be at most 247
        // high. ensureRoom relies on this, since a new page would not help a taller band.
        double fixed = 0;
        for (const nReportBand* b : bandas(nBandKind::PageHeader))
            fixed += b->height;
        for (const nReportBand* b : bandas(nBandKind::PageFooter))
            fixed += b->height;
        // Kept for the whole run as the strip at the bottom of each page that the body may not
        // enter.
        m_footer = 0;
        for (const nReportBand* b : bandas(nBandKind::PageFooter))
            m_footer += b->height;
        for (const nReportBand& b : m_def.bands)
            if (b.kind != nBandKind::PageHeader && b.kind != nBandKind::PageFooter
                && fixed + b.height > m_def.page.contentHeight() + 1e-6)
                throw EnError(nFormat(nMsgReport::BandaNaoCabe, {m_def.name, b.name, QString::number(b.height)}));
    }

    // ---- groups
    int changedLevel(int a, int b) const
    {
        // Returns the outermost level that differs between two rows, or the number of groups plus
        // 1 when none does. From (1, 10) to (2, 10) the result is 1: an outer change closes the
        // inner group too, even though its own value is the same.
        for (int lev = 1; lev <= m_groupCols.size(); ++lev) {
            const int c = m_groupCols[lev - 1];
            if (keyText(m_master->rows[a][c]) != keyText(m_master->rows[b][c]))
                return lev;
        }
        return int(m_groupCols.size()) + 1;
    }

    int groupEnd(int start, int lev) const
    {
        // Moves on while only levels inside lev change, and stops before the row where lev or a
        // level outside it does. The result is the group's last row, inclusive.
        int end = start;
        while (end + 1 < m_master->rows.size() && changedLevel(end, end + 1) > lev)
            ++end;
        return end;
    }

    void addRow(int i)
    {
        // Each row counts towards the page, whether or not its summed fields are null. The page
        // sums start again with each page; the running sums go on through the whole run.
        ++m_pageCount;
        for (const QString& f : m_sumFields) {
            const QVariant v = m_master->rows[i][m_master->col(f)];
            if (!v.isNull()) {
                const nDecimal d = nDecimal::fromVariant(v);
                m_pageSum[f] += d;
                m_runSum[f] += d;
            }
        }
    }

    // ---- values
    struct Ctx {
        const nReportBand* band = nullptr;
        // -1 means that the band has no master row, as in page headers, page footers and the
        // summary.
        int row = -1;
        // Both ends are inclusive, so the default 0 to -1 is an empty scope.
        int from = 0, to = -1;   // rows of the band's scope (groups, title, summary)
        const ReportData* sub = nullptr;   // sub-detail: its dataset and row
        int subRow = -1;
    };

    bool subLinhaDoMestre(const nReportBand& b, const ReportData& d, int r, int masterRow) const
    {
        // Fields are compared in pairs by position, so both lists must have the same order.
        // Without link fields each row of the dataset matches each master row.
        for (int k = 0; k < b.masterFields.size(); ++k)
            if (keyText(d.rows[r][d.col(b.detailFields[k])]) != keyText(m_master->rows[masterRow][m_master->col(b.masterFields[k])]))
                return false;
        return true;
    }

    // The kind of band decides what is added up. With values 10, 20 and 5, the detail of the
    // second row shows the running total 30, the footer of a group over the last two rows shows
    // 25, and a page footer shows only the rows placed on its page. Nulls are skipped.
    nDecimal sum(const QString& field, const Ctx& ctx) const
    {
        const QString f = field.toUpper();
        switch (ctx.band->kind) {
        case nBandKind::PageHeader:
        case nBandKind::PageFooter: return m_pageSum.value(f);
        case nBandKind::Detail: return m_runSum.value(f);
        default: break;
        }
        nDecimal total;
        const int c = m_master->col(field);
        for (int r = ctx.from; r <= ctx.to; ++r)
            if (!m_master->rows[r][c].isNull())
                total += nDecimal::fromVariant(m_master->rows[r][c]);
        return total;
    }

    int count(const Ctx& ctx) const
    {
        // Follows the same scopes as sum(): rows on the page, the row's position from 1 in a
        // detail, or the size of the scope. Rows 3 to 5 count 3, and the empty scope 0 to -1
        // counts 0.
        switch (ctx.band->kind) {
        case nBandKind::PageHeader:
        case nBandKind::PageFooter: return m_pageCount;
        case nBandKind::Detail: return ctx.row + 1;
        default: return qMax(0, ctx.to - ctx.from + 1);
        }
    }

    QVariant field(const QString& dataset, const QString& f, const Ctx& ctx) const
    {
        // A field that names a dataset other than the master reads that dataset's first row,
        // whatever row is being printed. To get the current row in a sub-detail band, the dataset
        // must be left empty.
        if (!dataset.isEmpty() && dataset.compare(m_def.master, Qt::CaseInsensitive) != 0) {
            const ReportData& d = m_data[dataset.toUpper()];
            return d.rows.isEmpty() ? QVariant() : d.rows.first()[d.col(f)];
        }
        if (ctx.sub && dataset.isEmpty())
            return ctx.subRow >= 0 && ctx.subRow < ctx.sub->rows.size() ? ctx.sub->rows[ctx.subRow][ctx.sub->col(f)] : QVariant();
        // Bands without a master row get an empty value here instead of an index out of range.
        if (ctx.row < 0 || ctx.row >= m_master->rows.size())
            return {};
        return m_master->rows[ctx.row][m_master->col(f)];
    }

    // A formula cell: references are the master row's fields; the report is the sheet's owner, run for
    // the row's company (companyField) or the run's one, on the page being laid out.
    class ContextoFormula : public nFormulaContexto {
    public:
        // Holds references only, so it must not outlast the context it is given; formula() builds
        // it for a single evaluation.
        ContextoFormula(const nReportRun& run, const Ctx& ctx, TnDMPlanilha& dono) : m_run(run), m_ctx(ctx), m_dono(dono) {}
        QVariant Referencia(const QString& nome) const override
        {
            // Names that are not columns of the master go to the base class, which decides what an
            // unknown reference gives.
            if (m_run.m_master->col(nome) < 0)
                return nFormulaContexto::Referencia(nome);
            return m_run.field({}, nome, m_ctx);
        }
        QObject* Dono() const override { return &m_dono; }

    private:
        const nReportRun& m_run;
        const Ctx& m_ctx;
        TnDMPlanilha& m_dono;
    };

    QString formula(const nReportObject& o, const Ctx& ctx) const
    {
        // One sheet object serves all formula cells of the run, so its connection, page and
        // company are set again before each evaluation.
        m_planilha.setConexao(&m_frm.conexao());
        m_planilha.Pagina = m_out->PageCount();
        // Reset to 0 first, so a band without a row does not keep the company of the one evaluated
        // before it.
        m_planilha.CodigoEmpresa = 0;
        if (!m_def.companyField.isEmpty() && ctx.row >= 0)
            m_planilha.CodigoEmpresa = field({}, m_def.companyField, ctx).toInt();
        return nAvaliarFormula(o.formula, ContextoFormula(*this, ctx, m_planilha)).texto();
    }

    QString system(const QString& what) const
    {
        // Pages are appended as they open, so their count is also the number of the current page.
        if (what == QLatin1String("page"))
            return QString::number(m_out->PageCount());
        // The total is unknown until the last page closes. The mark makes emitBand flag the
        // caption as deferred, and resolvePages puts the number in.
        if (what == QLatin1String("pages"))
            return kPagesMark;
        if (what == QLatin1String("pageOfPages"))
            return QStringLiteral("Página %1 de %2").arg(m_out->PageCount()).arg(kPagesMark);
        if (what == QLatin1String("date"))
            return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        if (what == QLatin1String("time"))
            return QTime::currentTime().toString(QStringLiteral("hh:mm"));
        if (what == QLatin1String("datetime"))
            return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
        if (what == QLatin1String("title"))
            return m_def.title;
        // Any other name gives the report's name and raises no error.
        return m_def.name;
    }

    QString paramText(const QString& name, const QString& fmt) const
    {
        // A parameter the report does not have prints as empty text, unlike one named in SQL,
        // which stops the run.
        const TnpqParamItem* p = param(name);
        if (!p)
            return {};
        return fmt.isEmpty() ? p->GetAsString() : nReportFormatValue(p->Value(), fmt);
    }

    QString mapped(const nReportObject& o, const QVariant& v) const
    {
        // The value map wins over the format, and its keys are compared in keyText form: a column
        // holding 1.00 finds the entry "1". A value without an entry is formatted as usual.
        const QString k = keyText(v);
        for (const auto& [value, caption] : o.values)
            if (value == k)
                return caption;
        return nReportFormatValue(v, o.format);
    }

    // Works out an object's text from the band's context and the run's current state. Page totals,
    // running totals and page number are read as they are now, so the result for such objects
    // depends on when this is called.
    QString caption(const nReportObject& o, const Ctx& ctx) const
    {
        switch (o.type) {
        case nObjectType::Label: return o.caption;
        case nObjectType::Field: {
            // Rich text is reduced to plain text with newlines, and then neither the value map nor
            // the format applies. Those newlines can later make the band stretch.
            const QVariant v = field(o.dataset, o.field, ctx);
            // Memos holding rich text print their text.
            if (v.typeId() == QMetaType::QString && nTextoRico(v.toString()))
                return RTFToTXT(v.toString(), QStringLiteral("\n"));
            return mapped(o, v);
        }
        case nObjectType::Sum: return nReportFormatValue(QVariant::fromValue(sum(o.field, ctx)), o.format);
        case nObjectType::Count: return nReportFormatValue(count(ctx), o.format);
        case nObjectType::Param: return paramText(o.param, o.format);
        case nObjectType::Var: return TnDMDBXDataModel::instance().ExternalVar(o.var);
        case nObjectType::System: return system(o.system);
        case nObjectType::Line: return {};
        case nObjectType::Formula: return formula(o, ctx);
        case nObjectType::Text: {
            QString s;
            for (const nTemplatePart& p : o.parts) {
                switch (p.kind) {
                case nTemplatePart::Literal: s += p.text; break;
                case nTemplatePart::Field: {
                    // A template's field has no dataset of its own, so it reads the current
                    // sub-detail row in such a band and the master row elsewhere.
                    const QVariant v = field({}, p.text, ctx);
                    s += v.typeId() == QMetaType::QString && nTextoRico(v.toString()) ? RTFToTXT(v.toString(), QStringLiteral("\n"))
                                                                                       : nReportFormatValue(v, p.format);
                    break;
                }
                case nTemplatePart::Param: s += paramText(p.text, p.format); break;
                case nTemplatePart::Var: s += TnDMDBXDataModel::instance().ExternalVar(p.text); break;
                case nTemplatePart::Sum: s += nReportFormatValue(QVariant::fromValue(sum(p.text, ctx)), p.format); break;
                case nTemplatePart::Count: s += nReportFormatValue(count(ctx), p.format); break;
                case nTemplatePart::System: s += system(p.text); break;
                }
            }
            return s;
        }
        }
        return {};
    }

    // ---- layout
    void startPage()
    {
        // The page is appended before its header is built, so the header already sees the right
        // page number.
        nReportOutputPage p;
        p.numero = m_out->PageCount() + 1;
        m_out->pages.append(p);
        m_y = 0;
        // The header alone does not count as body, which stops ensureRoom from closing a page that
        // has nothing else on it.
        m_body = false;
        m_pageSum.clear();
        m_pageCount = 0;
        for (const nReportBand* b : bandas(nBandKind::PageHeader))
            emitBand(*b, Ctx{b, -1, 0, -1});
    }

    void closePage()
    {
        // The footer goes to its fixed place at the bottom, however short the body is.
        m_y = m_def.page.contentHeight() - m_footer;
        // Page bands go straight to emitBand. Through placeCtx they would call ensureRoom, which
        // could close the page again while it is being closed.
        for (const nReportBand* b : bandas(nBandKind::PageFooter))
            emitBand(*b, Ctx{b, -1, 0, -1});
        nReportOutputPage& p = m_out->pages.last();
        for (const nReportPlacedBand& b : p.bandas)
            if (!b.empresa.isEmpty() && !p.empresas.contains(b.empresa))
                p.empresas << b.empresa;
        // A page without a company of its own, for example one with only a summary, takes those of
        // the page before it, and the first page gets one empty code. Each page thus counts for
        // someone in PaginasPorEmpresa. With 3 pages open, index 1 is the second page.
        if (p.empresas.isEmpty())
            p.empresas = m_out->PageCount() > 1 ? m_out->pages[m_out->PageCount() - 2].empresas : QStringList{QString()};
    }

    // Starts a new page when `height` does not fit above the page footer.
    void ensureRoom(double height)
    {
        // With 277 of content and a footer of 10 the body ends at 267, so at 260 a band of 8 moves
        // to a new page. A page without body is kept even when the height does not fit, since the
        // detail bands of one row together may be taller than any page and would only leave empty
        // pages behind.
        if (m_body && m_y + height > m_def.page.contentHeight() - m_footer + 1e-6) {
            closePage();
            startPage();
        }
    }

    void place(const nReportBand& b, int row, int from, int to) { placeCtx(Ctx{&b, row, from, to}); }

    void placeCtx(const Ctx& ctx)
    {
        ensureRoom(ctx.band->height);
        // Set after ensureRoom, because opening a page there clears it.
        m_body = true;
        emitBand(*ctx.band, ctx);
    }

    // Builds the band instance at the current height, raises its print event and keeps it; texts that
    // stretch (memos, texts with line breaks) take as many lines as they need, over the next pages when
    // the band does not fit.
    void emitBand(const nReportBand& b, const Ctx& ctx)
    {
        const nReportPage& pg = m_def.page;
        nReportPlacedBand inst;
        inst.name = b.name;
        inst.kind = b.kind;
        inst.level = b.level;
        inst.evento = nReportEventNumber(b.kind, b.level);
        // m_y counts from the top of the content area, while placed positions count from the top
        // of the sheet, hence the margin.
        inst.y = pg.top + m_y;
        inst.height = b.height;
        inst.row = ctx.row;
        if (!m_def.companyField.isEmpty() && ctx.row >= 0)
            inst.empresa = keyText(m_master->rows[ctx.row][m_master->col(m_def.companyField)]);
        // One flag per object, in the order of the definition; inst.objects is filled in the same
        // order, so one index serves all three lists.
        m_pendentes.assign(size_t(b.objects.size()), false);
        for (const nReportObject& o : b.objects) {
            nReportPlacedObject po;
            po.name = o.name;
            po.type = o.type;
            // Formatting is put off only in a run for its events, where many captions are never
            // read. The size of inst.objects is the index the object is about to get.
            if (m_somenteEventos && adiavel(o, ctx))
                m_pendentes[size_t(inst.objects.size())] = true;
            else
                po.caption = caption(o, ctx);
            po.deferred = po.caption.contains(kPagesMark);
            po.x = pg.left + o.x;
            po.y = inst.y + o.y;
            po.w = o.w;
            po.h = o.h;
            po.fontFamily = o.font.family.isEmpty() ? pg.fontFamily : o.font.family;
            po.fontSize = o.font.size > 0 ? o.font.size : pg.fontSize;
            po.bold = o.font.bold;
            po.italic = o.font.italic;
            po.align = o.align;
            po.visible = o.visible;
            inst.objects << po;
        }
        // Handlers see the band through these members, so they are set just before the event and
        // cleared straight after. Both pointers refer to objects that end with this call.
        m_row = ctx.row;
        m_rw.m_banda = &inst;
        m_rw.m_pagina = m_out->PageCount();
        m_ctxAtual = &ctx;
        // The event comes before wrapping and storing, so a caption or visibility changed by a
        // handler is what gets laid out.
        m_dm.npqPowerQuery().DispararPrint(m_rw, inst.evento);
        m_rw.m_banda = nullptr;
        m_ctxAtual = nullptr;
        // Keeps the captions as the handlers left them, for reads from later bands. This has to be
        // done before esticar, which may close the page: the footer and header then pass through
        // emitBand too and use m_pendentes and m_ctxAtual again.
        for (int k = 0; k < b.objects.size(); ++k) {
            Ultimo& u = m_last[m_chaves.value(&b.objects[k])];
            u.pendente = m_pendentes[size_t(k)];
            u.caption = u.pendente ? QString() : inst.objects[k].caption;
            u.obj = &b.objects[k];
            // The context is copied, and the band and dataset it points to last for the whole run,
            // so a caption put off can still be worked out later.
            u.ctx = ctx;
        }
        m_pendentes.clear();
        const bool fixa = b.kind == nBandKind::PageHeader || b.kind == nBandKind::PageFooter;
        // Page bands never stretch: their height is already reserved, and breaking the page inside
        // one would start closing it again.
        if (fixa || !esticar(b, inst)) {
            // A run for events keeps no bands but still advances m_y, so its pages break at the
            // same places and handlers see the same page numbers.
            if (!m_somenteEventos)
                m_out->pages.last().bandas.append(inst);
            m_y += b.height;
        }
    }

    // Whether a caption can be left for when it is read in a run only for its events: one that cannot
    // change the layout (no line breaks, no stretching) and reads nothing that changes as the run goes
    // on (page, running and page totals, variables, parameters, formulas).
    bool adiavel(const nReportObject& o, const Ctx& ctx) const
    {
        if (o.stretch)
            return false;
        // In detail and page bands, totals grow as rows are added. In the others they come from
        // the master rows between from and to, which gives the same answer at any time.
        const bool escopoFixo = ctx.band->kind != nBandKind::Detail && ctx.band->kind != nBandKind::PageHeader &&
                                ctx.band->kind != nBandKind::PageFooter;
        switch (o.type) {
        case nObjectType::Field: {
            // A mapped text could contain a line break and so change the band's height.
            if (!o.values.isEmpty())
                return false;
            const QVariant v = field(o.dataset, o.field, ctx);
            // A text value may hold line breaks or rich text, so only other types, which print on
            // one line, can wait.
            return v.typeId() != QMetaType::QString;
        }
        case nObjectType::Sum:
        case nObjectType::Count: return escopoFixo;
        case nObjectType::System:
            return o.system == QLatin1String("date") || o.system == QLatin1String("time") || o.system == QLatin1String("datetime");
        default: return false;
        }
    }

    // Lays out a band whose texts need more than one line; false when none does.
    bool esticar(const nReportBand& b, nReportPlacedBand& inst)
    {
        struct Esticado {
            int obj;
            QStringList linhas;
            // Lines already printed on earlier pages; the next part starts at this one.
            int usadas = 0;
        };
        std::vector<Esticado> es;
        double L = 0;   // line height: the tallest stretching object's
        for (int k = 0; k < b.objects.size(); ++k) {
            const nReportObject& o = b.objects[k];
            nReportPlacedObject& po = inst.objects[k];
            // Hidden objects take no room, and one without height has no line height to stretch
            // by.
            if (!po.visible || o.h <= 0 || !(o.stretch || po.caption.contains(QLatin1Char('\n'))))
                continue;
            QStringList ls = nReportQuebrarTexto(po.caption, o.w, po.fontFamily, po.fontSize, po.bold, po.italic);
            // Empty lines at the end would only make the band taller, so they go, but one line is
            // always left.
            while (ls.size() > 1 && ls.last().isEmpty())
                ls.removeLast();
            // A text that ends up on one line needs no special layout. When all do, the function
            // returns false and emitBand places the band normally.
            if (ls.size() <= 1)
                continue;
            es.push_back({k, ls});
            L = std::max(L, o.h);
        }
        if (es.empty())
            return false;
        const double limite = m_def.page.contentHeight() - m_footer;
        bool primeira = true;
        bool paginaNova = false;
        for (;;) {
            // The object with the most lines left decides how tall the next part has to be.
            int resto = 0;
            for (const Esticado& e : es)
                resto = std::max(resto, int(e.linhas.size()) - e.usadas);
            if (!primeira && resto == 0)
                break;
            const double livre = limite - m_y;
            // The first line lies within the band's own height and each further one adds L. With
            // 30 free, a band of 6 and lines of 4, (30 - 6) / 4 + 1 gives 7 lines, which fill 6 +
            // 6 * 4 = 30.
            int cabem = int(std::floor((livre - b.height) / L + 1e-6)) + 1;
            // Moves to a new page when no line fits, or when fewer than three would and the text
            // needs more. With 10 lines left and room for 2 the band moves; with 2 left it stays.
            // paginaNova allows this only once, otherwise a short page would be skipped again and
            // again.
            if (!paginaNova && (cabem < 1 || (cabem < resto && cabem < 3))) {
                // Not even a few lines fit here: the band goes on the next page.
                closePage();
                startPage();
                m_body = true;
                paginaNova = true;
                continue;
            }
            // On a new page at least one line is printed even if it does not fit, so each pass
            // makes progress and the loop ends.
            cabem = std::max(cabem, 1);
            const int n = std::min(cabem, std::max(resto, 1));
            nReportPlacedBand parte = inst;
            parte.y = m_def.page.top + m_y;
            const double extra = (n - 1) * L;
            parte.height = b.height + extra;
            QList<nReportPlacedObject> objs;
            for (int k = 0; k < b.objects.size(); ++k) {
                const nReportObject& o = b.objects[k];
                nReportPlacedObject po = inst.objects[k];
                auto it = std::find_if(es.begin(), es.end(), [k](const Esticado& e) { return e.obj == k; });
                po.y = parte.y + o.y;
                if (it != es.end()) {
                    // An object with fewer lines than the others gets an empty slice once it runs
                    // out, and its caption is then empty.
                    const QStringList fatia = it->linhas.mid(it->usadas, n);
                    it->usadas += int(fatia.size());
                    po.caption = fatia.join(QLatin1Char('\n'));
                    po.h = std::max<qsizetype>(1, fatia.size()) * o.h;
                } else {
                    if (!primeira)
                        continue;   // the rest of the band is printed with its first part
                    // Objects under a stretching text move down with it.
                    for (const Esticado& e : es) {
                        // An object starting at or below the original bottom of a stretching text
                        // moves down by the added height: 4 lines of 4 give 12. The break makes it
                        // move once, even when it lies under several such texts.
                        const nReportObject& so = b.objects[e.obj];
                        if (o.y >= so.y + so.h - 1e-6) {
                            po.y += extra;
                            break;
                        }
                    }
                }
                objs << po;
            }
            parte.objects = objs;
            if (!m_somenteEventos)
                m_out->pages.last().bandas.append(parte);
            // Uses the height of this part, not the band's own, so the next band starts below the
            // last printed line.
            m_y += parte.height;
            primeira = false;
            bool acabou = true;
            for (const Esticado& e : es)
                acabou = acabou && e.usadas >= e.linhas.size();
            if (acabou)
                break;
            // Lines are left over, so the page is full: its footer and the next header are printed
            // before the next part.
            closePage();
            startPage();
            m_body = true;
            paginaNova = true;
        }
        return true;
    }

    void resolvePages()
    {
        // Runs once all pages are closed: with 5 pages, a caption for page 2 becomes "Página 2 de
        // 5". Only deferred captions are searched.
        const QString total = QString::number(m_out->PageCount());
        for (nReportOutputPage& p : m_out->pages)
            for (nReportPlacedBand& b : p.bandas)
                for (nReportPlacedObject& o : b.objects)
                    if (o.deferred) {
                        o.caption.replace(kPagesMark, total);
                        o.deferred = false;
                    }
    }

    TnFrmReport& m_frm;
    const nReportDef& m_def;
    TnDMPowerReport& m_dm;
    TnrwReport& m_rw;
    std::unique_ptr<nReportOutput> m_out;
    // Mutable because formula() is const and still has to set the sheet up for each cell.
    mutable TnDMPlanilha m_planilha;   // owner of the formula cells
    QHash<QString, ReportData> m_data;
    const ReportData* m_master = nullptr;
    // Master column of each group field; level lev is at index lev - 1.
    QList<int> m_groupCols;
    // First row of the open group, indexed by level; the footer uses it as the start of its scope.
    QList<int> m_groupStart;
    QStringList m_sumFields;
    QHash<QString, nDecimal> m_pageSum, m_runSum;
    int m_pageCount = 0;
    // Caption of each object as last printed, by its name in upper case; one left to be worked out keeps
    // the object and the band's context.
    struct Ultimo {
        QString caption;
        bool pendente = false;
        const nReportObject* obj = nullptr;
        Ctx ctx;
    };
    QHash<QString, Ultimo> m_last;
    const bool m_somenteEventos;
    std::vector<bool> m_pendentes;   // captions of the band being printed not worked out yet
    const Ctx* m_ctxAtual = nullptr;
    QHash<const nReportObject*, QString> m_chaves;       // that name of each object
    std::map<std::pair<int, int>, QList<const nReportBand*>> m_bandas;
    // Height used so far on the current page, measured from the top of the content area.
    double m_y = 0;
    double m_footer = 0;
    // Whether the current page holds anything besides its header.
    bool m_body = false;
    int m_row = -1;
};

// ---------------------------------------------------------------- module and window

TnDMPowerReport::TnDMPowerReport(TnFrmReport& frm, QObject* parent)
    : TnDMPowerParam(parent), m_frm(frm), m_query(npqPowerParam())
{
    // Reads the form's definition, so the form has to have it before it creates this module. A
    // report without a title shows its name.
    setCaption(frm.Definicao().title.isEmpty() ? frm.Nome() : frm.Definicao().title);
    setMsgConcluidoAutomatico(false);
    SetMsgExibir(true);
}

void TnDMPowerReport::Executar()
{
    // The base class goes first, and then the form runs the report and keeps its output.
    TnDMPowerParam::Executar();
    m_frm.run();
}

TnFrmReport::TnFrmReport(nReportDef def, const nReportOptions& options)
    : m_def(std::move(def)), m_options(options), m_rw(*this)
{
    m_rw.SetProgresso(options.progresso);
    // Created in the constructor's body because the module reads the definition back from this
    // form.
    m_dm.reset(new TnDMPowerReport(*this));
    TnpqPowerParam& set = m_dm->npqPowerParam();
    for (const nReportParamDef& p : m_def.params) {
        TnpqParamItem& it = set.AddParam(p.name, p.type, p.caption);
        it.setRequerid(p.required);
        if (p.type == nParType::Boolean)
            it.setCtrlType(nCtrlType::CheckBox);
        else if (p.type == nParType::Date)
            it.setCtrlType(nCtrlType::Date);
        else if (p.type == nParType::MonthYear)
            it.setCtrlType(nCtrlType::MonthYear);
        // A session variable, when it exists, replaces the default text even if it is empty; the
        // parameter is then left unset and does not fall back to the default.
        QString value = p.defaultText;
        if (!p.fromVar.isEmpty() && TnDMDBXDataModel::instance().Variaveis().HasVar(p.fromVar))
            value = TnDMDBXDataModel::instance().ExternalVar(p.fromVar);
        if (!value.isEmpty())
            it.SetAsString(value);
    }
}

TnFrmReport::~TnFrmReport() = default;

nDMConexao& TnFrmReport::conexao() const
{
    // A connection given in the options comes before the application's own, for queries and
    // formulas alike.
    return m_options.conexao ? *m_options.conexao : nAplicacao::instance().con();
}

void TnFrmReport::run()
{
    nReportRun r(*this, *m_dm, m_options.somenteEventos);
    // Assigned only when the run ends normally, so a run that throws leaves no partial output
    // behind.
    m_output = r.run();
}

const nReportOutput& TnFrmReport::Executar()
{
    // Messages and output of an earlier run are dropped first, so a failure can't pass off old
    // pages as new ones. The returned reference holds until the next call.
    m_dm->LimparMensagens();
    m_output.reset();
    m_dm->ExecutarProcesso();
    if (!m_output)   // a process that stopped silently
        throw EnError(nFormat(nMsgReport::NaoExecutado, {Nome()}));
    return *m_output;
}

const nReportOutput& TnFrmReport::Resultado() const
{
    // Unlike Imprimir and Visualizar, this does not run the report when there is no output yet.
    if (!m_output)
        throw EnError(nFormat(nMsgReport::NaoExecutado, {Nome()}));
    return *m_output;
}

void TnFrmReport::Imprimir(const nReportPrintOptions& options)
{
    // Tested before the report is run, so a process without a printer fails at once and not after
    // a long run.
    if (!printerSlot())
        throw EnError(nFormat(nMsgReport::SemImpressora, {Nome()}));
    if (!m_output)
        Executar();
    const nReportOutput& out = *m_output;
    // A last page of zero or less means all of them, and too high a number is cut to the end. With
    // 12 pages, 3 to 0 and 3 to 20 both print 3 to 12, while starting at 15 is an error.
    const int last = options.ultimaPagina <= 0 ? out.PageCount() : qMin(options.ultimaPagina, out.PageCount());
    const int first = qMax(1, options.primeiraPagina);
    if (first > last)
        throw EnError(nFormat(nMsgReport::PaginaInexistente, {QString::number(first), QString::number(out.PageCount())}));
    nReportPrintOptions o = options;
    o.primeiraPagina = first;
    o.ultimaPagina = last;
    o.copias = qMax(1, options.copias);
    printerSlot()(*this, out, o);

    // Reported only after the printer function has returned, so a print that throws leaves no
    // record. It carries the page range and copies after correction, not as they were asked for.
    nAfterPrintInfo info;
    info.relatorio = m_def.name;
    info.titulo = m_def.title;
    info.tipoFormulario = m_def.formType;
    info.dataModule = m_options.dataModule;
    info.preview = o.preview;
    info.impressora = o.impressora;
    info.porta = o.porta;
    info.modoCaractere = m_def.characterMode;
    info.copias = o.copias;
    info.primeiraPagina = first;
    info.ultimaPagina = last;
    // Counts the pages of the printed range once, without multiplying by the copies.
    info.paginasPorEmpresa = out.PaginasPorEmpresa(first, last);
    TnDMDBXDataModel::instance().AfterPrint(info);
}

void TnFrmReport::Visualizar()
{
    // An existing output is shown again without a new run. With no preview function set, the
    // report is still run but nothing is shown.
    if (!m_output)
        Executar();
    if (previewSlot())
        previewSlot()(*this);
}

// Creates the form, sets the parameters and then does what the mode asks; the caller owns the
// returned form and with it the output. With Abrir nothing is run, so Resultado throws until
// Executar has been called.
std::unique_ptr<TnFrmReport> ShowReport(const QString& name, const nReportOptions& options,
                                        const QList<QPair<QString, QString>>& params)
{
    // A registration's report without a definition file is its generated listing.
    auto frm = std::make_unique<TnFrmReport>(
        nDefinicaoRelatorio(name, dynamic_cast<TnDMClientDataSet*>(options.dataModule), options.conexao), options);
    TnpqPowerParam& set = frm->GetDMPower().npqPowerParam();
    // Applied after the constructor has set defaults and session variables, so the caller's values
    // win. An alias the definition lacks is added as a hidden text parameter, which SQL and print
    // events can then read by name.
    for (const auto& [alias, value] : params) {
        if (!set.HasParam(alias))
            set.AddParam(alias, nParType::String).setVisible(false);
        set.SetValues(alias, value);
    }
    switch (options.modo) {
    case nReportMode::Abrir: break;
    case nReportMode::Executar: frm->Executar(); break;
    case nReportMode::Visualizar: frm->Visualizar(); break;
    case nReportMode::Imprimir: frm->Imprimir(options.impressao); break;
    }
    return frm;
}
