#pragma once
#include "TnDMConsulta.h"

// Tasks listed as a plan tree: classification and description in one column.
class TvEscDCTarefa : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTarefa(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCTarefa"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTAREFA"); }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void SincroCopiarDados(TnClientDataSet& origem) override;
};
