#pragma once
#include "nIProgress.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;

// Progress frame of a window: a total and a partial bar with their captions. While a run reports
// into it the window keeps repainting (events are processed a few times a second, user input aside).
class TnFraProgresso : public QWidget, public nIProgress {
    Q_OBJECT
public:
    explicit TnFraProgresso(QWidget* parent = nullptr);

    void Iniciar() override;
    void Finalizar() override;
    void ConfigurarProgressoTotal(int maximo, const QString& caption) override;
    void ConfigurarProgressoParcial(int maximo, const QString& caption) override;
    void IncProgressoTotal(int passo) override;
    void IncProgressoParcial(int passo) override;
    void CSLShowProgress(int posicao, int maximo) override;

    QProgressBar* barraTotal() const { return m_total; }
    QProgressBar* barraParcial() const { return m_parcial; }
    QString captionTotal() const;
    QString captionParcial() const;
    int nivel() const { return m_nivel; }
    // Highest positions reached since the frame opened (for checks after the run).
    int maxPosicaoTotal() const { return m_maxTotal; }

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
