#pragma once
#include "TnFraListaMensagem.h"
#include "TnpqPowerParam.h"
#include "nDataModule.h"
#include "nIProgress.h"
#include "nResultTable.h"

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPair>

class nIControl;
class nIPagina;

// How a run ended: completed, or stopped silently (nAbort) as its process says.
enum class nResultadoProcesso { Concluido, Interrompido };

// Base of every process: a parameter set from which the window is built, a message list and a message
// tree, progress, elapsed time and output parameters. Overrides run the inherited step first.
//
// Run protocol (window execute action, `vesc run`, or a caller):
//   ExecutarProcesso(): checks the required parameters (EnParam on the first missing one), starts the
//   elapsed time (TempoInicio), calls Executar(), and when Executar returns adds the completion entry
//   "Operação concluída! Tempo decorrido: hh:mm:ss" (kind 1) unless the run already added one (for
//   example with AddMsgConcluido()) or automatic completion is off (setMsgConcluidoAutomatico(false)).
//   A process that stops early without its completion entry calls nAbort(): ExecutarProcesso answers
//   Interrompido. Errors (EnError, EnParam, database errors) propagate to the caller.
//   Executar() of the base checks the required parameters and calls ValidarDado(), so a caller that
//   runs Executar() directly (a process run by another) gets the same checks.
//
// Windows: the framework calls AntesConfigurar(form) / DepoisConfigurar(form) around building the
// window; headless runs call them with a null form. Parameter changes (window edits, SetParam, the
// command line's -p) call npqPowerParamParamChange(item) after the value changed.
class TnDMPowerParam : public TnDataModule {
    Q_OBJECT
public:
    explicit TnDMPowerParam(QObject* parent = nullptr);
    ~TnDMPowerParam() override;

    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Processo; }

    // Window caption ("Gerar Movimento de Tarefas"); also the parameter set's caption.
    QString Caption() const { return m_params.Caption(); }
    void setCaption(const QString& c) { m_params.setCaption(c); }

    TnpqPowerParam& npqPowerParam() { return m_params; }
    const TnpqPowerParam& npqPowerParam() const { return m_params; }
    // A parameter's value as text (GetAsString); EnError when the alias is unknown.
    QString Param(const QString& alias) const;
    TnpqParamItem& ParamItem(const QString& alias) { return m_params.Param(alias); }
    // Sets a parameter from text as typed in a window (EnParam on bad text).
    void SetParam(const QString& alias, const QString& text) { m_params.SetValues(alias, text); }
    // The control that edits a parameter on the window; null headless or when absent.
    nIControl* EdFindFieldControl(const QString& alias) const;

    // --- hooks ---
    // After a parameter's value changed.
    virtual void npqPowerParamParamChange(TnpqParamItem& item) {}
    // Checks of the process's own before the run (raise EnParam / EnError to refuse).
    virtual void ValidarDado() {}
    // The run. Base: required check and ValidarDado().
    virtual void Executar();

    // Runs the process as its window's execute action does (see above).
    nResultadoProcesso ExecutarProcesso();

    // --- message panes ---
    void SetMsgExibir(bool on) { m_msgExibir = on; }
    bool MsgExibir() const { return m_msgExibir; }
    void SetMsgTreeExibir(bool on) { m_msgTreeExibir = on; }
    bool MsgTreeExibir() const { return m_msgTreeExibir; }
    TnFraListaMensagem& FraListaMensagem() { return m_lista; }
    const TnFraListaMensagem& FraListaMensagem() const { return m_lista; }
    TnFraArvoreMensagem& FraArvoreMensagem() { return m_arvore; }
    const TnFraArvoreMensagem& FraArvoreMensagem() const { return m_arvore; }
    // The message list docked on the window (DepoisConfigurar): shows the list with the column caption.
    // Works headless (null form): the list is the same object the command line prints.
    TnFraListaMensagem& CriarListaMensagem(nIForm* form, const QString& coluna = QStringLiteral("Mensagem"));
    // Adds an entry to the pane in use: the tree when only the tree is shown, else the list.
    void AddMensagem(int tipo, const QString& texto);
    void LimparMensagens();   // both panes

    // --- elapsed time ---
    void TempoInicio();
    QString TempoFinal() const;          // elapsed since TempoInicio, "hh:mm:ss"
    qint64 TempoDecorridoMs() const;
    // Adds "Operação concluída! Tempo decorrido: " + TempoFinal() (kind 1) to the pane in use.
    void AddMsgConcluido();
    void setMsgConcluidoAutomatico(bool on) { m_conclusaoAutomatica = on; }
    bool MsgConcluidoAutomatico() const { return m_conclusaoAutomatica; }

    // --- progress ---
    // A progress frame on the sink in use (closed when the returned object goes away).
    nProgresso CriarProgresso() { return nProgresso(ProgressoSink()); }
    // The caller's sink when one was handed over, else the application's.
    nIProgress& ProgressoSink() const;
    void SetProgressoChamador(nIProgress* sink) { m_progressoChamador = sink; }   // not owned; null: none
    // Handle of the sink in use, to hand to a process this one runs (its pProgresso-like parameter).
    int ProgressoHandle() const { return nProgressHandle(&ProgressoSink()); }

    // --- outputs ---
    // Output parameters: items whose alias is "r" + name (rModulos), alias -> value text.
    QMap<QString, QString> Resultados() const;
    // Sets an output parameter, adding a hidden text item when the set has none of that alias.
    void SetResultado(const QString& alias, const QString& valor);
    // Result tables offered to callers and the command line, by name (registered ones; the grid
    // variant registers its table as "nClientDataSet").
    virtual QList<QPair<QString, const nIResultTable*>> TabelasResultado() const;
    void RegistrarTabelaResultado(const QString& nome, const nIResultTable* tabela);   // not owned; null removes

