#pragma once
#include "TnDMConsulta.h"

// The contacts as every module of the suite picks them (appointments, the general consultation):
// code, name, e-mail, messaging and voice addresses and company, searchable by name.
class TvEscDCContato : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TvEscDCContato(QObject* parent = nullptr);
    static const char* const kSelect;
    QString ChavePrimaria() const override { return QStringLiteral("CODIGOCONTATO"); }
    void DataModuleCreate() override;
};
