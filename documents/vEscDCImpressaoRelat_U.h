/*
 * Identifies a print log row by five columns together: date, company, user, report name and form
 * type. For the selection check it names a lower and an upper bound on the print date.
 */
#pragma once
#include "TnDMConsulta.h"

// The print log as a grid.
class TvEscDCImpressaoRelat : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCImpressaoRelat(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDCImpressaoRelat"); }
    QString ChavePrimaria() const override
    {
        return QStringLiteral("DATAIMPRESSAO;CODIGOEMPRESA;CODIGOUSUARIO;NOMERELAT;CODIGOTIPOFORM");
    }
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataImpressao_MAIORIGUAL;DataImpressao_MENORIGUAL");
    }
    void DataModuleCreate() override;
    void nClientDataSetBeforeOpen() override;
};
