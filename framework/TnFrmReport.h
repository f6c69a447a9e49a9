#pragma once
#include "TnDMDBXDataModel.h"
#include "TnDMPowerParam.h"
#include "nIProgress.h"
#include "nReportDef.h"
#include "nReportOutput.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class TnFrmReport;
class TnrwReport;
class nDMConexao;

// Receives the print events of a report: one per band instance, numbered per band kind
// (nReportEventNumber: title 1, page header 2, detail 4, summary 5, page footer 6, group header of level
// n 7 + n, group footer of level n 15 + n). During the call `report` reads and changes the captions of
// the band being printed (and reads those printed before) by object name; the changes go to the output.
class nIReportPrintListener {
public:
    virtual ~nIReportPrintListener() = default;
    virtual void ReportPrint(TnrwReport& report, int evento) = 0;
};

// The report's query: its parameters (the report module's parameter set) and its print listener.
class TnpqPowerQuery {
public:
    explicit TnpqPowerQuery(TnpqPowerParam& params) : m_params(params) {}
    TnpqPowerParam& GetParams() { return m_params; }
    const TnpqPowerParam& GetParams() const { return m_params; }
    void SetPrintListener(nIReportPrintListener* listener) { m_listener = listener; }   // not owned; null: none
    nIReportPrintListener* PrintListener() const { return m_listener; }
    // A listener as a function (used when no listener object is set).
    void SetOnPrint(std::function<void(TnrwReport&, int)> f) { m_onPrint = std::move(f); }
    void DispararPrint(TnrwReport& report, int evento);

private:
    TnpqPowerParam& m_params;
    nIReportPrintListener* m_listener = nullptr;
    std::function<void(TnrwReport&, int)> m_onPrint;
};

// The report object during a run: progress (it is a progress sink, so a process that fills the report's
// data can be handed its handle, pReport) and the captions of the report's objects by name.
class TnrwReport : public nIProgress {
public:
    explicit TnrwReport(TnFrmReport& frm) : m_frm(frm) {}

    // Progress goes to the sink set here, else to the application's.
    void SetProgresso(nIProgress* sink) { m_sink = sink; }
    nIProgress& Progresso() const { return m_sink ? *m_sink : nProgressSink(); }
    void CSLShowProgress(int posicao, int maximo) override;
    void Iniciar() override { Progresso().Iniciar(); }
    void Finalizar() override { Progresso().Finalizar(); }
    void ConfigurarProgressoTotal(int maximo, const QString& caption) override { Progresso().ConfigurarProgressoTotal(maximo, caption); }
    void ConfigurarProgressoParcial(int maximo, const QString& caption) override { Progresso().ConfigurarProgressoParcial(maximo, caption); }
    void IncProgressoTotal(int passo) override { Progresso().IncProgressoTotal(passo); }
    void IncProgressoParcial(int passo) override { Progresso().IncProgressoParcial(passo); }

    // Caption of an object: in the band being printed, else as last printed; empty when the object has
    // not been printed yet. EnError when the report has no object of that name.
    QString Caption(const QString& objectName) const;
    // Changes the caption of an object of the band being printed (EnError when that band has none).
    void SetCaption(const QString& objectName, const QString& caption);
    // Value of a field of the master row being printed (null outside the rows).
    QVariant Campo(const QString& field) const;
    // A report parameter's value as text.
    QString Parametro(const QString& name) const;
    // The band being printed (null outside print events).
    const nReportPlacedBand* BandaAtual() const { return m_banda; }
    int PaginaAtual() const { return m_pagina; }

    TnFrmReport& frmReport() const { return m_frm; }

private:
    friend class nReportRun;
    TnFrmReport& m_frm;
    nIProgress* m_sink = nullptr;
    nReportPlacedBand* m_banda = nullptr;
    int m_pagina = 0;
    std::function<QString(const QString&)> m_anterior;   // caption as last printed
    std::function<QVariant(const QString&)> m_campo;
    std::function<void(nReportPlacedObject&)> m_completar;   // works out a caption left for when it is read
};

