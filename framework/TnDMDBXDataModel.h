#pragma once
#include "nReportVars.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

class TnDataModule;

// A finished print job of the report engine.
struct nAfterPrintInfo {
    QString relatorio;            // report name ("vEscRRDepartamentoEscrit")
    QString titulo;               // its title
    QString tipoFormulario;       // form type the report names (number or description); empty: default
    TnDataModule* dataModule = nullptr;   // module the report was printed from, or null
    bool preview = false;         // printed from the preview window
    QString impressora;           // printer name
    QString porta;                // printer port ("FILE:" for files)
    bool modoCaractere = false;   // character-mode (dot-matrix) printing
    int copias = 1;
    int primeiraPagina = 1;
    int ultimaPagina = 0;         // last page printed
    QList<QPair<QString, int>> paginasPorEmpresa;   // company code (text as printed) -> pages
};

// The report engine's data model: the run's report variables (a name=value list shared with the period
// selection, nReportVars) and the events other modules hook: after-print, and the lists of form types
// and activities offered by the report designer.
class TnDMDBXDataModel {
public:
    static TnDMDBXDataModel& instance();

    nReportVars& Variaveis() { return nReportVars::instance(); }
    QString ExternalVar(const QString& name) const { return nReportVars::instance().ExternalVar(name); }
    void SetVar(const QString& name, const QString& value) { nReportVars::instance().SetVar(name, value); }

    using AfterPrintHandler = std::function<void(const nAfterPrintInfo& info)>;
    // Installs a handler of the after-print event; returns its id for RemoveAfterPrint.
    int AddAfterPrint(AfterPrintHandler handler);
    void RemoveAfterPrint(int id);
    int AfterPrintCount() const { return int(m_afterPrint.size()); }
    // Raises the event: every handler in the order installed; a handler's error propagates.
    void AfterPrint(const nAfterPrintInfo& info);

    // "code - description" lines of the form types / activities (empty without a handler).
    using ListHandler = std::function<void(QStringList& lines)>;
    void SetOnGetTipoRelatorio(ListHandler h) { m_tipoRelatorio = std::move(h); }
    void SetOnGetAtividade(ListHandler h) { m_atividade = std::move(h); }
    QStringList GetTipoRelatorio() const;
    QStringList GetAtividade() const;

private:
    QList<QPair<int, AfterPrintHandler>> m_afterPrint;
    int m_nextId = 1;
    ListHandler m_tipoRelatorio;
    ListHandler m_atividade;
};
