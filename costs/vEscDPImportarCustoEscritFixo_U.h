#pragma once
#include "TnDMPowerParam.h"

// "Importar Custos Fixos - Contabilidade": creates a month's fixed costs from the accounting postings
// of the office's companies on the accounts that feed cost items (debits positive, credits negative),
// one per cost-centre split, with the department of the cost centre when there is one.
class TvEscDPImportarCustoEscritFixo : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPImportarCustoEscritFixo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPImportarCustoEscritFixo"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ValidarDado() override;
    void Executar() override;
};
