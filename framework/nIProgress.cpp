/*
 * Keeps two process-wide things about progress sinks: the one the application uses by default, and
 * a table that gives a sink a number so it can travel as text and be found again. The sink's
 * destructor takes it out of both, which is why the number of a destroyed sink resolves to null.
 * nProgresso wraps a sink in an opening and a closing call and passes on the calls in between.
 */
#include "nIProgress.h"

#include <QMap>
#include <QMutex>

namespace {
// The handles are shared by every thread that runs a process (two generations at once, each on its own
// connection): reads and writes of the table go through this lock.
QMutex& handlesMutex()
{
    static QMutex m;
    return m;
}
nNullProgress g_null;
nIProgress* g_sink = nullptr;
// Never destroyed: sinks with static lifetime (g_null) still look it up when the program ends.
QMap<int, nIProgress*>& handles()
{
    static auto* h = new QMap<int, nIProgress*>;
    return *h;
}
// Starts at 1 and only grows, so 0 stays free to mean no sink and a number is not given again once
// its sink is gone.
int g_nextHandle = 1;
} // namespace

nIProgress::~nIProgress()
{
    QMutexLocker l(&handlesMutex());
    auto& h = handles();
    for (auto it = h.begin(); it != h.end();) {
        if (it.value() == this)
            it = h.erase(it);
        else
            ++it;
    }
    if (g_sink == this)
        g_sink = nullptr;
}

nIProgress& nNullProgressSink()
{
    return g_null;
}

void nSetProgressSink(nIProgress* sink)
{
    g_sink = sink;
}

nIProgress& nProgressSink()
{
    return g_sink ? *g_sink : g_null;
}

int nProgressHandle(nIProgress* sink)
{
    if (!sink)
        return 0;
    QMutexLocker l(&handlesMutex());
    auto& h = handles();
    // A search by pointer: a sink asked for twice gets the same handle back.
    for (auto it = h.cbegin(); it != h.cend(); ++it)
        if (it.value() == sink)
            return it.key();
    const int id = g_nextHandle++;
    h.insert(id, sink);
    return id;
}

nIProgress* nProgressFromHandle(int handle)
{
    if (handle == 0)
        return nullptr;
    QMutexLocker l(&handlesMutex());
    return handles().value(handle, nullptr);
}

nIProgress* nProgressFromHandle(const QString& handleText)
{
    bool ok = false;
    const int h = handleText.trimmed().toInt(&ok);
    return ok ? nProgressFromHandle(h) : nullptr;
}

nProgresso::nProgresso(nIProgress& sink) : m_sink(&sink)
{
    m_sink->Iniciar();
}

nProgresso::nProgresso(nProgresso&& o) noexcept : m_sink(o.m_sink)
{
    // The moved-from frame no longer closes anything, so Finalizar runs once per Iniciar.
    o.m_sink = nullptr;
}

nProgresso::~nProgresso()
{
    Fechar();
}

void nProgresso::Fechar()
{
    if (m_sink) {
        nIProgress* s = m_sink;
        // Cleared before the call, so a second Fechar or the destructor finds null and does not
        // repeat Finalizar.
        m_sink = nullptr;
        s->Finalizar();
    }
}

void nProgresso::ConfigurarProgressoTotal(int maximo, const QString& caption)
{
    if (m_sink)
        m_sink->ConfigurarProgressoTotal(maximo, caption);
}

void nProgresso::ConfigurarProgressoParcial(int maximo, const QString& caption)
{
    if (m_sink)
        m_sink->ConfigurarProgressoParcial(maximo, caption);
}

void nProgresso::IncProgressoTotal(int passo)
{
    if (m_sink)
        m_sink->IncProgressoTotal(passo);
}

void nProgresso::IncProgressoParcial(int passo)
{
    if (m_sink)
        m_sink->IncProgressoParcial(passo);
}

void nProgresso::CSLShowProgress(int posicao, int maximo)
{
    if (m_sink)
        m_sink->CSLShowProgress(posicao, maximo);
}
