/*
 * Collects progress steps and hands them to the Exibir hooks when the throttle allows it. The
 * increment and position calls only change pending values, vencido decides whether they are due,
 * and Descarregar empties them. Calls that open, close or reconfigure a bar flush first, so that
 * old steps never land on the new bar.
 */
#include "nProgressoLimitado.h"

#include <QElapsedTimer>

#include <cstdlib>
#include <memory>

// ---------------------------------------------------------------- throttled display

nProgressoLimitado::nProgressoLimitado()
{
    setRelogio({});
}

void nProgressoLimitado::setRelogio(Relogio relogio)
{
    if (!relogio) {
        // The lambda shares ownership of the timer, so the timer lives as long as any copy of the
        // clock.
        auto t = std::make_shared<QElapsedTimer>();
        t->start();
        relogio = [t] { return t->elapsed(); };
    }
    m_relogio = std::move(relogio);
    // A negative time means nothing was shown yet, so the next check is due at once, whatever the
    // new clock reads.
    m_ultimo = -1;
}

// With a maximum of 5000 a change must reach 5; below 2000 a single step is enough. The size is
// tested first, so a small change does not use up the interval.
bool nProgressoLimitado::vencido(int maximo, int mudanca)
{
    // A change below a thousandth of the bar is not visible; it waits for more steps.
    if (std::abs(mudanca) < qMax(1, maximo / 1000))
        return false;
    return intervaloVencido();
}

// A true answer also restarts the interval, so the caller must flush right after it.
bool nProgressoLimitado::intervaloVencido()
{
    const qint64 agora = m_relogio();
    if (m_ultimo >= 0 && agora - m_ultimo < kIntervaloMs)
        return false;
    m_ultimo = agora;
    return true;
}

// Each pending value is cleared before its hook runs, so a hook that comes back here does not show
// it twice. The new maximum goes out before position and steps, which are measured against it.
void nProgressoLimitado::Descarregar()
{
    if (m_pendTotal) {
        const int p = m_pendTotal;
        m_pendTotal = 0;
        ExibirIncTotal(p);
    }
    if (m_pendConfigParcial) {
        m_pendConfigParcial = false;
        ExibirConfigurarParcial(m_maxParcial, m_captionParcial);
    }
    if (m_pendPosicao) {
        m_pendPosicao = false;
        m_posicaoExibida = m_posicao;
        ExibirPosicao(m_posicao, m_posicaoMax);
    }
    if (m_pendParcial) {
        const int p = m_pendParcial;
        m_pendParcial = 0;
        ExibirIncParcial(p);
    }
}

void nProgressoLimitado::Iniciar()
{
    Descarregar();
    ExibirIniciar();
    m_parcialExibida = false;   // a frame opens with empty captions
}

void nProgressoLimitado::Finalizar()
{
    Descarregar();
    ExibirFinalizar();
}

void nProgressoLimitado::ConfigurarProgressoTotal(int maximo, const QString& caption)
{
    Descarregar();
    m_maxTotal = maximo;
    ExibirConfigurarTotal(maximo, caption);
}

void nProgressoLimitado::ConfigurarProgressoParcial(int maximo, const QString& caption)
{
    m_maxParcial = maximo;
    m_posicaoExibida = 0;
    if (m_parcialExibida && caption == m_captionParcial) {
        // The same work on a new bar: the old bar's pending steps are gone with it.
        m_pendParcial = 0;
        m_pendPosicao = false;
        m_pendConfigParcial = true;
        if (intervaloVencido())
            Descarregar();
        return;
    }
    Descarregar();
    m_pendConfigParcial = false;
    m_captionParcial = caption;
    m_parcialExibida = true;
    ExibirConfigurarParcial(maximo, caption);
}

void nProgressoLimitado::IncProgressoTotal(int passo)
{
    m_pendTotal += passo;
    if (vencido(m_maxTotal, m_pendTotal))
        Descarregar();
}

void nProgressoLimitado::IncProgressoParcial(int passo)
{
    m_pendParcial += passo;
    if (vencido(m_maxParcial, m_pendParcial))
        Descarregar();
}

void nProgressoLimitado::CSLShowProgress(int posicao, int maximo)
{
    // An absolute position replaces the partial steps before it.
    m_pendParcial = 0;
    m_pendPosicao = true;
    m_posicao = posicao;
    m_posicaoMax = maximo;
    m_maxParcial = maximo;
    // Measured from the last position shown, so small moves add up: with a maximum of 10000,
    // positions 4 and 8 wait and 10 can be shown.
    if (vencido(maximo, posicao - m_posicaoExibida))
        Descarregar();
}
