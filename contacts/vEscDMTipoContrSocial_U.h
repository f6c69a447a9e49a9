#pragma once
#include "TnDMClientDataSet.h"

// Contract types: contract, amendment or dissolution.
class TvEscDMTipoContrSocial : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTipoContrSocial(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
