/*
 * Declares the requisition list, where the number alone is the key; PegarVerificaSelecao()
 * supplies the two date filters that bound the period.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the stock requisitions of the selected period.
class TvEscDCReqEstAlmox : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCReqEstAlmox(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCReqEstAlmox"); }
    QString ChavePrimaria() const override { return QStringLiteral("NUMEROREQEST"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    QString PegarVerificaSelecao() const override;
    void DataModuleCreate() override;
};
