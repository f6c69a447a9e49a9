/*
 * Declares the conversion list; its key is the ordered pair of units, so A to B and B to A are two
 * separate rows.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the unit conversions.
class TvEscDCUnidMedConversao : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCUnidMedConversao(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCUnidMedConversao"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOUNIDMEDORIG;CODIGOUNIDMEDDEST"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
