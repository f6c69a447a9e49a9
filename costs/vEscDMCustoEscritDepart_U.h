#pragma once
#include "TnDMClientDataSet.h"
#include "nDecimal.h"

class nIControl;

// Split of a cost item among the office's departments by percentages; the percentages of one item
// add up to at most 100. The window shows the running total of the current item.
class TvEscDMCustoEscritDepart : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCustoEscritDepart(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMCustoEscritDepart"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCUSTOESCRIT;CODIGODPTOESCRIT"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarCampo(const nSender& sender) override;
    void ValidarDado() override;
    void nClientDataSetBeforeInsert() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;

    // Sum of the saved percentages of a cost item, leaving out the row of `excetoDpto` (null: none).
    nDecimal percentualCadastrado(int custo, const QVariant& excetoDpto = {});
    // What the total panel shows: its label and value, empty when no cost item is chosen.
    QString rotuloTotal() const { return m_rotulo; }
    QString valorTotal() const { return m_valor; }

private:
    void calcularTotal();

    nIControl* m_display = nullptr;
    QString m_painel;
    int m_ultimoCusto = 0;
    QString m_rotulo;
    QString m_valor;
};

// Field definitions shared by the split registration and its consultation.
void vEscConfigurarCamposCustoDepart(TnDMClientDataSet& dm);
