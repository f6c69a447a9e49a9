#pragma once
#include "TnDMPowerParam.h"

// "Duplicar Documentos por Filial": copies the document types of one branch to the chosen branches.
// Links that exist already are left as they are.
class TvEscDPTransportarDoctoEstab : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPTransportarDoctoEstab(QObject* parent = nullptr);

    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int duplicados() const { return m_duplicados; }

private:
    int m_duplicados = 0;
};
