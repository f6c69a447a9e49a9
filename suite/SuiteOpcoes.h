#pragma once

class nDMConexao;

// Defaults of the suite's system options (OPCAOSISTEMA, one row) for a new office.
constexpr const char* kSuiteMascaraTarefaPadrao = "9.99.999";
constexpr const char* kSuiteMascaraCustoPadrao = "9.99.999";
constexpr int kSuiteHoraDiariaPadrao = 480;        // minutes
constexpr int kSuiteTempoOciosidadePadrao = 10;    // minutes

// Inserts the options row with the defaults when the table has none; an existing row is left as it is.
// Returns whether a row was inserted.
bool suiteGarantirOpcaoSistema(nDMConexao& con);
