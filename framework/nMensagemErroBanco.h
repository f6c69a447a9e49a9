#pragma once
#include "nExceptions.h"

#include <QString>

// The sentence a user reads for a failed statement: what was being done, on which table (and field,
// when the engine names one) and why, by the failure's kind. Never the SQL or the engine's own text:
// those stay in the exception (sql(), textoBanco()) and go to the log of database errors.
//   "Não foi possível gravar um registro em DEPARTAMENTOESCRIT: o registro já existe (chave repetida)."
QString nMensagemErroBanco(nErroBanco tipo, const QString& sql, const QString& textoBanco);

// The details of a database failure for --verbose and the log: kind, engine code and text, SQL.
QString nDetalheErroBanco(const EnDatabaseError& e);

// The log of database failures: every classified failure of a statement is appended (date and time,
// the readable message, the details). Empty path: no log (the default; the program sets one).
void nSetArquivoLogErrosBanco(const QString& caminho);
QString nArquivoLogErrosBanco();
void nRegistrarErroBanco(const EnDatabaseError& e);
