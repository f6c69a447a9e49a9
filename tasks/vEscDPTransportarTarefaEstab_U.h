/*
 * Plugs the branch copy into the parameter-form framework by overriding its creation,
 * configuration, parameter-change and run steps, and keeps a counter, zero at construction, that
 * callers read through duplicados().
 */
#pragma once
#include "TnDMPowerParam.h"

// "Duplicar Tarefas por Filial": copies one branch's task links to other branches.
class TvEscDPTransportarTarefaEstab : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPTransportarTarefaEstab(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDPTransportarTarefaEstab"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void Executar() override;

    int duplicados() const { return m_duplicados; }

private:
    int m_duplicados = 0;
};
