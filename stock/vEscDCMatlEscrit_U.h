#pragma once
#include "TnDMConsulta.h"

// Consultation of the office materials, with an index on the description.
class TvEscDCMatlEscrit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCMatlEscrit(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCMatlEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOMATLESCRIT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
