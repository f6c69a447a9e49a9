#pragma once
#include "vEscAgendaComum.h"

#include <QDate>
#include <QWidget>
#include <vector>

// How the scheduler shows its days; the numbers are the view items' tags and the stored setting.
enum class nModoVisao { Dia = 0, Semana = 1, Mes = 2, SemanaTrabalho = 3 };

// The scheduler's view: a time grid of one day, a work week (Monday to Friday) or a week, or a month of
// day cells, painting the appointments it is given. The mouse selects an appointment, drags it to
// another time or day, drags its lower edge to change its finish, double-clicks to open it or an empty
// slot to book one; the view only reports what the user did (signals) and the window decides.
class TvEscAgendaVisao : public QWidget {
    Q_OBJECT
public:
    explicit TvEscAgendaVisao(QWidget* parent = nullptr);

    void setModo(nModoVisao modo);
    nModoVisao modo() const { return m_modo; }
    // The date shown (day view), or a date of the week or month shown.
    void setData(const QDate& data);
    QDate data() const { return m_data; }
    // First and last day on screen.
    QDate primeiroDia() const;
    QDate ultimoDia() const;
    // Minutes per line of the time grid (5 to 60).
    void setEscala(int minutos);
    int escala() const { return m_escala; }
    // Hour where the work day ends (lines after it are shaded).
    void setFimExpediente(int hora) { m_fimExpediente = hora; update(); }

    void setCompromissos(std::vector<vEscCompromisso> compromissos);
    const std::vector<vEscCompromisso>& compromissos() const { return m_itens; }
    int selecionado() const { return m_sel; }
    const vEscCompromisso* compromissoSelecionado() const;
    void selecionar(int indice);
    // Selects the appointment with that identity; false when it is not shown.
    bool selecionar(const vEscCompromisso& a);

    // Geometry, for the window and the tests: where an appointment is painted (its first piece), the
    // appointment under a point (-1: none), the point of a date-time in the time grid, the cell of a day.
    QRect retangulo(int indice) const;
    int itemEm(const QPoint& p) const;
    QPoint pontoDe(const QDateTime& quando) const;
    QRect celulaDia(const QDate& dia) const;
    // Date-time under a point of the time grid, rounded down to the scale.
    QDateTime horarioEm(const QPoint& p) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void selecaoAlterada();
    void abrirCompromisso(int indice);
    void novoCompromisso(const QDateTime& inicio, const QDateTime& fim);
    void remarcar(int indice, const QDateTime& inicio, const QDateTime& fim);
    void menuCompromisso(int indice, const QPoint& global);
    void periodoAlterado();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Peca {
        int item;
        QRect r;
    };
    enum class Arrasto { Nenhum, Mover, Redimensionar };
    int dias() const;
    bool grade() const { return m_modo != nModoVisao::Mes; }
    int larguraDia() const;
    int linhas() const { return 24 * 60 / m_escala; }
    int topoGrade() const;
    int xDia(int coluna) const;
    int colunaEm(int x) const;
    void montarPecas();
    void pintarGrade(class QPainter& p);
    void pintarMes(class QPainter& p);
    void pintarPeca(class QPainter& p, const Peca& pc, bool fantasma);
    QDateTime arredondar(const QDateTime& t) const;
    void previa(const QPoint& p, QDateTime* ini, QDateTime* fim) const;

    nModoVisao m_modo = nModoVisao::Dia;
    QDate m_data = QDate::currentDate();
    int m_escala = 30;
    int m_fimExpediente = 18;
    std::vector<vEscCompromisso> m_itens;
    std::vector<Peca> m_pecas;
    int m_sel = -1;
    Arrasto m_arrasto = Arrasto::Nenhum;
    QPoint m_origem;
    QPoint m_atual;
    bool m_arrastou = false;
};