// The report's process module: its parameter set is the report's (the window shows it), its message
// list holds the report's messages ("Não há dados para imprimir."), and Executar runs the report.
class TnDMPowerReport : public TnDMPowerParam {
    Q_OBJECT
public:
    TnDMPowerReport(TnFrmReport& frm, QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TnDMPowerReport"); }
    TnpqPowerQuery& npqPowerQuery() { return m_query; }
    void Executar() override;
    TnFrmReport& frmReport() const { return m_frm; }

private:
    TnFrmReport& m_frm;
    TnpqPowerQuery m_query;
};

struct nReportPrintOptions {
    QString impressora;           // printer name ("PDF" for the PDF writer)
    QString porta;                // port ("FILE:" for files)
    QString arquivo;              // output file when printing to a file
    int copias = 1;
    int primeiraPagina = 1;
    int ultimaPagina = 0;         // 0: the last
    bool preview = false;         // printed from the preview window
};

enum class nReportMode {
    Abrir,        // loads the definition and sets the parameters; the caller runs it (Executar)
    Executar,     // runs it once
    Visualizar,   // runs it and shows the preview (when a preview is installed)
    Imprimir      // runs it and prints it (options.impressao) through the installed printer
};

struct nReportOptions {
    nReportMode modo = nReportMode::Abrir;
    nReportPrintOptions impressao;
    TnDataModule* dataModule = nullptr;   // module it is printed from (after-print event)
    nIProgress* progresso = nullptr;      // progress sink of the run; null: the application's
    nDMConexao* conexao = nullptr;        // connection; null: the application's
    // A run only for its print events (a process reading what is printed): the pages are laid out as
    // printed (breaks, page numbers, headers and footers) but no band is kept in the output, and the
    // captions that cannot change the layout are worked out only when a listener reads them.
    bool somenteEventos = false;
};

// The report "window": definition, process module, report object and the last output. Headless; the
// preview window and the printers are installed by the Qt layers (nSetReportPreview, nSetReportPrinter).
class TnFrmReport {
public:
    TnFrmReport(nReportDef def, const nReportOptions& options);
    ~TnFrmReport();
    TnFrmReport(const TnFrmReport&) = delete;
    TnFrmReport& operator=(const TnFrmReport&) = delete;

    const QString& Nome() const { return m_def.name; }
    const nReportDef& Definicao() const { return m_def; }
    TnDMPowerReport& GetDMPower() { return *m_dm; }
    TnrwReport& rwReport() { return m_rw; }
    nDMConexao& conexao() const;
    TnDataModule* DataModule() const { return m_options.dataModule; }
    void SetDataModule(TnDataModule* dm) { m_options.dataModule = dm; }

    // Runs the report with the parameters as they are now (required check first: EnParam); the messages
    // of the run replace the previous ones.
    const nReportOutput& Executar();
    bool Executado() const { return m_output != nullptr; }
    const nReportOutput& Resultado() const;   // EnError before the first run

    // Prints the last output (running it first when it was not run) through the installed printer and
    // raises the after-print event with the pages per company of the printed range.
    void Imprimir(const nReportPrintOptions& options);
    // Shows the preview (runs first when needed); nothing headless.
    void Visualizar();

private:
    friend class TnDMPowerReport;
    void run();
    nReportDef m_def;
    nReportOptions m_options;
    TnrwReport m_rw;
    nDMPtr<TnDMPowerReport> m_dm;
    std::unique_ptr<nReportOutput> m_output;
};

// Opens a report by name (a definition file "name.json" in the report folders; without one, the listing
// of the registration that offers it, options.dataModule's rows when it is that registration; EnError
// "Relatório ... não encontrado" when neither), sets the name/value parameters in order from text as typed (a name the
// report does not declare becomes a text parameter of its own) and does what the options' mode says.
// The caller owns the result.
std::unique_ptr<TnFrmReport> ShowReport(const QString& name, const nReportOptions& options = {},
                                        const QList<QPair<QString, QString>>& params = {});

// Printing and preview are done by the Qt layers; headless there is none (Imprimir raises EnError).
using nReportPrinter = std::function<void(TnFrmReport& report, const nReportOutput& output, const nReportPrintOptions& options)>;
void nSetReportPrinter(nReportPrinter printer);
bool nTemReportPrinter();
using nReportPreview = std::function<void(TnFrmReport& report)>;
void nSetReportPreview(nReportPreview preview);

// Width in millimetres of a text in a font (family, size in points); the Qt layers install the real
// measure, headless an average width per character is used.
using nReportMedida = std::function<double(const QString& texto, const QString& familia, double tamanho, bool negrito, bool italico)>;
void nSetReportMedida(nReportMedida medida);
double nReportLarguraTexto(const QString& texto, const QString& familia, double tamanho, bool negrito = false, bool italico = false);
// The lines of a text (its own line breaks kept) at most `largura` mm wide; words are kept whole unless
// one alone is wider than the line.
QStringList nReportQuebrarTexto(const QString& texto, double largura, const QString& familia, double tamanho,
                                bool negrito = false, bool italico = false);

// Text of a value as a report shows it: decimals and dates in pt-BR, the format when given ("##0.00",
// "#,##0.00", "0000" pads integers, "dd/mm/yyyy", "mm/yyyy", "hh:mm").
QString nReportFormatValue(const QVariant& v, const QString& format);
