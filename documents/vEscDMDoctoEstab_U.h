#pragma once
#include "TnDMClientDataSet.h"

// The document types each branch of a client company must hold.
class TvEscDMDoctoEstab : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMDoctoEstab(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
