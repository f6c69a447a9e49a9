#pragma once
#include "nIProgress.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// Base of the sinks that show progress to a person (window frame, terminal line). Processes report
// every row; showing each step costs far more than the row (a repaint), so steps are added up and
// shown at most once per interval, and only when they move a bar by a visible amount (a thousandth
// of its maximum). Captions, new maximums, opening and closing frames are shown at once, after the
// steps still pending, so the last position is always shown when a bar is reset or the frame closes.
// A partial bar started again under the caption it already shows (one bar per branch, per company...)
// is the same work going on: it waits for the interval like a step, so thousands of short bars do not
// cost a repaint each.
// The sinks themselves implement the Exibir* hooks, which receive the summed steps.
class nProgressoLimitado : public nIProgress {
public:
    using Relogio = std::function<qint64()>;   // milliseconds, monotonic
    static constexpr qint64 kIntervaloMs = 200;

    nProgressoLimitado();
    // Clock used to throttle (tests inject one); empty restores the monotonic clock.
    void setRelogio(Relogio relogio);

    void Iniciar() final;
    void Finalizar() final;
    void ConfigurarProgressoTotal(int maximo, const QString& caption) final;
    void ConfigurarProgressoParcial(int maximo, const QString& caption) final;
    void IncProgressoTotal(int passo) final;
    void IncProgressoParcial(int passo) final;
    void CSLShowProgress(int posicao, int maximo) final;
    // Shows the pending steps now.
    void Descarregar();

protected:
    virtual void ExibirIniciar() {}
    virtual void ExibirFinalizar() {}
    virtual void ExibirConfigurarTotal(int maximo, const QString& caption) = 0;
    virtual void ExibirConfigurarParcial(int maximo, const QString& caption) = 0;
    virtual void ExibirIncTotal(int passo) = 0;
    virtual void ExibirIncParcial(int passo) = 0;
    virtual void ExibirPosicao(int posicao, int maximo) = 0;

private:
    bool vencido(int maximo, int mudanca);
    bool intervaloVencido();
    Relogio m_relogio;
    QString m_captionParcial;
    bool m_parcialExibida = false, m_pendConfigParcial = false;
    qint64 m_ultimo = -1;
    int m_maxTotal = 0, m_maxParcial = 0;
    int m_pendTotal = 0, m_pendParcial = 0;
    bool m_pendPosicao = false;
    int m_posicao = 0, m_posicaoMax = 0, m_posicaoExibida = 0;
};
