#pragma once
#include "TnDMClientDataSet.h"

// The activity to which the time spent in a program object (module, object code) is booked.
class TvEscDMAtividadeObjeto : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMAtividadeObjeto(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMAtividadeObjeto"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOMODULO;CODIGOOBJETO"); }
    void DataModuleCreate() override;
};
