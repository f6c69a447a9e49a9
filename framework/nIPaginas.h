#pragma once
#include "nIForm.h"

#include <QString>

class TnClientDataSet;
class TnDataModule;
class TnpqPowerParam;

// A page (tab) of a window with pages, as a module's window hooks fill it: grids of datasets, parameter
// panels and the windows of other modules, stacked from the top; the last one added fills what is left.
class nIPagina {
public:
    virtual ~nIPagina() = default;
    virtual QString Nome() const = 0;
    virtual QString Caption() const = 0;
    // A read-only grid of the dataset's rows (visible fields as columns), kept in step with the dataset.
    virtual void AddGrade(const QString& nome, TnClientDataSet& ds) = 0;
    // The controls of a parameter set (display sets of consultations): read-only when asked.
    virtual void AddPainelParametros(const QString& nome, TnpqPowerParam& set, bool somenteLeitura) = 0;
    // The window of another module, created by class name (CriarDM with the name suffix) and shown inside
    // the page without its border; the page owns it. Returns its module (owned by that window).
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

// The name a tab takes from its caption: "tab" + its letters and digits ("Configuração &2" ->
// "tabConfiguração2").
QString nNomeTab(const QString& caption);
