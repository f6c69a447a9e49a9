/*
 * Declares the consultation of TEMPOUSO, keyed by five columns and filtered by a range of usage
 * dates.
 */
#pragma once
#include "TnDMConsulta.h"

// Time usage as a grid (no description column).
class TvEscDCTempoUso : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCTempoUso(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCTempoUso"); }
    QString ChavePrimaria() const override
    {
        // Same columns and order as the query's ORDER BY and DefAdic.Ordem.
        return QStringLiteral("DATAUSO;CODIGOUSUARIO;CODIGOEMPRESA;CODIGOATIVIDADE;ORIGEMDADO");
    }
    QString PegarVerificaSelecao() const override { return QStringLiteral("DataUso_MAIORIGUAL;DataUso_MENORIGUAL"); }
    void DataModuleCreate() override;
};