private:
    TnpqPowerParam m_params;
    TnFraListaMensagem m_lista;
    TnFraArvoreMensagem m_arvore;
    bool m_msgExibir = false;
    bool m_msgTreeExibir = false;
    bool m_conclusaoAutomatica = true;
    QElapsedTimer m_tempo;
    nIProgress* m_progressoChamador = nullptr;
    QList<QPair<QString, const nIResultTable*>> m_tabelas;
};

// Process with a result grid: an in-memory result table (named "nClientDataSet").
class TnDMPowerParamGrid : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDMPowerParamGrid(QObject* parent = nullptr);
    nResultTable& Resultado() { return m_resultado; }
    const nResultTable& Resultado() const { return m_resultado; }

private:
    nResultTable m_resultado;
};

// Process whose window holds pages (tabs): named pages with captions and the active one.
class TnDMPowerParamTab : public TnDMPowerParam {
    Q_OBJECT
public:
    struct Pagina {
        QString nome;
        QString caption;
    };
    explicit TnDMPowerParamTab(QObject* parent = nullptr) : TnDMPowerParam(parent) {}
    // Adds a page and returns its index; EnError when the name is already used.
    int AddPagina(const QString& nome, const QString& caption);
    const QList<Pagina>& Paginas() const { return m_paginas; }
    int IndexOfPagina(const QString& nome) const;
    int PaginaAtiva() const { return m_ativa; }
    void setPaginaAtiva(int index);   // EnError out of range
    // A page made by the window hooks: added to the pages (named `nome`, or "tab" + the caption's letters
    // and digits) and, on a window with pages, its tab, returned to be filled; null headless.
    nIPagina* CriarTab(nIForm* form, const QString& caption, const QString& nome = {});

private:
    QList<Pagina> m_paginas;
    int m_ativa = -1;
};

// "hh:mm:ss" of a duration (hours may exceed 24).
QString nFormatarTempoDecorrido(qint64 ms);
