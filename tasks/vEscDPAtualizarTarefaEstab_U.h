#pragma once
#include "TnDMPowerParam.h"

// "Gerar Tarefas por Filial": links the chosen analytic tasks to the chosen branches. Links that exist
// already are left as they are.
class TvEscDPAtualizarTarefaEstab : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPAtualizarTarefaEstab(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDPAtualizarTarefaEstab"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void Executar() override;

    int gerados() const { return m_gerados; }

private:
    int m_gerados = 0;
};
