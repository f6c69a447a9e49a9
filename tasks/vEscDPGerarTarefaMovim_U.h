#pragma once
#include "TnDMPowerParam.h"
#include "vEscGeradorTarefaMovim_U.h"

#include <memory>

// "Gerar Movimento de Tarefas": the task movements of a date range for the chosen branches.
class TvEscDPGerarTarefaMovim : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPGerarTarefaMovim(QObject* parent = nullptr);
    ~TvEscDPGerarTarefaMovim() override;

    QString ClassName() const override { return QStringLiteral("TvEscDPGerarTarefaMovim"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void Executar() override;

    // Counters of the last run.
    const vEscResultadoGeracaoTarefa& resultado() const { return m_resultado; }
    // The parameters as the run reads them.
    vEscParamGeracaoTarefa parametros() const;

private:
    std::unique_ptr<TvEscGeradorTarefaMovim> m_gerador;   // keeps its statements prepared
    vEscResultadoGeracaoTarefa m_resultado;
};
