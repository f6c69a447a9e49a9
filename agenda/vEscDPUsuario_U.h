#pragma once
#include "TnDMPowerParam.h"

// Whose agenda the agenda window shows and whether all of it or only what the logged-in user sent
// there: the choice goes to the global values that the agenda registration reads, and every open
// agenda reloads.
class TvEscDPUsuario : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPUsuario(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPUsuario"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void Executar() override;
};
