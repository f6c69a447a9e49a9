#pragma once
#include "vEscConsultaAcompMensal.h"

// "Análise Custos Tempo - Acompanhamento Mensal": per client company and month, the hours worked, the
// cost apportioned by time (TOTALCUSTO) or that cost with the company's profit margin, beside its average
// and its fee.
class TvEscDPConsultaCustoAcompMensal : public vEscConsultaAcompMensal {
    Q_OBJECT
public:
    explicit TvEscDPConsultaCustoAcompMensal(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaCustoAcompMensal"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    QString NomeRelatorio() const override { return QStringLiteral("vEscRRCustoAcompMensal"); }

protected:
    vEscFonteAcomp Fonte() const override { return vEscFonteAcomp::Tempo; }
};
