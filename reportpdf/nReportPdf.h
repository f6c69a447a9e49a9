#pragma once
#include "nReportOutput.h"

#include <QImage>
#include <QString>

class QPainter;

// Painting of a laid-out report (nReportOutput) with Qt Gui: PDF files and page images for the preview.
// Needs a QGuiApplication (QT_QPA_PLATFORM=offscreen is enough).

// Writes pages first..last (1-based, inclusive; last 0 = up to the end) to a PDF file; EnError when the
// file cannot be written or the range is empty.
void nReportToPdf(const nReportOutput& output, const QString& file, int first = 1, int last = 0);
// Page `page` (1-based) as an image at `dpi` dots per inch, white background; EnError out of range.
QImage nReportPageImage(const nReportOutput& output, int page, double dpi = 96);
// Paints page `page` (1-based) on a painter whose unit is `unitsPerMm` device units per millimetre.
void nReportPaintPage(QPainter& painter, const nReportOutput& output, int page, double unitsPerMm);

// Installs the measure of texts in the fonts the pages are painted with (wrapping of memos).
void nInstallReportTextMeasure();
// Installs the PDF writer as the report engine's printer (and the text measure): TnFrmReport::Imprimir writes options.arquivo
// (EnError when empty), then the engine raises the after-print event.
void nInstallReportPdfPrinter();
