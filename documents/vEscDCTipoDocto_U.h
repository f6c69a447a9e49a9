#pragma once
#include "TnDMConsulta.h"

// Consultation of the document types.
class TvEscDCTipoDocto : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTipoDocto(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
