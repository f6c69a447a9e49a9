#pragma once
#include "vEscDPAlterarEstruturaPlano_U.h"

// "Alterar Estrutura das Tarefas": re-formats every task classification to a new mask that changes
// only the widths of the levels, and stores the mask. All or nothing.
class TvEscDPAlterarClassifTarefa : public TvEscDPAlterarEstruturaPlano {
    Q_OBJECT
public:
    explicit TvEscDPAlterarClassifTarefa(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDPAlterarClassifTarefa"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
};
