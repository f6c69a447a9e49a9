#pragma once
#include "TnDMConsulta.h"

// Consultation of the document requests (the issued documents pick the request they answer in it).
class TvEscDCDoctoSolic : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCDoctoSolic(QObject* parent = nullptr);
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataSolicDocto_MAIORIGUAL;DataSolicDocto_MENORIGUAL");
    }
    void DataModuleCreate() override;
};
