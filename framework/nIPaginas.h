#pragma once
#include "nIForm.h"

#include <QList>
#include <QString>
#include <functional>

class TnClientDataSet;
class TnDataModule;
class TnpqPowerParam;

// How a grid of a page behaves beyond showing the rows.
struct nGradeDef {
    // A click on a column title orders the rows by that column (with Ctrl held the column is added to
    // the order); titles of ordering columns are yellow. Calculated columns do not order.
    bool ordenarTitulos = false;
    // Several rows may be selected (Shift and Ctrl); aoSelecionar hears the selection.
    bool multiSelecao = false;
    // The grid keeps `altura` pixels under a splitter; what is added after it fills the rest.
    bool divisor = false;
    int altura = 160;
    // Row-detail panel: a grid of this dataset opened under the master grid on the current row (double
    // click or Enter opens and closes it). The module filters the detail when it opens and when the
    // master's current row moves while it is open, and may undo that when it closes.
    TnClientDataSet* detalhe = nullptr;
    std::function<void()> aoAbrirDetalhe;
    std::function<void()> aoFecharDetalhe;
    // Rows selected (bookmarks of the dataset) in the order they were selected, after every change.
    std::function<void(const QList<long long>& marcas)> aoSelecionar;
};

// A page (tab) of a window with pages, as a module's window hooks fill it: grids of datasets, parameter
// panels and the windows of other modules, stacked from the top; the last one added fills what is left.
class nIPagina {
public:
    virtual ~nIPagina() = default;
    virtual QString Nome() const = 0;
    virtual QString Caption() const = 0;
    // The tab's caption.
    virtual void SetCaption(const QString& caption) = 0;
    // A read-only grid of the dataset's rows (visible fields as columns), kept in step with the dataset.
    virtual void AddGrade(const QString& nome, TnClientDataSet& ds) = 0;
    // The same with the behaviour of `def`. Moving in the grid moves the dataset's current row.
    virtual void AddGrade(const QString& nome, TnClientDataSet& ds, const nGradeDef& def) = 0;
    // The controls of a parameter set (display sets of consultations): read-only when asked; inside a
    // scroll box (15 pixels per wheel notch and per Ctrl+Up / Ctrl+Down) when `rolagem`.
    virtual void AddPainelParametros(const QString& nome, TnpqPowerParam& set, bool somenteLeitura,
                                     bool rolagem = false) = 0;
    // Shows again the values of the page's parameter panels (after the module changed them).
    virtual void AtualizarPaineis() = 0;
    // The window of another module, created by class name (CriarDM with the name suffix) and shown inside
    // the page without its border, its close action disabled and hidden; the page owns it. Returns its module (owned by that window).
    virtual TnDataModule* EmbutirJanela(const QString& className, const QString& sufixo = {}) = 0;
    // The window embedded last (null when none).
    virtual nIForm* JanelaEmbutida() const = 0;
};

// What a window with pages offers: tabs created by the module (CriarTab), found by name, the active one.
class nIPaginas {
public:
    virtual ~nIPaginas() = default;
    // A new tab at the end; its name is `nome`, or "tab" + the caption's letters and digits. A tab of that
    // name already there is returned as it is.
    virtual nIPagina* CriarTab(const QString& caption, const QString& nome = {}) = 0;
    virtual nIPagina* Pagina(const QString& nome) = 0;
    virtual int PaginaCount() const = 0;
    virtual int PaginaAtiva() const = 0;
    virtual void SetPaginaAtiva(int index) = 0;
    // Frees every tab the module created and the windows on them.
    virtual void LiberarTabs() = 0;
};

// The pages of a window (null headless and for windows without pages).
inline nIPaginas* nPaginasDe(nIForm* form)
{
    return dynamic_cast<nIPaginas*>(form);
}

// The order a click on the title of `campo` gives the dataset: that column alone, or added to the current
// order when `adicionar` (a column already there stays once). Calculated columns do not order: false,
// the order unchanged.
bool nOrdenarPorTitulo(TnClientDataSet& ds, const QString& campo, bool adicionar);
// Whether the column is one of the dataset's ordering columns.
bool nCampoOrdena(const TnClientDataSet& ds, const QString& campo);

// The name a tab takes from its caption: "tab" + its letters and digits ("Configuração &2" ->
// "tabConfiguração2").
QString nNomeTab(const QString& caption);
