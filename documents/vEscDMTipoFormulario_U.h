#pragma once
#include "TnDMClientDataSet.h"

// Paper form types and the cost of one page of each.
class TvEscDMTipoFormulario : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTipoFormulario(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMTipoFormulario"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOTIPOFORM"); }
    void DataModuleCreate() override;
};
