#pragma once
#include <QVariant>

class TnDMClientDataSet;

// What the fixed and variable cost entries share about the cost item they are booked on.

// The department and value of a cost item, as stored (null when the item has none, or is missing).
struct vEscPadraoCustoItem {
    QVariant departamento;
    QVariant valor;
};
vEscPadraoCustoItem vEscLerPadraoCustoItem(TnDMClientDataSet& dm, const QVariant& custo);

// Refuses an entry booked on a heading (synthetic item): field error on CODIGOCUSTOESCRIT.
void vEscChecarCustoAnalitico(TnDMClientDataSet& dm);

// A code field that points at a record of another table through its dictionary entry of the same name.
void vEscCampoVinculado(TnDMClientDataSet& dm, const QString& campo, bool obrigatorio);
// A sequence within the rest of the key, proposed as the next free number.
void vEscCampoSequencia(TnDMClientDataSet& dm, const QString& campo);

// Whether the dataset of `dm` is inserting or editing (defaults are copied only then).
bool vEscEditando(const TnDMClientDataSet& dm);
