#pragma once
#include "TnDMConsulta.h"

// Consultation of the office departments: code, description and percentage, ordered by code, with an
// index on the description.
class TvEscDCDepartamentoEscrit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCDepartamentoEscrit(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCDepartamentoEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGODPTOESCRIT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
