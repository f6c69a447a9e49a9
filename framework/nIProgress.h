#pragma once
#include <QString>

// Where a process's progress goes: the windows show bars, the command line prints to its standard
// error when that is a terminal, tests record. A process started by another one may report into its
// caller's sink. Sinks are registered under a small integer handle while they live, so that a caller
// can hand its sink to a callee as parameter text (nProgressHandle / nProgressFromHandle).
class nIProgress {
public:
    nIProgress() = default;
    nIProgress(const nIProgress&) = delete;
    nIProgress& operator=(const nIProgress&) = delete;
    virtual ~nIProgress();

    // A progress frame opens / closes. Frames may nest (a process run by another); each Iniciar has
    // one Finalizar.
    virtual void Iniciar() {}
    virtual void Finalizar() {}
    // Total bar: maximum and caption; position back to 0.
    virtual void ConfigurarProgressoTotal(int maximo, const QString& caption) = 0;
    // Partial bar (steps of the current total step): maximum and caption; position back to 0.
    virtual void ConfigurarProgressoParcial(int maximo, const QString& caption) = 0;
    virtual void IncProgressoTotal(int passo) = 0;
    virtual void IncProgressoParcial(int passo) = 0;
    // A report or a called process tells its position out of a maximum.
    virtual void CSLShowProgress(int posicao, int maximo) {}
};

// Sink that does nothing.
class nNullProgress : public nIProgress {
public:
    void ConfigurarProgressoTotal(int, const QString&) override {}
    void ConfigurarProgressoParcial(int, const QString&) override {}
    void IncProgressoTotal(int) override {}
    void IncProgressoParcial(int) override {}
};
nIProgress& nNullProgressSink();

// The application's sink (not owned); null restores the sink that does nothing.
void nSetProgressSink(nIProgress* sink);
nIProgress& nProgressSink();

// Handle of a live sink (registered on first request, released when the sink is destroyed); a sink
// from a handle, null when the handle is 0, unknown or its sink is gone.
int nProgressHandle(nIProgress* sink);
nIProgress* nProgressFromHandle(int handle);
nIProgress* nProgressFromHandle(const QString& handleText);   // "12"; blank, "0" or not a number -> null

// A progress frame for one operation: opens on the sink when created, closes when destroyed, so the
// frame is closed whatever happens. Move-only.
class nProgresso {
public:
    explicit nProgresso(nIProgress& sink);
    nProgresso(nProgresso&& o) noexcept;
    nProgresso& operator=(nProgresso&&) = delete;
    nProgresso(const nProgresso&) = delete;
    ~nProgresso();

    void ConfigurarProgressoTotal(int maximo, const QString& caption);
    void ConfigurarProgressoParcial(int maximo, const QString& caption);
    void IncProgressoTotal(int passo = 1);
    void IncProgressoParcial(int passo = 1);
    void CSLShowProgress(int posicao, int maximo);
    void Fechar();   // closes early (the destructor then does nothing)

    nIProgress* sink() const { return m_sink; }

private:
    nIProgress* m_sink;
};
