#pragma once
#include "TnDMClientDataSet.h"

// Social contracts of the client companies and their amendments, one per company and date, with the
// registration at the board of trade, registry office or bar. The window opens browsing.
class TvEscDMContratoSocial : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContratoSocial(QObject* parent = nullptr);
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
};
