#pragma once
#include "TnDMConsulta.h"

// Consultation of the document types per branch, with the type's description (the requests and issued
// documents pick their type in it).
class TvEscDCDoctoEstab : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCDoctoEstab(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
