#pragma once
#include "TnDMConsulta.h"

// Form types as a grid, for this module and the suite's modules that print for clients.
class TvEscDCTipoFormulario : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTipoFormulario(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCTipoFormulario"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTIPOFORM"); }
    void DataModuleCreate() override;
};
