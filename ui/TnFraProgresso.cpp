/*
 * Drives two progress bars from the reporting calls of a run. ExibirIniciar and ExibirFinalizar
 * count nested runs in m_nivel, so the outermost pair resets, shows and hides the frame. The calls
 * between them set ranges and positions, then let repintar give the event loop a turn.
 */
#include "TnFraProgresso.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

TnFraProgresso::TnFraProgresso(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("nFraProgresso"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(4, 2, 4, 2);
    m_capTotal = new QLabel(this);
    m_capParcial = new QLabel(this);
    m_total = new QProgressBar(this);
    m_total->setObjectName(QStringLiteral("barraTotal"));
    m_parcial = new QProgressBar(this);
    m_parcial->setObjectName(QStringLiteral("barraParcial"));
    for (QProgressBar* b : {m_total, m_parcial}) {
        // A range of 0 to 0 would turn the bar into a busy indicator, so the maximum is kept at 1
        // or more.
        b->setRange(0, 1);
        b->setValue(0);
        b->setTextVisible(true);
        b->setFormat(QStringLiteral("%p%"));
    }
    g->addWidget(m_capTotal, 0, 0);
    g->addWidget(m_total, 0, 1);
    g->addWidget(m_capParcial, 1, 0);
    g->addWidget(m_parcial, 1, 1);
    g->setColumnStretch(1, 1);
    setVisible(false);
}

void TnFraProgresso::ExibirIniciar()
{
    if (m_nivel++ == 0) {
        m_maxTotal = 0;
        for (QProgressBar* b : {m_total, m_parcial}) {
            b->setRange(0, 1);
            b->setValue(0);
        }
        m_capTotal->clear();
        m_capParcial->clear();
        setVisible(true);
        repintar(true);
    }
}

void TnFraProgresso::ExibirFinalizar()
{
    // A surplus call is ignored, so the level can't go below zero.
    if (m_nivel > 0 && --m_nivel == 0) {
        setVisible(false);
        repintar(true);
    }
}

void TnFraProgresso::ExibirConfigurarTotal(int maximo, const QString& caption)
{
    m_total->setRange(0, qMax(1, maximo));
    m_total->setValue(0);
    m_capTotal->setText(caption);
    repintar(true);
}

void TnFraProgresso::ExibirConfigurarParcial(int maximo, const QString& caption)
{
    m_parcial->setRange(0, qMax(1, maximo));
    m_parcial->setValue(0);
    m_capParcial->setText(caption);
    repintar();
}

void TnFraProgresso::ExibirIncTotal(int passo)
{
    // QProgressBar ignores a value beyond its range, hence the cap: 8 plus a step of 5 with
    // maximum 10 gives 10.
    m_total->setValue(qMin(m_total->maximum(), m_total->value() + passo));
    m_maxTotal = qMax(m_maxTotal, m_total->value());
    repintar();
}

void TnFraProgresso::ExibirIncParcial(int passo)
{
    m_parcial->setValue(qMin(m_parcial->maximum(), m_parcial->value() + passo));
    repintar();
}

void TnFraProgresso::ExibirPosicao(int posicao, int maximo)
{
    m_parcial->setRange(0, qMax(1, maximo));
    m_parcial->setValue(qBound(0, posicao, m_parcial->maximum()));
    repintar();
}

QString TnFraProgresso::captionTotal() const
{
    return m_capTotal->text();
}

QString TnFraProgresso::captionParcial() const
{
    return m_capParcial->text();
}

void TnFraProgresso::repintar(bool forcar)
{
    // Unforced calls within 60 ms of the last turn are skipped. Timers and queued calls may run
    // inside processEvents, so callers must expect other code to run here.
    if (!forcar && m_ultimo.isValid() && m_ultimo.elapsed() < 60)
        return;
    m_ultimo.restart();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
