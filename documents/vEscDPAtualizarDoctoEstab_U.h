#pragma once
#include "TnDMPowerParam.h"

// "Gerar Documentos por Filial": links the chosen document types to every chosen branch. Links that
// exist already are left as they are.
class TvEscDPAtualizarDoctoEstab : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPAtualizarDoctoEstab(QObject* parent = nullptr);

    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int gerados() const { return m_gerados; }

private:
    int m_gerados = 0;
};
