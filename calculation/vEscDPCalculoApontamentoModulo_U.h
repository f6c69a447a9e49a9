#pragma once
#include "TnDMPowerParam.h"
#include "vEscDPCalculoApontamentoModuloMotor.h"

#include <memory>

// "Calcular Apontamentos Módulos": counts, per client company (optionally per establishment), user and
// kind of record, the records that the suite's accounting, tax-control, fiscal, payroll, inventory,
// assets and protocol modules hold for a period, split into typed, imported and automatic.
//
// Callers (the module-usage generation, other modules of the suite) create it by class name, set the
// parameters by alias, call Executar() and read:
//   - the result table "nClientDataSet" (TabelasResultado / Resultado()), in key order; layouts 1 and 3:
//     CodigoEmpresa, CodigoUsuario, NomeUsuario, CodigoModulo (subdivision), NomeModulo, QtdadeDigit,
//     QtdadeImport, QtdadeAutom, CodigoEstab, CodigoServicoEscrit, NomeModuloOrigem; layouts 2 and 4 the
//     same without CodigoEmpresa and CodigoEstab; any other layout leaves the table without columns;
//   - the output rModulos: suite module codes of the families that ran, ";"-separated.
// Progress goes to the sink whose handle pProgresso holds, else to the process's own sink.
class TvEscDPCalculoApontamentoModulo : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    explicit TvEscDPCalculoApontamentoModulo(QObject* parent = nullptr);
    ~TvEscDPCalculoApontamentoModulo() override;

    QString ClassName() const override { return QStringLiteral("TvEscDPCalculoApontamentoModulo"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DataModuleDestroy() override;
    void ValidarDado() override;
    void Executar() override;

    // The counting engine of the current run (valid after ValidarDado): the totalisers, the merge and
    // the query builders.
    vEscDPCalculoApontamentoModuloMotor& Motor();

private:
    void montarResultado();
    std::unique_ptr<vEscDPCalculoApontamentoModuloMotor> m_motor;
    nIProgress* m_report = nullptr;
};
