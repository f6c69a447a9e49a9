/*
 * Declares a list keyed by note plus material, so one material identifies one item within a note;
 * TvEscDMItemNEEscrit refers to the class by its ClassName() text.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the entry-note items.
class TvEscDCItemNEEscrit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCItemNEEscrit(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCItemNEEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOA;NUMERONE;SERIENE;CODIGOMATLESCRIT"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
