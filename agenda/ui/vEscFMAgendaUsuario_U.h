#pragma once
#include "TnFrmBase.h"
#include "vEscAgendaVisao_U.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscFraLocalizar_U.h"

#include <QDateTime>
#include <QPointer>

class QCalendarWidget;
class QListWidget;
class QMenu;
class QScrollArea;

// The agenda window: the scheduler's view of the chosen agenda with a date navigator, the users of the
// selected appointment, booking, moving, resizing, editing, deleting, concluding and reopening
// appointments (with the question for recurring ones), the search frame, the user selection, the
// reminder and the view settings of each user.
class TvEscFMAgendaUsuario : public TnFrmBase {
    Q_OBJECT
public:
    explicit TvEscFMAgendaUsuario(nDMPtr<TvEscDMAgendaUsuario> dm, QWidget* parent = nullptr);
    ~TvEscFMAgendaUsuario() override;

    TvEscDMAgendaUsuario* agenda() const { return m_agenda; }
    TvEscAgendaVisao* visao() const { return m_visao; }
    QCalendarWidget* navegador() const { return m_navegador; }
    QListWidget* listaUsuarios() const { return m_usuarios; }
    TvEscFraLocalizar* frameLocalizar() const { return m_frame; }

    // Reads the period the view shows and paints it again.
    void Carregar();
    // The view of that tag (0 day, 1 week, 2 month, 3 work week), keeping the first selected date.
    void TipoCalendarioClick(int tag);
    // Users of the selected appointment, as "0003 - Nome".
    void cxSchedulerClick();
    // Concludes / reopens the selected appointment; a recurring one asks how far.
    void ConcluirCompromisso();
    void ReiniciarCompromisso();
    // The selected appointment's pop-up menu (built anew each time; the caller owns it).
    QMenu* MenuCompromisso();
    // Opens the editor for the appointment (null: a new one from `inicio` to `fim`).
    void AbrirEditor(const vEscCompromisso* a, const QDateTime& inicio = {}, const QDateTime& fim = {});
    // Deletes the selected appointment (an occurrence of a series is removed from its series only).
    void ExcluirCompromisso();
    // Opens the reminder window over this agenda.
    void Lembrete();
    // Shows or hides the search frame.
    void Localizar();
    // Moves the agenda to a date (the reminder and the search results use it).
    void IrPara(const QDate& dia);

protected:
    void Montar() override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void remarcar(int indice, const QDateTime& ini, const QDateTime& fim);
    void concluir(bool valor);
    void lerConfiguracao();
    void gravarConfiguracao();
    QAction* acao(const QString& nome, const QString& texto, const QString& dica, const QKeySequence& atalho, int imagem);

    TvEscDMAgendaUsuario* m_agenda;
    TvEscAgendaVisao* m_visao = nullptr;
    QScrollArea* m_rolagem = nullptr;
    QCalendarWidget* m_navegador = nullptr;
    QListWidget* m_usuarios = nullptr;
    QPointer<TvEscFraLocalizar> m_frame;
    QAction* m_actLocalizar = nullptr;
    QList<QAction*> m_visoes;
    QDate m_data;   // FData
    bool m_estavaConcluido = false;
};

// Switches the main window's agenda-warning timer off while an agenda dialog is shown.
void vEscPararTimerAgenda(bool parar);
