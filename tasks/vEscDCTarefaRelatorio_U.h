#pragma once
#include "TnDMConsulta.h"

// Tasks listed in classification order, for reports and lookups.
class TvEscDCTarefaRelatorio : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTarefaRelatorio(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCTarefaRelatorio"); }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
};
