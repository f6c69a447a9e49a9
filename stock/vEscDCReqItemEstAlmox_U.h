/*
 * Declares the item list; the sequence is part of the key, so one requisition can hold the same
 * material more than once.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the requisition items.
class TvEscDCReqItemEstAlmox : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCReqItemEstAlmox(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCReqItemEstAlmox"); }
    QString ChavePrimaria() const override { return QStringLiteral("NUMEROREQEST;CODIGOMATLESCRIT;SEQREQITEM"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    void DataModuleCreate() override;
};
