#pragma once
#include "vEscAgendaComum.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class TvEscDMAgendaUsuario;
class TvEscFMAgendaUsuario;

// "Lembrete": the logged-in user's open appointments that have started, to open, conclude (one, the
// selected or all) or postpone by an interval. The main window's agenda timer is off while it is shown.
class TncxSchedulerEventReminder : public QDialog {
    Q_OBJECT
public:
    // `janela`: the agenda window to open appointments in (null: the editor alone).
    explicit TncxSchedulerEventReminder(TvEscDMAgendaUsuario* agenda, TvEscFMAgendaUsuario* janela = nullptr,
                                        QWidget* parent = nullptr);
    ~TncxSchedulerEventReminder() override;

    // Fills the list as of `agora` (default: now).
    void CriarListEventos(const QDateTime& agora = {});
    int quantidade() const { return int(m_itens.size()); }
    const std::vector<vEscCompromisso>& itens() const { return m_itens; }

    // The interval of the box in seconds, by the unit its words name ("2 horas", "45", "1 semana");
    // false with the message when it is not a number. `unidade`: 0 minutes, 1 hours, 2 days, 3 weeks.
    static bool Intervalo(const QString& texto, qint64* segundos, int* unidade, QString* erro);
    // Texts of the information line for one appointment.
    static QString TextoInicio(const QDateTime& inicio);

    void Concluir();
    void ConcluirTudo();
    void Remarcar();
    void AbrirItem();
    void SelecionarTodos();
    void RetirarSelecao();

    QTreeWidget* lista() const { return m_lista; }
    QComboBox* cxComboBox() const { return m_intervalo; }
    QLabel* lblInfo() const { return m_info; }
    QLabel* lblTitulo() const { return m_titulo; }
    QPushButton* botao(int n) const;   // 1 Concluir Tudo, 2 Concluir, 3 Abrir Item, 4 Remarcar
    QMenu* popupMenu() const { return m_menu; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<vEscCompromisso> selecionados() const;
    void selecaoAlterada();
    void concluirVarios(const std::vector<vEscCompromisso>& v);

    TvEscDMAgendaUsuario* m_agenda;
    TvEscFMAgendaUsuario* m_janela;
    std::vector<vEscCompromisso> m_itens;
    QDateTime m_agora;
    QTreeWidget* m_lista;
    QLabel* m_titulo;
    QLabel* m_info;
    QPushButton* m_botoes[4];
    QComboBox* m_intervalo;
    QProgressBar* m_gauge;
    QMenu* m_menu;
    bool m_timerParado = false;
};
