#pragma once
#include "TnDMClientDataSet.h"

// Requests of documents per branch. The window's "HomePage" button opens the web page where the
// record's document type is requested.
class TvEscDMDoctoSolic : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMDoctoSolic(QObject* parent = nullptr);
    QString PegarVerificaSelecao() const override
    {
        return QStringLiteral("DataSolicDocto_MAIORIGUAL;DataSolicDocto_MENORIGUAL");
    }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;

    // What "HomePage" does: the type's web page opened with the system's browser; without a type the
    // user is told to choose one. Returns the address opened (empty: none).
    QString AbrirPaginaInternet();
};
