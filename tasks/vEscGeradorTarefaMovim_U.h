#pragma once
#include "nDMConexao.h"
#include "vEscDatasTarefa_U.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class nIProgress;

// Parameters of one generation run, as the process window holds them.
struct vEscParamGeracaoTarefa {
    QString periodo;        // pPeriodo: ticked periods "0;1;4"
    QDate dataInicial;      // pDataInicial
    QDate dataFinal;        // pDataFinal
    QDate dataIndefinido;   // pDataIndefinido
    QString empresas;       // pCodigoEmpresa (interval text)
    QString estabs;         // pCodigoEstab1
    QString tarefas;        // pCodigoTarefa
    QString classifs;       // pClassifTarefa
};

struct vEscResultadoGeracaoTarefa {
    int gerados = 0;
    int atualizados = 0;
};

// Writes the task movements of a range for the chosen branches: one movement per branch, task and due
// date. A movement that exists already is replaced when it was generated or imported, and left alone
// when a user entered or changed it (origin 2). A branch's movements are written in one transaction, by
// multi-row inserts that skip existing keys; an error stops the run and keeps what was written before it
// (the failing branch is written again row by row up to the failing movement).
//
// A branch without a holiday table (ESTAB.CODIGOTABFERIADO empty) has no holidays: only Saturdays and
// Sundays move its due dates.
class TvEscGeradorTarefaMovim {
public:

    explicit TvEscGeradorTarefaMovim(nDMConexao& con);
    ~TvEscGeradorTarefaMovim();

    // Refuses bad parameters (EnParam on the parameter) before anything is written.
    void validar(const vEscParamGeracaoTarefa& p) const;
    // Only the tasks without a period are asked for: the range does not apply.
    static bool somenteIndefinido(const QString& periodo);

    vEscResultadoGeracaoTarefa executar(const vEscParamGeracaoTarefa& p, nIProgress* progresso = nullptr);

    // Text of VALORMOVIM for a new movement: the default value of each extra field followed by "|".
    static QString valoresPadrao(const QString& campoTarefa);

    // Message texts of the end of a run.
    static QString msgGerados(int n);
    static QString msgAtualizados(int n);

private:
    struct Filtros {
        QString periodo, tarefa, classif, empresa, estab;
    };
    Filtros filtros(const vEscParamGeracaoTarefa& p) const;
    void preparar();
    const QSet<QDate>& feriados(const QVariant& tabela);
    std::optional<int> origemExistente();
    void lerExistentes(int empresa, int estab);
    void gravar(int empresa, int estab, int tarefa, const QDate& data, const QVariant& usuarioResp,
                const QString& valorMovim, vEscResultadoGeracaoTarefa& r);
    // The batched form of gravar: the movement joins the branch's batch, written by descarregarLote.
    void juntarAoLote(int empresa, int estab, int tarefa, const QDate& data, const QVariant& usuarioResp,
                      const QString& valorMovim, vEscResultadoGeracaoTarefa& r);
    void descarregarLote(int empresa, int estab, vEscResultadoGeracaoTarefa& r);
    using IndicesInsert = std::array<int, 11>;   // the insert's parameters of one row, in column order
    struct InsertLote {
        std::shared_ptr<nQuery> q;
        std::vector<IndicesInsert> indices;
    };
    static IndicesInsert indicesInsert(const nQuery& q, const QString& sufixo);
    InsertLote& insertLote(int linhas);
    std::optional<int> lerOrigem(int empresa, int estab, int tarefa, const QDate& data);
    void substituir(int empresa, int estab, int tarefa, const QDate& data);
    void bindInsert(nQuery& q, const IndicesInsert& i, int empresa, int estab, int tarefa, const QDate& data,
                    const QVariant& usuarioResp, const QString& valorMovim);

    nDMConexao& m_con;
    std::unique_ptr<nQuery> m_insert;
    std::unique_ptr<nQuery> m_delete;
    std::unique_ptr<nQuery> m_origem;
    std::unique_ptr<nQuery> m_existentesQ;
    IndicesInsert m_indInsert{};
    std::unique_ptr<nQuery> m_insertSeNovo;   // the insert that skips an existing key
    IndicesInsert m_indInsertSeNovo{};
    QHash<int, InsertLote> m_insertsLote;     // multi-row inserts (skipping existing keys) by number of rows
    struct Pendente {
        int tarefa;
        QDate data;
        QVariant usuarioResp;
        QString valorMovim;
        bool substitui;   // an existing movement is deleted first
    };
    std::vector<Pendente> m_lote;
    QSet<std::pair<int, QDate>> m_chavesLote;
    // Origins of the current branch's movements in the range's months, by task and date.
    using Chave = std::pair<int, QDate>;
    QHash<Chave, int> m_existentes;
    QDate m_janelaDe, m_janelaAte;
    QHash<int, QSet<QDate>> m_feriados;   // per holiday table, for the months of the current run
    QDate m_feriadosDe, m_feriadosAte;
    QHash<int, QString> m_valoresPadrao;  // per task, for the current run
    QDateTime m_hoje;
    QString m_hojeTexto;
};
