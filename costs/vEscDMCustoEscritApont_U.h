#pragma once
#include "TnDMClientDataSet.h"

// Variable cost entries per client company and date: unit value times quantity, booked on analytic
// cost items; other modules append one by class name (the contact history after a conversation).
class TvEscDMCustoEscritApont : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCustoEscritApont(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMCustoEscritApont"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;DATACUSTO;CODIGOCUSTOESCRIT;SEQAPONT"); }
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataCusto_MAIORIGUAL;DataCusto_MENORIGUAL");
    }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarCampo(const nSender& sender) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;

private:
    void calcularTotal();
};

// Field definitions shared by the registration and its consultation.
void vEscConfigurarCamposCustoApont(TnDMClientDataSet& dm);
