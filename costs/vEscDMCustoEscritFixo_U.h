#pragma once
#include "TnDMClientDataSet.h"

// Fixed costs of the office per month of competence, booked on analytic cost items.
class TvEscDMCustoEscritFixo : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMCustoEscritFixo(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMCustoEscritFixo"); }
    QString ChavePrimaria() const override { return QStringLiteral("COMPETCUSTO;CODIGOCUSTOESCRIT;SEQCUSTO"); }
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("CompetCusto_MAIORIGUAL;CompetCusto_MENORIGUAL");
    }
    void DataModuleCreate() override;
    void ConfigurarCampo(const nSender& sender) override;
    void ValidarDado() override;
};

// Field definitions shared by the registration, its consultation and the processes that keep their
// own copy of the dataset.
void vEscConfigurarCamposCustoFixo(TnDMClientDataSet& dm);
// The select of the fixed costs, ordered by the key.
QString vEscSelectCustoFixo();
