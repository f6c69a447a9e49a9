#pragma once
#include <QMap>
#include <QPair>

class nIResultTable;
class TnDMPowerParam;

// Typed, imported and automatic counts of one company and suite module.
struct vEscQtdadesModulo {
    long long digit = 0;
    long long import = 0;
    long long autom = 0;
};

// The calculation's result table ("nClientDataSet"); EnError when the calculation offers none.
const nIResultTable& vEscTabelaResultado(const TnDMPowerParam& calculo);
// Folds result lines (subdivision codes) into totals per (company, suite module), in key order.
QMap<QPair<int, int>, vEscQtdadesModulo> vEscSomarPorModulo(const nIResultTable& resultado);
