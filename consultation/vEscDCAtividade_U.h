#pragma once
#include "TnDMConsulta.h"

// Activities as the other modules of the suite pick them (the department only in this module).
class TvEscDCAtividade : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCAtividade(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCAtividade"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOATIVIDADE"); }
    void DataModuleCreate() override;
};
