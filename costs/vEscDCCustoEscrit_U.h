#pragma once
#include "TnDMConsulta.h"

// Cost items listed as a plan: classification, marker and description in one column.
class TvEscDCCustoEscrit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCCustoEscrit(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCCustoEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCUSTOESCRIT"); }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void SincroCopiarDados(TnClientDataSet& origem) override;
};
