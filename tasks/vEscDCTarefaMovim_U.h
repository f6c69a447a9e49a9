#pragma once
#include "TnDMConsulta.h"

// Task movements as a grid, by date or by task; not restricted by the period selection.
class TvEscDCTarefaMovim : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTarefaMovim(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDCTarefaMovim"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOTAREFA;DATATAREFA"); }
    void DataModuleCreate() override;
};
