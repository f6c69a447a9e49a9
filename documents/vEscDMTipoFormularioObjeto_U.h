#pragma once
#include "TnDMClientDataSet.h"

// The form type that printing a program object (module, object code) consumes.
class TvEscDMTipoFormularioObjeto : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTipoFormularioObjeto(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMTipoFormularioObjeto"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOMODULO;CODIGOOBJETO"); }
    void DataModuleCreate() override;
};
