/*
 * Connects the usage-time windows to their modules and reports to the time manager where the user
 * is working. vescRegistrarJanelasTempo registers the window factory and the callbacks through
 * which modules open windows, so it must run before they are used. nFiltroTempoUso follows focus
 * changes to activate and deactivate windows in the manager, and its event filter reports input
 * and the current company. Both paths share m_janela and m_dm, which name the window last given to
 * the manager.
 */
#include "vEscJanelasTempo.h"
#include "TnDMClientDataSet.h"
#include "TnFrmBase.h"
#include "TnGerenteTempo.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nRegistry.h"
#include "vEscDMTempoUso_U.h"
#include "vEscDPControlesTempoImpressao_U.h"
#include "vEscDPVerificarTotalHoras_U.h"
#include "vEscFPVerificarTotalHoras_U.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shows a module's window as a modal dialog and frees it when it closes.
void mostrarModal(std::unique_ptr<TnDataModule> dm)
{
    TnFrmBase* janela = nCriarJanela(std::move(dm));
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(janela->windowTitle());
    auto* l = new QVBoxLayout(&d);
    l->setContentsMargins(0, 0, 0, 0);
    // As a child of the dialog the window is no longer top-level, so its title is read before
    // this.
    janela->setParent(&d);
    l->addWidget(janela);
    QObject::connect(janela, &TnFrmBase::fechada, &d, &QDialog::accept);
    // Takes the larger of each dimension: a 600 by 500 window opens at 760 by 500.
    d.resize(janela->size().expandedTo(QSize(760, 480)));
    // Turns null if the window is deleted while the dialog runs, which prevents a second delete
    // below.
    QPointer<TnFrmBase> aberta(janela);
    d.exec();
    // The window (and its module) go while the dialog is still whole.
    if (aberta) {
        // Cuts the link first, so nothing emitted during destruction calls accept on the dialog.
        QObject::disconnect(aberta, nullptr, &d, nullptr);
        delete aberta.data();
    }
}

void mostrarCronometro(TnGerenteTempo& g)
{
    // One chronometer at a time: a second call raises the open one. Closing deletes the dialog,
    // the pointer turns null and the next call builds a new one.
    static QPointer<QDialog> aberto;
    if (aberto) {
        aberto->raise();
        return;
    }
    auto* d = new QDialog(QApplication::activeWindow());
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(QStringLiteral("Cronômetro do tempo de uso"));
    auto* l = new QVBoxLayout(d);
    auto* rotulo = new QLabel(d);
    rotulo->setObjectName(QStringLiteral("lblCronometro"));
    rotulo->setAlignment(Qt::AlignCenter);
    QFont f = rotulo->font();
    f.setPointSize(f.pointSize() * 2);
    rotulo->setFont(f);
    l->addWidget(new QLabel(QStringLiteral("Tempo de uso na janela atual:"), d));
    l->addWidget(rotulo);
    auto* t = new QTimer(d);
    // The dialog can outlive the manager; the label then shows dashes instead of reading a dead
    // object.
    QPointer<TnGerenteTempo> gp(&g);
    auto atualizar = [rotulo, gp] {
        rotulo->setText(gp ? nFormatarTempoDecorrido(gp->TempoJanelaAtual()) : QStringLiteral("--:--:--"));
    };
    QObject::connect(t, &QTimer::timeout, rotulo, atualizar);
    // Fills the label at once, as the first timeout comes a second later.
    atualizar();
    t->start(1000);
    aberto = d;
    d->show();
}

} // namespace

void vescRegistrarJanelasTempo()
{
    nRegistrarJanela(QStringLiteral("TvEscDPVerificarTotalHoras"), [](std::unique_ptr<TnDataModule> dm) -> TnFrmBase* {
        auto* p = dynamic_cast<TvEscDPVerificarTotalHoras*>(dm.get());
        if (!p)
            throw EnError(QStringLiteral("%1 não é a verificação de total de horas").arg(dm->ClassName()));
        // Ownership is released only after the cast succeeds, so on the throw above dm still frees
        // the module.
        dm.release();
        return new TvEscFPVerificarTotalHoras(std::unique_ptr<TvEscDPVerificarTotalHoras>(p));
    });
    TvEscDMTempoUso::setAbrirTotalHoras([] { CriarForm(QStringLiteral("TvEscDPVerificarTotalHoras")); });
    TvEscDPVerificarTotalHoras::setMostrarCadastro([](TvEscDMTempoUso& filtro) {
        // A registration window of its own, filtered as the check's registration is.
        std::unique_ptr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMTempoUso"));
        // The filter is set before the window is created, so the window starts with it in place.
        static_cast<TvEscDMTempoUso*>(dm.get())->setVerificaSelecao(filtro.PegarVerificaSelecao());
        mostrarModal(std::move(dm));
    });
    vEscCronometroTempo() = mostrarCronometro;
}

nFiltroTempoUso::nFiltroTempoUso(QObject* parent) : QObject(parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* novo) { focoMudou(novo); });
}

nFiltroTempoUso::~nFiltroTempoUso() = default;

// An inactive or empty data set, a missing field or a null company all fall through to the global
// one, as does a module of another kind or a null pointer.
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
    // Climbs from the focused widget to the nearest window of this kind. No focus, or focus
    // elsewhere, gives null, and the previous window is then deactivated.
    for (QWidget* w = novo; w && !janela; w = w->parentWidget())
        janela = qobject_cast<TnFrmBase*>(w);
    // Moving between fields of one window changes nothing, so its time is not interrupted.
    if (janela == m_janela && janela)
        return;
    // The old window is deactivated before the new one is activated, so their order in the manager
    // stays clear.
    if (m_dm)
        g->desativarJanela(m_dm);
    m_janela = janela;
    m_dm = janela ? janela->dm() : nullptr;
    if (janela) {
        g->ativarJanela(m_dm, empresaDaJanela(m_dm));
        // A window gains focus many times but is connected once; otherwise its closing would be
        // handled once per visit.
        if (!m_conectadas.contains(janela)) {
            m_conectadas.insert(janela);
            connect(janela, &TnFrmBase::fechada, this, [this, janela, dm = m_dm] {
                m_conectadas.remove(janela);
                if (TnGerenteTempo* gt = nAplicacao::instance().gerenteTempo())
                    gt->desativarJanela(dm);
                // Cleared only if the closed window is still the current one, since focus may
                // already have moved to another.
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
            // The current record may have changed within the same window, so the company is read
            // again on each key, click or wheel turn. Plain mouse movement only counts as input.
            if (m_janela && m_dm)
                g->setEmpresaAtual(empresaDaJanela(m_dm));
        }
        break;
    case QEvent::MouseMove:
        if (TnGerenteTempo* g = nAplicacao::instance().gerenteTempo())
            g->registrarEntrada();
        break;
    default:
        break;
    }
    // The base returns false, so the event goes on to its receiver: the filter observes and
    // consumes nothing.
    return QObject::eventFilter(obj, ev);
}
