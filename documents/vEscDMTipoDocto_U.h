#pragma once
#include "TnDMClientDataSet.h"

// Document types: how many days a document takes to obtain and how long it stays valid.
class TvEscDMTipoDocto : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMTipoDocto(QObject* parent = nullptr);
    void DataModuleCreate() override;
};
