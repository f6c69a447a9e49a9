/*
 * Declares the issued documents' consultation, whose selection check names the lower and upper
 * limits of the emission date.
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the issued documents.
class TvEscDCDoctoEmit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCDoctoEmit(QObject* parent = nullptr);
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataEmissaoDocto_MAIORIGUAL;DataEmissaoDocto_MENORIGUAL");
    }
    void DataModuleCreate() override;
};
