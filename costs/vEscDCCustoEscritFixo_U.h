/*
 * Declares a grid module whose rows are identified by CompetCusto, cost item and sequence. It
 * names a lower and an upper bound on CompetCusto for the framework's selection check.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation grid of the fixed costs, restricted by the period's competences.
class TvEscDCCustoEscritFixo : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCustoEscritFixo(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCCustoEscritFixo"); }
    QString ChavePrimaria() const override { return QStringLiteral("COMPETCUSTO;CODIGOCUSTOESCRIT;SEQCUSTO"); }
    QString PegarVerificaSelecao() const override { return QStringLiteral("CompetCusto_MAIORIGUAL;CompetCusto_MENORIGUAL"); }
    void DataModuleCreate() override;
};
