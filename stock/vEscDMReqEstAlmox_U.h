#pragma once
#include "TnDMClientDataSet.h"

class TvEscDMReqItemEstAlmox;

// "Requisições Almoxarifado": material taken from the office's stock by a user or a department, with its
// items as a detail grid.
class TvEscDMReqEstAlmox : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMReqEstAlmox(QObject* parent = nullptr);
    // The registration\'s select (the consultation reads the same columns).
    static const char* const kSelect;
    QString ClassName() const override { return QStringLiteral("TvEscDMReqEstAlmox"); }
    QString ChavePrimaria() const override { return QStringLiteral("NUMEROREQEST"); }
    QString PegarVerificaSelecao() const override;
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void DataModuleCreate() override;
    void AntesConfigurar(nIForm* form) override;
    void nClientDataSetBeforeDelete() override;

    // The items of the current requisition (created with the window, or on demand headless).
    TvEscDMReqItemEstAlmox& itens();
};

// Field definitions shared by the registration and its consultation.
void vEscCamposReqEstAlmox(TnDMClientDataSet& dm);
