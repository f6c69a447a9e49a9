#pragma once
#include "TnDMClientDataSet.h"

// Analytic tasks the office performs for each branch, with a responsible user, a day of its own and a
// time forecast.
class TvEscDMTarefaEstab : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTarefaEstab(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDMTarefaEstab"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOEMPRESA;CODIGOESTAB;CODIGOTAREFA"); }
    void DataModuleCreate() override;
    void ValidarDado() override;

    // Field definitions shared with the consultation.
    static void definirCampos(TnDMClientDataSet& dm);
    static const char* const kSelect;
};
