#pragma once
#include "TnDMClientDataSet.h"

// Activities of the office's departments: the time of TEMPOUSO is booked per activity.
class TvEscDMAtividade : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMAtividade(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMAtividade"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOATIVIDADE"); }
    void DataModuleCreate() override;
};
