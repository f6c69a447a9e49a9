#pragma once
#include "TnFrmPowerParam.h"

#include <functional>

class vEscConsultaAcompMensal;
class QChart;
class QChartView;
class QTabWidget;
class QTableView;

// The window of the two monthly cost follow-ups: on the page "Demonstrativo" the grid (company and name
// frozen, total row in bold, companies whose cost passed their fee in red) beside a chart: the chosen company's value and fee
// by month, or, on the total row, the companies whose cost passed their fee, the largest gap first. The
// toolbar prints the report (F6, from the module) and exports the grid as CSV.
class TvEscFPConsultaAcompMensal : public TnFrmPowerParam {
    Q_OBJECT
public:
    explicit TvEscFPConsultaAcompMensal(nDMPtr<vEscConsultaAcompMensal> dm, QWidget* parent = nullptr);
    vEscConsultaAcompMensal* consulta() const { return m_consulta; }
    QTabWidget* paginasAcomp() const { return m_tabs; }
    // The grid of the company and name columns, kept in view beside the months.
    QTableView* gradeFixa() const { return m_fixas; }
    QChart* grafico() const;
    // Draws the chart for a grid row (-1 or the total row: the companies above their fee).
    void MostrarGrafico(int row);
    // Exports the grid as CSV to the file the user chooses (nothing when the choice is cancelled).
    void ExportarCsv();
    // Asks for the CSV file's name (a save dialog; the tests put their own).
    std::function<QString(QWidget* parent)> escolherArquivo;

protected:
    void Montar() override;

private:
    void fixarColunas();
    vEscConsultaAcompMensal* m_consulta;
    QTabWidget* m_tabs = nullptr;
    QChartView* m_view = nullptr;
    QTableView* m_fixas = nullptr;
};
