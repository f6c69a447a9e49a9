/*
 * Sends a finished report to a PDF file or a printer, and shows it on screen one page at a time.
 * nInstalarRelatorios registers the printing function and the preview with the report engine, so
 * it has to run before the engine can use them. The preview does not print by itself: its print
 * and PDF actions fill nReportPrintOptions and call Imprimir on the report. Each navigation or
 * zoom step changes the page or the scale and then redraws through mostrar, which reads the
 * report's result again.
 */
#include "nRelatorioUi.h"
#include "TnFrmReport.h"
#include "nExceptions.h"
#include "nIcones.h"
#include "nQtDialogs.h"
#include "nReportPdf.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// The page size is given in millimetres as the report states it. Portrait keeps width and height
// in that order, so a 297 x 210 page stays wide, whereas Landscape would swap them.
QPageLayout layoutDe(const nReportOutput& saida)
{
    const QPageSize tam(QSizeF(saida.page.width, saida.page.height), QPageSize::Millimeter);
    return QPageLayout(tam, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
} // namespace

void nImprimirRelatorio(TnFrmReport&, const nReportOutput& saida, const nReportPrintOptions& o)
{
    const bool pdf = o.impressora.compare(QStringLiteral("PDF"), Qt::CaseInsensitive) == 0
        || o.arquivo.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
    if (pdf) {
        // The printer name "PDF" alone does not say where to write, so a file is required before
        // anything is generated.
        if (o.arquivo.trimmed().isEmpty())
            throw EnError(QStringLiteral("Informe o arquivo PDF de saída."));
        nReportToPdf(saida, o.arquivo, o.primeiraPagina, o.ultimaPagina);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!o.impressora.isEmpty()) {
        // A name that is not installed is refused here; an empty name skips this block and leaves
        // QPrinter on the default printer.
        if (QPrinterInfo::printerInfo(o.impressora).isNull())
            throw EnError(QStringLiteral("Impressora \"%1\" não encontrada").arg(o.impressora));
        printer.setPrinterName(o.impressora);
    }
    if (!o.arquivo.isEmpty())
        printer.setOutputFileName(o.arquivo);
    printer.setPageLayout(layoutDe(saida));
    printer.setDocName(saida.titulo.isEmpty() ? saida.nome : saida.titulo);
    const int n = saida.PageCount();
    // Pages are 1-based and a last page of 0 or less means up to the end. With 5 pages, a request
    // for 0 to 9 prints 1 to 5, while a first page of 6 leaves 6 > 5 and is refused. A report
    // without pages gives 1 > 0 and ends the same way.
    const int de = qMax(1, o.primeiraPagina), ate = o.ultimaPagina <= 0 ? n : qMin(n, o.ultimaPagina);
    if (de > ate)
        throw EnError(QStringLiteral("Não há páginas para imprimir"));
    QPainter p;
    // Printer name, output file and layout are set before begin, because an active painter fixes
    // the page setup of the job.
    if (!p.begin(&printer))
        throw EnError(QStringLiteral("Não foi possível iniciar a impressão"));
    // Device units per report millimetre: 2100 units across a 210 mm page give 10. It is taken
    // after the layout is set, since width() depends on it.
    const double unidadesPorMm = printer.width() / saida.page.width;
    bool primeira = true;
    // Copies come out as complete sets: two copies of pages 1 to 3 print 1 2 3 1 2 3. A count
    // below 1 still prints one set.
    for (int c = 0; c < qMax(1, o.copias); ++c)
        for (int pg = de; pg <= ate; ++pg) {
            // The new page is started before each page but the first, so the job neither begins
            // nor ends with a blank sheet.
            if (!primeira)
                printer.newPage();
            primeira = false;
            nReportPaintPage(p, saida, pg, unidadesPorMm);
        }
    p.end();
}

void nInstalarRelatorios()
{
    nInstallReportTextMeasure();
    nSetReportPrinter(nImprimirRelatorio);
    // The preview is modal and lives on the stack, so the report only has to stay alive until exec
    // returns.
    nSetReportPreview([](TnFrmReport& rel) {
        nFrmPreviewRelatorio d(rel, QApplication::activeWindow());
        d.exec();
    });
}

// ---------------------------------------------------------------- preview

nFrmPreviewRelatorio::nFrmPreviewRelatorio(TnFrmReport& rel, QWidget* parent) : QDialog(parent), m_rel(rel)
{
    setObjectName(QStringLiteral("nFrmPreviewRelatorio"));
    // The dialog holds a reference to the report and asks it for the result on each redraw, so the
    // report must outlive the window.
    const nReportOutput& saida = rel.Resultado();
    setWindowTitle(saida.titulo.isEmpty() ? saida.nome : saida.titulo);
    resize(900, 760);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* tb = new QToolBar(this);
    tb->setIconSize(QSize(22, 22));
    auto acao = [&](const QString& icone, const QString& texto, const QKeySequence& tecla, auto f) {
        QAction* a = tb->addAction(nIconeFuncao(icone), texto);
        a->setToolTip(texto + (tecla.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tecla.toString())));
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, f);
        return a;
    };
    acao(QStringLiteral("primeiro"), QStringLiteral("Primeira página"), QKeySequence(Qt::Key_Home), [this] { irPara(0); });
    acao(QStringLiteral("anterior"), QStringLiteral("Página anterior"), QKeySequence(Qt::Key_PageUp), [this] { irPara(m_pagina - 1); });
    acao(QStringLiteral("proximo"), QStringLiteral("Próxima página"), QKeySequence(Qt::Key_PageDown), [this] { irPara(m_pagina + 1); });
    // Any number past the end works here, because irPara clamps it to the last page.
    acao(QStringLiteral("ultimo"), QStringLiteral("Última página"), QKeySequence(Qt::Key_End), [this] { irPara(1 << 30); });
    tb->addSeparator();
    // Zoom moves by a factor of 1.25 and setZoom clamps it. From 1.0 the sixth step gives about
    // 3.81 and the seventh stops at 4.0; stepping back from there gives 3.2, not 3.81.
    acao(QStringLiteral("localizar"), QStringLiteral("Aumentar"), QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { setZoom(m_zoom * 1.25); });
    acao(QStringLiteral("localizar"), QStringLiteral("Diminuir"), QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { setZoom(m_zoom / 1.25); });
    tb->addSeparator();
    acao(QStringLiteral("imprimir"), QStringLiteral("Imprimir"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] {
        // This QPrinter only collects the user's choices; they are copied into the options below
        // and the printing goes through the report.
        QPrinter printer(QPrinter::HighResolution);
        QPrintDialog dlg(&printer, this);
        dlg.setMinMax(1, m_rel.Resultado().PageCount());
        if (dlg.exec() != QDialog::Accepted)
            return;
        nReportPrintOptions o;
        o.impressora = printer.printerName();
        o.arquivo = printer.outputFileName();
        o.copias = printer.copyCount();
        o.preview = true;
        // fromPage and toPage are read only when the user chose a range; otherwise the options
        // keep their default range.
        if (printer.printRange() == QPrinter::PageRange) {
            o.primeiraPagina = printer.fromPage();
            o.ultimaPagina = printer.toPage();
        }
        // This runs inside a slot, and exceptions must not pass through Qt's event loop, so an
        // EnError becomes a message and the preview stays open.
        try {
            m_rel.Imprimir(o);
        } catch (const EnError& e) {
            nMostrarErro(this, e.message());
        }
    });
    acao(QStringLiteral("pdf"), QStringLiteral("Salvar em PDF"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] {
        const QString f = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar em PDF"),
                                                       m_rel.Nome() + QStringLiteral(".pdf"), QStringLiteral("PDF (*.pdf)"),
                                                       nullptr, QFileDialog::DontUseNativeDialog);
        // An empty name means the file dialog was cancelled.
        if (!f.isEmpty())
            salvarPdf(f);
    });
    tb->addSeparator();
    m_info = new QLabel(tb);
    m_info->setContentsMargins(8, 0, 8, 0);
    tb->addWidget(m_info);
    lay->addWidget(tb);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget below hands the label over to the scroll area.
    m_imagem = new QLabel;
    m_imagem->setObjectName(QStringLiteral("imgPagina"));
    m_scroll->setWidget(m_imagem);
    lay->addWidget(m_scroll, 1);
    mostrar();
}

