#pragma once
#include <QString>
#include <QVariant>

// The period selection as the registrations see it: the value of one selection parameter by name
// ("DataTarefa_MAIORIGUAL"). A null or empty value puts no bound on that side.
class nSelecaoParams {
public:
    virtual ~nSelecaoParams() = default;
    virtual QVariant valorParametro(const QString& name) const = 0;
};

// The selection in force. The selection module installs itself when it is created (and removes itself
// when destroyed); tests and headless runs may install their own. Null: no selection, nothing filtered.
const nSelecaoParams* nSelecaoAtual();
void nSetSelecaoAtual(const nSelecaoParams* selecao);   // not owned

// Bounds of a selection parameter name: "DataTarefa_MAIORIGUAL" -> column "DATATAREFA", ">=".
// A plain column name ("CODIGOUSUARIO") bounds that column by equality. False for anything else.
bool nColunaSelecao(const QString& parametro, QString* coluna, QString* operador);
