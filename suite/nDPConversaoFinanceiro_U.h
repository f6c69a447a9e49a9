#pragma once
#include "TnDMPowerParam.h"

// Stand-in of the financial module's conversion process: brings the cash registers of the old table
// "Caixa" into FPRCAIXA and keeps the old payables as "ContaPagarAntigo".
class TnDPConversaoFinanceiro : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TnDPConversaoFinanceiro(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TnDPConversaoFinanceiro"); }
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;
};
