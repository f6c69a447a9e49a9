#pragma once
#include "TnDMPowerParam.h"

// "Limpar Movimento de Tarefas": deletes the task movements of a period, all of them or only those the
// generator made and nobody touched since.
class TvEscDPLimparTarefaMovim : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPLimparTarefaMovim(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDPLimparTarefaMovim"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int excluidos() const { return m_excluidos; }

private:
    int m_excluidos = 0;
};
