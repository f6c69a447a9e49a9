/*
 * Keeps one usage-time control and one application event filter alive between load and unload, in
 * a single static holder. Loading also registers the assignment window and the function that opens
 * the chronometer; unloading undoes this, taking the filter off before the control is freed.
 */
#include "vEscJanelasControleTempo.h"
#include "TnGerenteTempo.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nFiltroTempoUso.h"
#include "nRegistry.h"
#include "vEscDPControlesTempoImpressao_U.h"
#include "vEscFPControlesTempoImpressao_U.h"
#include "nJanelas.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

struct ControleAtivo {
    nDMPtr<TnDataModule> controle;
    std::unique_ptr<nFiltroTempoUso> filtro;
};

ControleAtivo& ativo()
{
    static ControleAtivo a;
    return a;
}

void mostrarCronometro(TnGerenteTempo& g)
{
    // The dialog deletes itself on close and the QPointer then becomes null, so the next request
    // opens a new one instead of raising a dead window.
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
    // The dialog can outlive the time manager; the guarded pointer then makes the label show
    // dashes.
    QPointer<TnGerenteTempo> gp(&g);
    auto atualizar = [rotulo, gp] {
        rotulo->setText(gp ? nFormatarTempoDecorrido(gp->TempoJanelaAtual()) : QStringLiteral("--:--:--"));
    };
    QObject::connect(t, &QTimer::timeout, rotulo, atualizar);
    // The timer first fires after a second, so the label is filled once by hand.
    atualizar();
    t->start(1000);
    aberto = d;
    d->show();
}

} // namespace

void register_consultation_ui(const QString&, bool load)
{
    ControleAtivo& a = ativo();
    if (!load) {
        nRegistrarJanela(QStringLiteral("TvEscDPControlesTempoImpressao"), {});
        vEscCronometroTempo() = {};
        // Input events must stop reaching the filter before it is destroyed, and the control goes
        // last.
        if (a.filtro)
            qApp->removeEventFilter(a.filtro.get());
        a.filtro.reset();
        a.controle.reset();   // books what was counted
        return;
    }
    vEscCronometroTempo() = mostrarCronometro;
    nRegistrarJanela(QStringLiteral("TvEscDPControlesTempoImpressao"), [](nDMPtr<TnDataModule> dm) -> TnFrmBase* {
        auto* c = dynamic_cast<TvEscDPControlesTempoImpressao*>(dm.get());
        // The type is checked while dm still owns the module, so the exception frees it; ownership
        // is released only after the check.
        if (!c)
            throw EnError(QStringLiteral("%1 não é o controle de custos de tempo e impressão").arg(dm->ClassName()));
        dm.release();
        return new TvEscFPControlesTempoImpressao(nDMPtr<TvEscDPControlesTempoImpressao>(c));
    });
    // A repeated load keeps the running control. Without a connection none is created, though the
    // window and the chronometer are already registered.
    if (a.controle || !nAplicacao::instance().conexao() || !qApp)
        return;
    try {
        a.controle = CriarDM(QStringLiteral("TvEscDPControlesTempoImpressao"));
        a.filtro = std::make_unique<nFiltroTempoUso>();
        qApp->installEventFilter(a.filtro.get());
    } catch (const EnError& e) {
        // A failure here only disables the control with a warning; the program goes on loading.
        a.controle.reset();
        qWarning("%s", qPrintable(QStringLiteral("Controle de tempo de uso desativado: ") + e.message()));
    }
}
