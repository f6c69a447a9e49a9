#pragma once
#include "TnDMClientDataSet.h"

// Task movements one by one: completion state, the values of the task's extra fields and who changed
// the movement last.
class TvEscDMTarefaMovim : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTarefaMovim(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMTarefaMovim"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOTAREFA;DATATAREFA"); }
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataTarefa_MAIORIGUAL;DataTarefa_MENORIGUAL");
    }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;

    // Extra-field definitions (object text) of the current record's task; empty without a task or
    // definitions.
    QString definicoesTarefaAtual();
    // The definitions the movement's value editor shows now: replaced when the task changes to one that
    // has definitions, kept otherwise.
    const QString& definicoesMovimento() const { return m_definicoes; }
    // "Última alteração" text of the record: the user's name and the date of the last change.
    QString textoUltimaAlteracao();

private:
    void carregarDefinicoes(const QString& definicoes);
    void mostrarUltimaAlteracao();

    QString m_definicoes;
};
