#pragma once
#include "TnDMClientDataSet.h"

// Print log: pages and printings per day, company, user, report and form type.
class TvEscDMImpressaoRelat : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMImpressaoRelat(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDMImpressaoRelat"); }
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

// Field definitions shared by the registration and its consultation.
void vEscConfigurarCamposImpressaoRelat(TnDMClientDataSet& dm);
// The form type column as the data dictionary describes it, whatever was set on it before.
void vEscTipoFormDoDicionario(TnDMClientDataSet& dm);
