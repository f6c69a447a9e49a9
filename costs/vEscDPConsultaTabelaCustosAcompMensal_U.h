#pragma once
#include "vEscConsultaAcompMensal.h"

// "Demonstrativo de Custos - Acompanhamento Mensal": per client company and month, the cost apportioned
// by module usage (TOTALCUSTOAPONT), fixed or fixed plus variable, with or without the company's profit
// margin, beside its average and its fee.
class TvEscDPConsultaTabelaCustosAcompMensal : public vEscConsultaAcompMensal {
    Q_OBJECT
public:
    explicit TvEscDPConsultaTabelaCustosAcompMensal(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPConsultaTabelaCustosAcompMensal"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    QString NomeRelatorio() const override { return QStringLiteral("vEscRRTabelaCustosAcompMensal"); }

protected:
    vEscFonteAcomp Fonte() const override { return vEscFonteAcomp::Apontamento; }
};
