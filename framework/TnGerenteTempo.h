#pragma once
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class TnDataModule;

// The 32-bit code of an action name that identifies a program object (CODIGOOBJETO): FNV-1a over the
// UTF-8 of the upper-cased name, so it is the same on every machine and run, whatever the name's case.
quint32 nActionListGerarHash(const QString& nome);

// How the usage-time manager counts.
enum class nModoContagemTempo {
    Automatico,              // while a window is active and the user is not idle
    PararContagem,           // nothing is counted
    ContaSempre,             // idle time counts too
    ContaSempreConfigurado,  // idle time counts too, but only in windows that have an activity
};

// Time counted for one (company, activity) and not yet booked. The write event sets `gravadoMs` to what
// it booked (usually `ms`, rounded to whole seconds; 0 when it failed): the rest stays for the next flush.
struct nEntradaTempo {
    int codigoEmpresa = 0;
    int codigoAtividade = 0;
    qint64 ms = 0;
    qint64 gravadoMs = 0;
};

// Counts the time the user spends in each window per (company, activity). The window layer reports
// which window is active (ativarJanela / desativarJanela) and every input event (registrarEntrada);
// time after the last input beyond the idle time is not counted. Counted time is handed to the write
// event (SetOnGravarTempo) on a timer and when the manager goes away (or Gravar() is called).
class TnGerenteTempo : public QObject {
    Q_OBJECT
public:
    using Relogio = std::function<qint64()>;   // monotonic milliseconds
    using GravarTempo = std::function<void(std::vector<nEntradaTempo>& entradas)>;
    using PegarAtividade = std::function<void(TnDataModule* dm, int& atividade)>;

    explicit TnGerenteTempo(QObject* parent = nullptr);
    ~TnGerenteTempo() override;   // flushes what was counted

    // --- settings
    qint64 TempoOciosidade() const { return m_ociosidadeMs; }
    void setTempoOciosidade(qint64 ms) { acumular(); m_ociosidadeMs = ms; }   // default 600000 (10 minutes)
    int IntervaloGravacao() const { return m_timer.interval(); }
    void setIntervaloGravacao(int ms);                                        // default 60000; 0 stops the timer
    nModoContagemTempo Modo() const { return m_modo; }
    void setModo(nModoContagemTempo modo);
    // Tests and benchmarks: a clock of their own.
    void setRelogio(Relogio relogio);

    // --- events
    void SetOnGravarTempo(GravarTempo f) { m_gravar = std::move(f); }
    void SetOnPegarAtividade(PegarAtividade f) { m_pegarAtividade = std::move(f); }
    bool temGravarTempo() const { return bool(m_gravar); }

    // --- what the window layer reports
    // The window of `dm` became the active one, working for `codigoEmpresa` (0: none). Its activity is
    // asked of the get-activity event (0 when none).
    void ativarJanela(TnDataModule* dm, int codigoEmpresa);
    // The window of `dm` is no longer active (or is closing).
    void desativarJanela(TnDataModule* dm);
    // The active window now works for another company.
    void setEmpresaAtual(int codigoEmpresa);
    // A keyboard or mouse event anywhere in the application.
    void registrarEntrada();

    // --- reading
    // Time counted and not yet booked, per (company, activity), in the order first counted.
    std::vector<nEntradaTempo> Entradas();
    bool TemEntradas();
    // Time counted in the active window since it became active (the chronometer).
    qint64 TempoJanelaAtual();
    qint64 TotalContado() const { return m_totalContado; }   // everything counted since creation
    bool Ocioso();

    // Hands the counted time to the write event; what it booked is taken off. Errors of the event
    // propagate, and nothing is taken off then.
    void Gravar();

signals:
    void modoAlterado(nModoContagemTempo modo);

private:
    struct Janela {
        TnDataModule* dm = nullptr;
        int empresa = 0;
        int atividade = 0;
        qint64 desde = 0;     // when it became active
    };
    qint64 agora() const;
    // Adds the time since the last accrual to the active window's (company, activity).
    void acumular();
    bool conta() const;

    Relogio m_relogio;
    QElapsedTimer m_elapsed;
    QTimer m_timer;
    qint64 m_ociosidadeMs = 600000;
    nModoContagemTempo m_modo = nModoContagemTempo::Automatico;
    GravarTempo m_gravar;
    PegarAtividade m_pegarAtividade;
    Janela m_ativa;
    bool m_temAtiva = false;
    qint64 m_ultimoAcumulo = 0;
    qint64 m_ultimaEntrada = 0;
    qint64 m_totalContado = 0;
    qint64 m_janelaContado = 0;
    std::vector<nEntradaTempo> m_entradas;
    QHash<quint64, int> m_indice;   // (company, activity) -> index in m_entradas
};
