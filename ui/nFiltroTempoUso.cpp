/*
 * Follows the keyboard focus to find the active window and reports it, with its company, to the
 * usage-time manager; an event filter adds the user's input. m_janela and m_dm hold the window
 * last reported and its data module, and they change together when the focus moves or that window
 * closes. The manager is fetched anew at each use, and without one nothing is reported.
 */
#include "nFiltroTempoUso.h"
#include "TnDMClientDataSet.h"
#include "TnFrmBase.h"
#include "TnGerenteTempo.h"
#include "nAplicacao.h"

#include <QApplication>
#include <QEvent>

nFiltroTempoUso::nFiltroTempoUso(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { focoMudou(novo); });
}

nFiltroTempoUso::~nFiltroTempoUso() = default;

// A null dm fails the cast and so ends at the global company, as do a closed or empty dataset and
// a record whose CODIGOEMPRESA is missing or null.
int nFiltroTempoUso::empresaDaJanela(TnDataModule* dm)
{
    if (auto* cad = dynamic_cast<TnDMClientDataSet*>(dm)) {
        TnClientDataSet& c = cad->cds();
        if (c.Active() && !c.IsEmpty())
            if (TnField* f = c.FindField(QStringLiteral("CODIGOEMPRESA")); f && !f->isNull())
                return f->asInteger();
    }
    return nAplicacao::instance().global(QStringLiteral("gCodigoEmpresa")).toInt();
}

void nFiltroTempoUso::focoMudou(QWidget* novo)
{
    TnGerenteTempo* g = nAplicacao::instance().gerenteTempo();
    if (!g)
        return;
    TnFrmBase* janela = nullptr;
    // Climbs the parents, so a dialog opened over a window counts as that window. When the
    // application loses the focus, novo is null, no window is found, and the previous module is
    // deactivated.
    for (QWidget* w = novo; w && !janela; w = w->parentWidget())
        janela = qobject_cast<TnFrmBase*>(w);
    if (janela == m_janela && janela)
        return;
    if (m_dm)
        g->desativarJanela(m_dm);
    m_janela = janela;
    m_dm = janela ? janela->dm() : nullptr;
    if (janela) {
        g->ativarJanela(m_dm, empresaDaJanela(m_dm));
        // The set keeps further focus changes of an open window from connecting to it again.
        if (!m_conectadas.contains(janela)) {
            m_conectadas.insert(janela);
            // dm is captured by value because another window may be active when this one closes;
            // m_dm is then left alone.
            connect(janela, &TnFrmBase::fechada, this, [this, janela, dm = m_dm] {
                m_conectadas.remove(janela);
                if (TnGerenteTempo* gt = nAplicacao::instance().gerenteTempo())
                    gt->desativarJanela(dm);
                if (m_dm == dm) {
                    m_dm = nullptr;
                    m_janela = nullptr;
                }
            });
        }
    }
}

bool nFiltroTempoUso::eventFilter(QObject* obj, QEvent* ev)
{
    switch (ev->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
        if (TnGerenteTempo* g = nAplicacao::instance().gerenteTempo()) {
            g->registrarEntrada();
            // A key, click or wheel turn may have followed a move to another record, so the
            // company is read again. The filter runs before the event is delivered, hence the
            // value is the one before this input takes effect.
            if (m_janela && m_dm)
                g->setEmpresaAtual(empresaDaJanela(m_dm));
        }
        break;
    case QEvent::MouseMove:
        // Mouse moves arrive in large numbers and only count as input, without the record lookup.
        if (TnGerenteTempo* g = nAplicacao::instance().gerenteTempo())
            g->registrarEntrada();
        break;
    default:
        break;
    }
    // The event is only observed and goes on to its receiver.
    return QObject::eventFilter(obj, ev);
}
