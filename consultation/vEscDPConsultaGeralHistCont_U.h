#pragma once
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"

#include <memory>

class TnFrmReport;

#include <QList>

// "Histórico Contatos": the company's contacts that have conversations on record; the conversations of the
// contacts selected in the list, newest first, as plain text in the detail below it.
class TvEscDPConsultaGeralHistCont : public TnDMPowerParamTab {
    Q_OBJECT
public:
    explicit TvEscDPConsultaGeralHistCont(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaGeralHistCont"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    TnClientDataSet& nClientDataSetContatoHistorico() { return m_lista; }
    TnpqPowerParam& npqPowerParamContatoHistorico() { return m_exibir; }
    QString FCodigoContato;
    // The rows selected in the list (bookmarks, in the order they were selected); the detail is built again.
    void SelecionarContatos(const QList<long long>& marcas);
    QList<long long> Selecionados() const { return m_selecionados; }
    // The detail of the selected contacts' conversations.
    void MontarDetalhe();
    // "Imprimir Dados da Consulta" (F6): what the page shows, in the report preview (headless: the report
    // only runs); the report, for the caller to keep.
    std::unique_ptr<TnFrmReport> ImprimirDados();

private:
    TnClientDataSet m_lista;
    TnpqPowerParam m_exibir;
    TnClientDataSet m_entradas;   // the conversations the detail shows, one row each
    QList<long long> m_selecionados;
};
