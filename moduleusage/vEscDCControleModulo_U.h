/*
 * Declares the read side of the module-usage records: its three-column key matches the ordering of
 * its query, and its selection check names a lower and an upper month bound.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the module-usage records.
class TvEscDCControleModulo : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCControleModulo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCControleModulo"); }
    QString ChavePrimaria() const override { return QStringLiteral("COMPETCONTROLE;CODIGOEMPRESA;CODIGOMODULO"); }
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("CompetControle_MAIORIGUAL;CompetControle_MENORIGUAL");
    }
    void DataModuleCreate() override;
};
