#pragma once
#include "TnDMClientDataSet.h"

// Contract templates: a text kept as rich text for new contracts. The window opens browsing.
class TvEscDMModeloContrato : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMModeloContrato(QObject* parent = nullptr);
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
};