void nFrmPreviewRelatorio::irPara(int pagina)
{
    const int n = m_rel.Resultado().PageCount();
    // The inner qMax keeps the upper bound from falling to -1 when the report is empty. With 5
    // pages, irPara(7) lands on index 4 and irPara(-1) on 0.
    m_pagina = qBound(0, pagina, qMax(0, n - 1));
    mostrar();
}

void nFrmPreviewRelatorio::setZoom(double z)
{
    m_zoom = qBound(0.25, z, 4.0);
    mostrar();
}

bool nFrmPreviewRelatorio::salvarPdf(const QString& arquivo)
{
    nReportPrintOptions o;
    // Naming the printer "PDF" selects PDF output even when the chosen file name lacks the .pdf
    // ending.
    o.impressora = QStringLiteral("PDF");
    o.arquivo = arquivo;
    o.preview = true;
    try {
        m_rel.Imprimir(o);
        return true;
    } catch (const EnError& e) {
        nMostrarErro(this, e.message());
    }
    return false;
}

void nFrmPreviewRelatorio::mostrar()
{
    const nReportOutput& saida = m_rel.Resultado();
    if (saida.PageCount() == 0) {
        m_imagem->setText(QStringLiteral("Não há dados para imprimir."));
        m_imagem->adjustSize();
        m_info->setText(QString());
        return;
    }
    // m_pagina is 0-based while the painter counts from 1. The zoom scales the last argument: 1.0
    // passes 96 and 1.25 passes 120.
    const QImage img = nReportPageImage(saida, m_pagina + 1, 96 * m_zoom);
    m_imagem->setPixmap(QPixmap::fromImage(img));
    // The scroll area does not resize its widget here, so the label must take the new image's size
    // itself or the scroll range would stay at the old one.
    m_imagem->adjustSize();
    m_info->setText(QStringLiteral("Página %1 de %2").arg(m_pagina + 1).arg(saida.PageCount()));
}
