#pragma once
#include "TnDMPowerParam.h"

// "Importar Apontamentos Módulos": reads module-usage records from a fixed-width text file. Each
// competence and module met in the file replaces, after confirmation, the records stored for it.
// Imported records carry no automatic count: QTDADEAUTOM is 0.
class TvEscDPImportarControleModulo : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPImportarControleModulo(QObject* parent = nullptr);
    QString ClassName() const override { return QStringLiteral("TvEscDPImportarControleModulo"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;
};
