#pragma once
#include "TnDMPowerParam.h"

// "Duplicar Custos Fixos": copies the fixed costs of one month, with their sequences and departments,
// into another month, replacing what the destination held.
class TvEscDPGerarCustosFixos : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPGerarCustosFixos(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPGerarCustosFixos"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void npqPowerParamParamChange(TnpqParamItem& item) override;
    void ValidarDado() override;
    void Executar() override;
};
