#pragma once
#include <QDialog>

class TnFrmReport;
class nReportOutput;
struct nReportPrintOptions;
class QLabel;
class QScrollArea;

// Reports in the windows: the preview and printing on the system's printers (the pages themselves are
// painted by the report painter, reportpdf/nReportPdf.h).

// The framework's printer for the windows: PDF when the printer is "PDF" or the file ends with ".pdf",
// else the system printer named (the default one when empty), with copies and page range.
void nImprimirRelatorio(TnFrmReport& rel, const nReportOutput& saida, const nReportPrintOptions& opcoes);
// Installs that printer and the preview window into the report engine.
void nInstalarRelatorios();

// The preview window: pages one at a time, zoom, print and save as PDF.
class nFrmPreviewRelatorio : public QDialog {
    Q_OBJECT
public:
    nFrmPreviewRelatorio(TnFrmReport& rel, QWidget* parent = nullptr);
    int pagina() const { return m_pagina; }   // 0-based
    void irPara(int pagina);                  // clamped to the pages there are
    void setZoom(double z);
    double zoom() const { return m_zoom; }
    bool salvarPdf(const QString& arquivo);
    QLabel* imagem() const { return m_imagem; }

private:
    void mostrar();
    TnFrmReport& m_rel;
    int m_pagina = 0;
    double m_zoom = 1.0;
    QLabel* m_imagem;
    QLabel* m_info;
    QScrollArea* m_scroll;
};
