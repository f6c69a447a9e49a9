#pragma once
#include <QString>

class nDMConexao;

// Brings the planner's statistics of `tabela` (every table when empty) up to date after a bulk load, so
// that the engine chooses between an index and a scan by the rows there are now. SQLite samples at most
// 1,000 rows per index (milliseconds on millions of rows); PostgreSQL samples as its settings say.
void AtualizarEstatisticas(nDMConexao& con, const QString& tabela = {});
