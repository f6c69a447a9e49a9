#pragma once
#include "TnDMPowerParam.h"

// "Atualizar Usuário Reponsável das Tarefas": moves the responsible user of task links from one user
// to another (or to none, or gives one to the links without).
class TvEscDPAtualizarUsuarioResp : public TnDMPowerParam {
    Q_OBJECT
public:
    explicit TvEscDPAtualizarUsuarioResp(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDPAtualizarUsuarioResp"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    int atualizados() const { return m_atualizados; }

private:
    int m_atualizados = 0;
};
