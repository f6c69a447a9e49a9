#pragma once
#include "TnDMPowerParam.h"

// "Importar Plano Específico para Custos": creates the whole cost plan from first-level groups of a
// company's specific chart of accounts, and takes the groups' classification mask as the cost mask.
class TvEscDPImportarPlanoEspec : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPImportarPlanoEspec(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPImportarPlanoEspec"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;
};
