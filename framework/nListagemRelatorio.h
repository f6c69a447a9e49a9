#pragma once
#include "nReportDef.h"

class TnDMClientDataSet;

// The report of a registration that ships no definition file: a listing of the registration's visible
// fields over the rows it shows now (its filter, order and period selection), titled with its caption
// and the filter. Memo and rich-text fields are printed in full under their row. Object names:
// "título", "filtro", "cabeçalho_<FIELD>", "campo_<FIELD>", "rótulo_<FIELD>" (memos), "total",
// "página", "emissão".
nReportDef nGerarListagem(const QString& nome, TnDMClientDataSet& dm);

// The definition of a report name: its file when one exists; else the listing of the registration that
// offers it (`dm` when it offers that name, else a registered class whose reports include it, opened over
// `con` or the application's connection). EnError "Relatório ... não encontrado" when neither exists.
nReportDef nDefinicaoRelatorio(const QString& nome, TnDMClientDataSet* dm, class nDMConexao* con = nullptr);
