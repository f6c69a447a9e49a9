#pragma once
#include "TnDMPowerParam.h"

// "Saldo Materiais Escritório": the stock of each office material up to a date (what the entry notes
// brought in, converted into the material's unit, minus what the requisitions took), with its minimum
// and maximum, and the materials below their minimum. The result grid is the consultation; headless it
// is the table "nClientDataSet" of `vesc run --json`.
class TvEscDPSaldoMatlEscrit : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TvEscDPSaldoMatlEscrit(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPSaldoMatlEscrit"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int abaixoMinimo() const { return m_abaixo; }

private:
    int m_abaixo = 0;
};
