#pragma once
#include "TnDMConsulta.h"

// Consultation grid of the variable cost entries, restricted by the period's dates.
class TvEscDCCustoEscritApont : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCustoEscritApont(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCCustoEscritApont"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;DATACUSTO;CODIGOCUSTOESCRIT;SEQAPONT"); }
    QString PegarVerificaSelecao() const override { return QStringLiteral("DataCusto_MAIORIGUAL;DataCusto_MENORIGUAL"); }
    void DataModuleCreate() override;
};
