/*
 * Hooks the month copy into the parameter-form framework: the overrides add the menu action, the
 * parameters and the message list, react to parameter changes, and do the copying in Executar.
 */
#pragma once
#include "TnDMPowerParam.h"

// "Duplicar Apontamentos Módulos": copies one month's module-usage records into another month.
class TvEscDPDuplicarApontamentosModulos : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPDuplicarApontamentosModulos(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPDuplicarApontamentosModulos"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void Executar() override;
};
