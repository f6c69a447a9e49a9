#pragma once
#include "TnDMPowerParam.h"

// "Gerar Contatos": fills the contact register from the suite's registers — establishments of the
// client companies, partners, financial clients that are not client companies, and persons that are
// not clients — each with its telephone and fax. A contact that already exists for the record keeps
// everything but its e-mail, which a non-empty e-mail of the source replaces; missing telephones are
// added. Each record is written as it is walked; an error stops the run, keeping what was written.
class TvEscDPGerarContato : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPGerarContato(QObject* parent = nullptr);
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void Executar() override;

    // Counters of the last run.
    int gerados() const { return m_gerados; }
    int atualizados() const { return m_atualizados; }

private:
    void habilitarOrigens();
    int m_gerados = 0;
    int m_atualizados = 0;
};
