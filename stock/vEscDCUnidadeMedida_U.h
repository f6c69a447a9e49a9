#pragma once
#include "TnDMConsulta.h"

// Consultation of the units of measure: code, sigla and description, with an index on the description.
class TvEscDCUnidadeMedida : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCUnidadeMedida(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCUnidadeMedida"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUNIDMED"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
