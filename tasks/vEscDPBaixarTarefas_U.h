#pragma once
#include "TnDMPowerParam.h"

#include <QHash>
#include <QSet>
#include <functional>
#include <optional>
#include <vector>

class TnpqPowerParam;

// "Baixar Múltiplas Tarefas": the movements of one task (one line per branch) or of one branch (one
// line per task) over a date range as a check list whose ticks are the completion state; saving
// writes every listed line back in one transaction.
//
// Operations: pOperacao "Montar" builds the list, anything else ("Gravar") saves it. Headless runs
// (`vesc run`) save directly: the list is built first when it is empty, the lines named in pTarefa
// before that (line values as listed, or "*" for every line) are ticked and only they are written;
// then the list is built again. Extra-field values start from those the movement holds.
class TvEscDPBaixarTarefas : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPBaixarTarefas(QObject* parent = nullptr);
    ~TvEscDPBaixarTarefas() override;

    QString ClassName() const override { return QStringLiteral("TvEscDPBaixarTarefas"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void Executar() override;

    struct Linha {
        QString valor;       // "E|S|SITUACAO|dd/mm/yyyy" (by task) or "T|SITUACAO|dd/mm/yyyy" (by branch)
        QString caption;
        bool marcada;
    };
    // The list as shown (ticks included).
    std::vector<Linha> linhas() const;
    bool listaMontada() const { return m_montada; }

    // Window operations.
    void Montar();
    // Saves every listed line; returns the number of ticked lines.
    int Gravar();
    void Marcar(const QString& valor, bool on);
    void MarcarTodos(bool on);
    // "Salvar Alterações" and the save action: save, then build again.
    void SalvarAlteracoes();
    bool SalvarHabilitado() const { return m_salvar; }
    // Closing the window: asks when there are unsaved ticks. False keeps the window open.
    bool PodeFechar();

    // The "Movimento" dialog for a ticked line of a task with extra fields: shows the fields built from
    // the definitions and returns their values, or nothing when cancelled. Installed by the windows;
    // headless runs take the fields' default values.
    using DialogoMovimento = std::function<std::optional<QStringList>(const TnpqPowerParam& campos)>;
    static void setDialogoMovimento(DialogoMovimento d);
    // VALORMOVIM of a dialog result: each value followed by "|"; empty when every value is blank.
    static QString valorMovimento(const QStringList& valores);

private:
    int modo() const;
    void ajustarModo();
    void esvaziarLista();
    // Ticks the lines named before the list existed and returns them.
    QSet<QString> aplicarMarcasPendentes();
    // Saves the listed lines, only those in `somente` when given.
    int gravar(const QSet<QString>* somente);
    QString valorDoDialogo(const QString& definicoes, const QString& guardado);

    QHash<QString, QString> m_definicoes;   // line value -> the task's extra-field definitions
    QHash<QString, QString> m_valores;      // line value -> the extra-field values the movement holds
    bool m_montada = false;
    bool m_salvar = false;
    bool m_montando = false;
    bool m_pronto = false;   // every parameter exists
    QString m_marcasPendentes;
};
