#pragma once
#include "TnDMConsulta.h"

// Tasks per branch as a grid, by task or by branch.
class TvEscDCTarefaEstab : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTarefaEstab(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCTarefaEstab"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOTAREFA"); }
    void DataModuleCreate() override;
};
