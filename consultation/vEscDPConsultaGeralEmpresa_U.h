#pragma once
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"

#include <memory>

class TnFrmReport;

// "Consulta Geral de Empresas": the company page of the general consultation. For the typed company it
// shows the company's configuration, its establishments, partners, contacts with their telephones and
// its status history, each establishment and partner in a panel of composed texts.
class TvEscDPConsultaGeralEmpresa : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TvEscDPConsultaGeralEmpresa(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaGeralEmpresa"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    TnClientDataSet& cdsCfg() { return m_cfg; }
    TnClientDataSet& cdsEstab() { return m_estab; }
    TnClientDataSet& cdsSocio() { return m_socio; }
    TnClientDataSet& cdsContato() { return m_contato; }
    TnClientDataSet& cdsSituacao() { return m_situacao; }
    TnpqPowerParam& npqPowerParamEmpresa() { return m_pEmpresa; }
    TnpqPowerParam& npqPowerParamEstab() { return m_pEstab; }
    TnpqPowerParam& npqPowerParamSocio() { return m_pSocio; }
    QString FCodigoContato;

    // Fields of the establishment and partner panels, in order (the fields tagged 0).
    static QStringList CamposPainelEstab();
    static QStringList CamposPainelSocio();
    // Refills a panel from its dataset's current row (a grid scrolled).
    void PreencherEstab();
    void PreencherSocio();
    // "Imprimir Dados da Consulta" (F6): what the page shows, in the report preview (headless: the report
    // only runs); the report, for the caller to keep.
    std::unique_ptr<TnFrmReport> ImprimirDados();

private:
    void criarCampos();
    void comporEstab();
    void comporSocio();
    void comporContatos();
    TnClientDataSet m_cfg, m_estab, m_socio, m_contato, m_situacao;
    TnpqPowerParam m_pEmpresa, m_pEstab, m_pSocio;
};
