#pragma once
#include "nProgressoLimitado.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// Progress frame of a window: a total and a partial bar with their captions. While a run reports
// into it the window keeps repainting (events are processed a few times a second, user input aside).
class TnFraProgresso : public QWidget, public nProgressoLimitado {
    Q_OBJECT
public:
    explicit TnFraProgresso(QWidget* parent = nullptr);

    QProgressBar* barraTotal() const { return m_total; }
    QProgressBar* barraParcial() const { return m_parcial; }
    QString captionTotal() const;
    QString captionParcial() const;
    int nivel() const { return m_nivel; }
    // Highest positions reached since the frame opened (for checks after the run).
    int maxPosicaoTotal() const { return m_maxTotal; }

protected:
    void ExibirIniciar() override;
    void ExibirFinalizar() override;
    void ExibirConfigurarTotal(int maximo, const QString& caption) override;
    void ExibirConfigurarParcial(int maximo, const QString& caption) override;
    void ExibirIncTotal(int passo) override;
    void ExibirIncParcial(int passo) override;
    void ExibirPosicao(int posicao, int maximo) override;

private:
    void repintar(bool forcar = false);
    QLabel* m_capTotal;
    QLabel* m_capParcial;
    QProgressBar* m_total;
    QProgressBar* m_parcial;
    QElapsedTimer m_ultimo;
    int m_nivel = 0;
    int m_maxTotal = 0;
};
