#pragma once
#include "TnDMConsulta.h"

// Consultation grid of the split of cost items among departments.
class TvEscDCCustoEscritDepart : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCustoEscritDepart(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCCustoEscritDepart"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCUSTOESCRIT;CODIGODPTOESCRIT"); }
    void DataModuleCreate() override;
};
