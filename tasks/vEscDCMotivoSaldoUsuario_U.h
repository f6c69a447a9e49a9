/*
 * Declares a consultation whose rows are identified by two columns together.
 */
#pragma once
#include "TnDMConsulta.h"

// Reasons of users' hour balances as a grid.
class TvEscDCMotivoSaldoUsuario : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCMotivoSaldoUsuario(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCMotivoSaldoUsuario"); }
    // Key columns are separated by semicolons, unlike the comma list in DefAdic.Ordem.
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUSUARIO;PERIODO"); }
    void DataModuleCreate() override;
};
