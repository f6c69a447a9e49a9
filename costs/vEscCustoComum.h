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

// Whether the dataset of `dm` is inserting or editing (defaults are copied only then).
bool vEscEditando(const TnDMClientDataSet& dm);
