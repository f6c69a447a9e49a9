#pragma once
#include "TnDMClientDataSet.h"

// The partners a social contract admits, changes or removes, with their quotas. The contract is picked
// among the company's own contracts.
class TvEscDMContrSocialSocio : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMContrSocialSocio(QObject* parent = nullptr);
    void DataModuleCreate() override;
    QString FiltroConsultaLink(const TnField& field) const override;
};
