#pragma once
#include "TnDMClientDataSet.h"

// What the stock registrations share: their menu entries and the unit conversion look-up.

// A menu entry of the stock registrations (category under "01 Cadastros" or "02 Movimentos").
nMenuDef vEscMenuEstoque(const char* categoria, const char* caption, int index, bool criarMenu = true,
                         bool controlaDireito = true, const char* atalho = "", int imagem = 0);

// VALORCONVERSAO of the conversion from `origem` to `destino` (one unit of origin is this many units of
// destination); null when the pair has no conversion.
QVariant vEscValorConversao(nDMConexao& con, const QVariant& origem, const QVariant& destino);

// Sigla of a unit for messages ("CX"), or its code when the unit is not registered.
QString vEscSiglaUnidade(nDMConexao& con, const QVariant& codigo);

// The numeric field settings of the stock quantities: precision 18, scale 9, "#0.000000000".
void vEscCampoQuantidade(TnField& f, const QString& caption = {}, const QString& hint = {});
