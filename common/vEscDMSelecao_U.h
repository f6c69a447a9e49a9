#pragma once
#include "TnDMSelecao.h"

#include <memory>

// The module's period selection: twenty date parameters (ten FIELD_MAIORIGUAL / FIELD_MENORIGUAL
// pairs); the dialog asks for the task pair only and confirmation copies that one period into every
// pair, publishes it as report variables and refreshes the main window.
class TvEscDMSelecao : public TnDMSelecao {
    Q_OBJECT
public:
    explicit TvEscDMSelecao(QObject* parent = nullptr) : TnDMSelecao(parent) {}
    QString ClassName() const override { return QStringLiteral("TvEscDMSelecao"); }

    void DataModuleCreate() override;
    int QuantidadeDeParametrosMostrar() const override { return 2; }
    bool ShowSelecionar(const QStringList& nomes) override;
    void FormCloseQuery(TnSelecaoForm& form, bool& canClose) override;
    bool Atualizar(TnSelecaoForm& form, const QString& nomes) override;
    void DepoisConfirmacao(TnSelecaoForm& form) override;

    // The twenty parameter names in their order (start, end, start, end, ...).
    static QStringList NomesParametros();

private:
    // Working copy of the whole set while the dialog runs.
    std::unique_ptr<TnpqPowerParam> FParams;
};
