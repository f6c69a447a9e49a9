/*
 * Turns clock readings into milliseconds per (company, activity) pair and hands them to a write
 * callback. Window changes, input events, mode changes and reads of the entries first call
 * acumular(), which closes the interval since m_ultimoAcumulo under the state in force and moves
 * that mark forward. Totals sit in m_entradas and are found by index through m_indice, so an entry
 * keeps its slot once made. Gravar() passes a copy of the totals to the callback and subtracts
 * what it reports as booked.
 */
#include "TnGerenteTempo.h"

#include <algorithm>

quint32 nActionListGerarHash(const QString& nome)
{
    quint32 h = 2166136261u;
    for (const char c : nome.toUpper().toUtf8()) {
        // char may be signed, so a byte such as 0xC3 would widen with its upper bits set and give
        // another hash.
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

namespace {
// The cast to quint32 keeps a negative activity from sign-extending into the company half: (1, -1)
// gives 0x00000001FFFFFFFF.
quint64 chave(int empresa, int atividade)
{
    return (quint64(quint32(empresa)) << 32) | quint32(atividade);
}
} // namespace

TnGerenteTempo::TnGerenteTempo(QObject* parent) : QObject(parent)
{
    m_elapsed.start();
    m_ultimoAcumulo = m_ultimaEntrada = agora();
    m_timer.setInterval(60000);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // A failing booking is reported by the write event; the time stays for the next one.
        try {
            Gravar();
        } catch (...) {
        }
    });
    m_timer.start();
}

TnGerenteTempo::~TnGerenteTempo()
{
    m_timer.stop();
    try {
        Gravar();
    } catch (...) {
        // Nothing can be shown any more; what was counted could not be booked.
    }
}

qint64 TnGerenteTempo::agora() const { return m_relogio ? m_relogio() : m_elapsed.elapsed(); }

void TnGerenteTempo::setRelogio(Relogio relogio)
{
    m_relogio = std::move(relogio);
    m_ultimoAcumulo = m_ultimaEntrada = agora();
    if (m_temAtiva)
        m_ativa.desde = m_ultimoAcumulo;
}

void TnGerenteTempo::setIntervaloGravacao(int ms)
{
    if (ms <= 0) {
        m_timer.stop();
        return;
    }
    m_timer.setInterval(ms);
    m_timer.start();
}

void TnGerenteTempo::setModo(nModoContagemTempo modo)
{
    acumular();
    m_modo = modo;
    emit modoAlterado(modo);
}

bool TnGerenteTempo::conta() const
{
    if (!m_temAtiva)
        return false;
    switch (m_modo) {
    case nModoContagemTempo::PararContagem:
        return false;
    case nModoContagemTempo::ContaSempreConfigurado:
        return m_ativa.atividade != 0;
    default:
        return true;
    }
}

void TnGerenteTempo::acumular()
{
    const qint64 t = agora();
    qint64 fim = t;
    if (m_modo == nModoContagemTempo::Automatico)
        fim = std::min(t, m_ultimaEntrada + m_ociosidadeMs);
    // With idle time 600000, last input at 0, last accrual at 500000 and t = 700000, fim is 600000
    // and 100000 ms count. The mark still moves to t, so idle time is dropped and not counted
    // later; once the mark lies past the limit, ms is negative and nothing is added.
    const qint64 ms = fim - m_ultimoAcumulo;
    if (ms > 0 && conta()) {
        const quint64 k = chave(m_ativa.empresa, m_ativa.atividade);
        auto it = m_indice.find(k);
        if (it == m_indice.end()) {
            it = m_indice.insert(k, int(m_entradas.size()));
            m_entradas.push_back({m_ativa.empresa, m_ativa.atividade, 0, 0});
        }
        m_entradas[size_t(*it)].ms += ms;
        m_totalContado += ms;
        m_janelaContado += ms;
    }
    m_ultimoAcumulo = t;
}

void TnGerenteTempo::ativarJanela(TnDataModule* dm, int codigoEmpresa)
{
    acumular();
    int atividade = 0;
    if (m_pegarAtividade && dm)
        m_pegarAtividade(dm, atividade);
    const bool mesma = m_temAtiva && m_ativa.dm == dm;
    m_ativa = {dm, codigoEmpresa, atividade, mesma ? m_ativa.desde : agora()};
    m_temAtiva = true;
    if (!mesma)
        m_janelaContado = 0;
}

void TnGerenteTempo::desativarJanela(TnDataModule* dm)
{
    // A report from a window that is no longer the active one is ignored, so it cannot end the
    // timing of its successor.
    if (!m_temAtiva || m_ativa.dm != dm)
        return;
    acumular();
    m_temAtiva = false;
    m_ativa = {};
}

void TnGerenteTempo::setEmpresaAtual(int codigoEmpresa)
{
    if (!m_temAtiva || m_ativa.empresa == codigoEmpresa)
        return;
    acumular();
    m_ativa.empresa = codigoEmpresa;
}

void TnGerenteTempo::registrarEntrada()
{
    acumular();
    m_ultimaEntrada = m_ultimoAcumulo;
}

bool TnGerenteTempo::Ocioso() { return agora() - m_ultimaEntrada > m_ociosidadeMs; }

std::vector<nEntradaTempo> TnGerenteTempo::Entradas()
{
    acumular();
    std::vector<nEntradaTempo> out;
    // A booking rounded up, say 2000 of 1600 ms, leaves -400, which is passed on too until later
    // time offsets it.
    for (const nEntradaTempo& e : m_entradas)
        if (e.ms != 0)
            out.push_back(e);
    return out;
}

bool TnGerenteTempo::TemEntradas()
{
    acumular();
    return std::any_of(m_entradas.begin(), m_entradas.end(), [](const nEntradaTempo& e) { return e.ms > 0; });
}

qint64 TnGerenteTempo::TempoJanelaAtual()
{
    acumular();
    return m_temAtiva ? m_janelaContado : 0;
}

void TnGerenteTempo::Gravar()
{
    if (!m_gravar)
        return;
    std::vector<nEntradaTempo> entradas = Entradas();
    if (entradas.empty())
        return;
    // An entry the callback leaves untouched then counts as not booked.
    for (nEntradaTempo& e : entradas)
        e.gravadoMs = 0;
    m_gravar(entradas);
    // Only what was booked is taken off: time counted meanwhile and time that failed stay.
    for (const nEntradaTempo& e : entradas) {
        if (e.gravadoMs == 0)
            continue;
        const auto it = m_indice.constFind(chave(e.codigoEmpresa, e.codigoAtividade));
        if (it != m_indice.constEnd())
            m_entradas[size_t(*it)].ms -= e.gravadoMs;
    }
}
