#pragma once
#include "TnDMClientDataSet.h"

// The reason for a user's hour balance in a month.
class TvEscDMMotivoSaldoUsuario : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMMotivoSaldoUsuario(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMMotivoSaldoUsuario"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUSUARIO;PERIODO"); }
    void DataModuleCreate() override;
};

// Field definitions shared by the registration and its consultation.
void vEscConfigurarCamposMotivoSaldo(TnDMClientDataSet& dm);
