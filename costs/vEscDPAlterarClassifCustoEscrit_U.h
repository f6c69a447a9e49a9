#pragma once
#include "vEscDPAlterarEstruturaPlano_U.h"

// "Alterar Estrutura dos Custos Escritório": re-formats every cost classification to a new mask that
// changes only the widths of the levels, and stores the mask. All or nothing.
class TvEscDPAlterarClassifCustoEscrit : public TvEscDPAlterarEstruturaPlano {
    Q_OBJECT
public:
    explicit TvEscDPAlterarClassifCustoEscrit(QObject* parent = nullptr);

    QString ClassName() const override { return QStringLiteral("TvEscDPAlterarClassifCustoEscrit"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
};
