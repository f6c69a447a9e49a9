/*
 * Declares the consultation over company configurations, keyed by the company code alone; field
 * setup happens in DataModuleCreate rather than the constructor.
 */
#pragma once
#include "TnDMConsulta.h"

// Company organisation configurations as a grid.
class TvEscDCCfgEmpresaZiv : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCfgEmpresaZiv(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCCfgEmpresaZiv"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA"); }
    void DataModuleCreate() override;
};
