/*
 * Registers the window of the hour check and links it with the time registration in both
 * directions. The registration opens the check through CriarForm, and the check opens a separate
 * registration through mostrarModal. Unloading clears the factory and both hooks.
 */
#include "vEscJanelasTempo.h"
#include "TnFrmBase.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nRegistry.h"
#include "vEscDMTempoUso_U.h"
#include "vEscDPVerificarTotalHoras_U.h"
#include "vEscFPVerificarTotalHoras_U.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Shows a module's window as a modal dialog and frees it when it closes.
void mostrarModal(nDMPtr<TnDataModule> dm)
{
    TnFrmBase* janela = nCriarJanela(std::move(dm));
    QDialog d(QApplication::activeWindow());
    d.setWindowTitle(janela->windowTitle());
    auto* l = new QVBoxLayout(&d);
    l->setContentsMargins(0, 0, 0, 0);
    // Giving the window a parent turns it from a top-level window into a child of the dialog, so
    // it can sit in the layout.
    janela->setParent(&d);
    l->addWidget(janela);
    QObject::connect(janela, &TnFrmBase::fechada, &d, &QDialog::accept);
    // Width and height are raised separately to the minimum: 600 by 500 becomes 760 by 500.
    d.resize(janela->size().expandedTo(QSize(760, 480)));
    // Becomes null if the window is deleted while the dialog runs, which prevents a second delete
    // below.
    QPointer<TnFrmBase> aberta(janela);
    d.exec();
    // The window (and its module) go while the dialog is still whole.
    if (aberta) {
        // Disconnected first, so a signal sent during destruction cannot reach the dialog.
        QObject::disconnect(aberta, nullptr, &d, nullptr);
        delete aberta.data();
    }
}

} // namespace

void vescRegistrarJanelasTempo(bool load)
{
    if (!load) {
        nRegistrarJanela(QStringLiteral("TvEscDPVerificarTotalHoras"), {});
        TvEscDMTempoUso::setAbrirTotalHoras({});
        TvEscDPVerificarTotalHoras::setMostrarCadastro({});
        return;
    }
    nRegistrarJanela(QStringLiteral("TvEscDPVerificarTotalHoras"), [](nDMPtr<TnDataModule> dm) -> TnFrmBase* {
        // The cast is tested while dm still owns the module, so the exception path frees it.
        auto* p = dynamic_cast<TvEscDPVerificarTotalHoras*>(dm.get());
        if (!p)
            throw EnError(QStringLiteral("%1 não é a verificação de total de horas").arg(dm->ClassName()));
        dm.release();
        return new TvEscFPVerificarTotalHoras(nDMPtr<TvEscDPVerificarTotalHoras>(p));
    });
    TvEscDMTempoUso::setAbrirTotalHoras([] { CriarForm(QStringLiteral("TvEscDPVerificarTotalHoras")); });
    TvEscDPVerificarTotalHoras::setMostrarCadastro([](TvEscDMTempoUso& filtro) {
        // A registration window of its own, filtered as the check's registration is.
        nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDMTempoUso"));
        // The selection is copied before mostrarModal builds the window, so the window starts with
        // the filter already set.
        static_cast<TvEscDMTempoUso*>(dm.get())->setVerificaSelecao(filtro.PegarVerificaSelecao());
        mostrarModal(std::move(dm));
    });
}
