/*
 * Draws the pages of a laid-out report with QPainter, either into a PDF file or into an image.
 * Both outputs go through nReportPaintPage, which scales the layout's millimetres by a factor that
 * depends on the device, so the preview and the PDF share one drawing routine. The install
 * functions hook this code into the report engine as callbacks: one measures text widths for the
 * layout, the other writes the PDF when a report is printed.
 */
#include "nReportPdf.h"
#include "TnFrmReport.h"
#include "nExceptions.h"
#include "nMsgReport.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Page numbers are 1-based, so an output without pages refuses every number, and pages[page - 1]
// is in range once this returns.
void checkPage(const nReportOutput& output, int page)
{
    if (page < 1 || page > output.PageCount())
        throw EnError(nFormat(nMsgReport::PaginaInexistente, {QString::number(page), QString::number(output.PageCount())}));
}

Qt::Alignment alignment(nAlign a)
{
    switch (a) {
    case nAlign::Center: return Qt::AlignHCenter;
    case nAlign::Right: return Qt::AlignRight;
    case nAlign::Left: break;
    }
    return Qt::AlignLeft;
}

} // namespace

void nReportPaintPage(QPainter& painter, const nReportOutput& output, int page, double unitsPerMm)
{
    // Checked before save(), so a refused page leaves the painter's state stack untouched.
    checkPage(output, page);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Lines are 0.2 mm wide but at least one device unit: about 2.4 units at 300 dpi, while 96 dpi
    // would give 0.76 and is raised to 1.
    painter.setPen(QPen(Qt::black, qMax(1.0, 0.2 * unitsPerMm)));
    for (const nReportPlacedBand& b : output.pages[page - 1].bandas) {
        for (const nReportPlacedObject& o : b.objects) {
            if (!o.visible)
                continue;
            const QRectF r(o.x * unitsPerMm, o.y * unitsPerMm, o.w * unitsPerMm, o.h * unitsPerMm);
            if (o.type == nObjectType::Line) {
                // A line object is drawn horizontally through the middle of its box; the box
                // height only sets its position.
                const double y = r.top() + r.height() / 2;
                painter.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
                continue;
            }
            if (o.caption.isEmpty())
                continue;
            // The size is set in pixels so that it follows unitsPerMm and not the device's own
            // resolution: 10 pt at 300 dpi is 41.67, rounded to 42.
            QFont f(o.fontFamily);
            // Point size in device units: 1 pt = 25.4 / 72 mm.
            f.setPixelSize(qMax(1, qRound(o.fontSize * 25.4 / 72.0 * unitsPerMm)));
            f.setBold(o.bold);
            f.setItalic(o.italic);
            painter.setFont(f);
            const QFontMetricsF fm(f, painter.device());
            // A text laid out over several lines (memos) is painted line by line.
            const QStringList linhas = o.caption.split(QLatin1Char('\n'));
            // The box height is shared equally: three lines in a 15 mm box get 5 mm each. The
            // split of a non-empty caption has at least one entry, so the divisor is not zero.
            const double lh = r.height() / linhas.size();
            for (int i = 0; i < linhas.size(); ++i) {
                const QRectF rl(r.left(), r.top() + i * lh, r.width(), lh);
                painter.drawText(rl, int(alignment(o.align) | Qt::AlignVCenter | Qt::TextSingleLine),
                                 fm.elidedText(linhas[i], Qt::ElideRight, rl.width()));
            }
        }
    }
    painter.restore();
}

void nReportToPdf(const nReportOutput& output, const QString& file, int first, int last)
{
    if (output.PageCount() == 0)
        throw EnError(nFormat(nMsgReport::PaginaInexistente, {QString::number(first), QStringLiteral("0")}));
    // Zero or a negative `last` means the final page. The range is checked before the writer is
    // created, so a bad range does not touch the file.
    const int end = last <= 0 ? output.PageCount() : last;
    checkPage(output, first);
    checkPage(output, end);
    if (first > end)
        throw EnError(nFormat(nMsgReport::PaginaInexistente, {QString::number(first), QString::number(output.PageCount())}));
    QPdfWriter pdf(file);
    constexpr int dpi = 300;
    pdf.setResolution(dpi);
    pdf.setTitle(output.titulo.isEmpty() ? output.nome : output.titulo);
    pdf.setCreator(QStringLiteral("vEsc"));
    pdf.setPageSize(QPageSize(QSizeF(output.page.width, output.page.height), QPageSize::Millimeter, QString(),
                              QPageSize::ExactMatch));
    // Object positions count from the paper's edge; with a margin the painter's origin would move
    // inwards and shift the whole page.
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&pdf))
        throw EnError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(file).absoluteFilePath()));
    const double unitsPerMm = dpi / 25.4;
    for (int p = first; p <= end; ++p) {
        // The writer already starts on a blank page, so newPage() is called only between pages;
        // calling it for the first would leave an empty leading page.
        if (p > first)
            pdf.newPage();
        nReportPaintPage(painter, output, p, unitsPerMm);
    }
    if (!painter.end())
        throw EnError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(QFileInfo(file).absoluteFilePath()));
}

QImage nReportPageImage(const nReportOutput& output, int page, double dpi)
{
    checkPage(output, page);
    const double unitsPerMm = dpi / 25.4;
    QImage img(qRound(output.page.width * unitsPerMm), qRound(output.page.height * unitsPerMm), QImage::Format_RGB32);
    // Stores the resolution in the image in dots per metre: 96 dpi gives 3780.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter painter(&img);
    nReportPaintPage(painter, output, page, unitsPerMm);
    painter.end();
    return img;
}

void nInstallReportTextMeasure()
{
    // Returns millimetres, the unit of the layout. The font is measured large, 353 pixels for 10
    // pt, which keeps the rounding to whole pixels small, and the width is divided by the same
    // scale.
    nSetReportMedida([](const QString& texto, const QString& familia, double tamanho, bool negrito, bool italico) {
        // Measured at 100 units per millimetre, as the pages are painted.
        constexpr double unidades = 100;
        QFont f(familia);
        f.setPixelSize(qMax(1, qRound(tamanho * 25.4 / 72.0 * unidades)));
        f.setBold(negrito);
        f.setItalic(italico);
        return QFontMetricsF(f).horizontalAdvance(texto) / unidades;
    });
}

void nInstallReportPdfPrinter()
{
    nInstallReportTextMeasure();
    nSetReportPrinter([](TnFrmReport&, const nReportOutput& output, const nReportPrintOptions& o) {
        if (o.arquivo.trimmed().isEmpty())
            throw EnError(QStringLiteral("Informe o arquivo PDF de saída."));
        nReportToPdf(output, o.arquivo, o.primeiraPagina, o.ultimaPagina);
    });
}
