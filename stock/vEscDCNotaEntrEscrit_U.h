/*
 * Declares the entry-note list, keyed by person, number and series together, so the same note
 * number may occur for different suppliers; the period comes from PegarVerificaSelecao().
 */
#pragma once
#include "TnDMConsulta.h"

// Consultation of the office entry notes of the selected period.
class TvEscDCNotaEntrEscrit : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCNotaEntrEscrit(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCNotaEntrEscrit"); }
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOPESSOA;NUMERONE;SERIENE"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Consulta; }
    QString PegarVerificaSelecao() const override;
    void DataModuleCreate() override;
};
