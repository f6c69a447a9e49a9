/*
 * Connects the agenda to the window registry and to the timer's reminder hook, or disconnects both
 * when load is false. The registered factory turns an agenda data module into its scheduler
 * window. The hook reminds through that window when the open agenda has one, and through a dialog
 * of its own otherwise.
 */
#include "vEscJanelasAgenda.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "ncxSchedulerEventReminder_U.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscFMAgendaUsuario_U.h"
#include "vEscSFuncoesAgenda.h"

#include <QApplication>

void register_agenda_ui(const QString&, bool load)
{
    if (!load) {
        nRegistrarJanela(QStringLiteral("TvEscDMAgendaUsuario"), {});
        FOnMostrarAvisosAgenda = nullptr;
        return;
    }
    nRegistrarJanela(QStringLiteral("TvEscDMAgendaUsuario"), [](nDMPtr<TnDataModule> dm) -> TnFrmBase* {
        auto* a = dynamic_cast<TvEscDMAgendaUsuario*>(dm.get());
        if (!a)
            throw EnError(QStringLiteral("%1 não é a agenda de compromissos").arg(dm->ClassName()));
        // Ownership is given up only after the cast succeeded: on the throw above, dm still frees
        // the module.
        dm.release();
        return new TvEscFMAgendaUsuario(nDMPtr<TvEscDMAgendaUsuario>(a));
    });
    // The main window's timer found something to remind: the reminder over the open agenda.
    FOnMostrarAvisosAgenda = [](int) {
        TvEscDMAgendaUsuario* agenda = TvEscDMAgendaUsuario::Avisos();
        if (!agenda)
            return;
        auto* janela = dynamic_cast<TvEscFMAgendaUsuario*>(agenda->form());
        if (janela) {
            janela->Lembrete();
            return;
        }
        // Without a scheduler window the dialog works on the agenda directly; the list must be
        // built first, because its count decides whether anything is shown.
        TncxSchedulerEventReminder r(agenda, nullptr, QApplication::activeWindow());
        r.CriarListEventos();
        if (r.quantidade() > 0)
            r.exec();
    };
}
