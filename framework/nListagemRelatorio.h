#pragma once
#include "nReportDef.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

class TnClientDataSet;
class TnDMClientDataSet;
class TnField;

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

// One table of a listing of what a window shows (nGerarListagemDados): its title, its rows as the dataset
// shows them now (order and filter), values as displayed, and under each row the rows of a detail
// dataset whose `chaveDetalhe` fields equal the row's `chaveMestre` fields (every row of it, whatever it
// shows now).
struct nListagemTabela {
    QString titulo;                        // empty: none
    TnClientDataSet* ds = nullptr;
    QStringList campos;                    // columns; empty: the visible fields (memos under the row)
    TnClientDataSet* detalhe = nullptr;
    QStringList camposDetalhe;             // empty: the detail's visible fields
    QStringList chaveMestre, chaveDetalhe;
    // The caption of a detail column over the detail of the row `linha` (a caption that depends on the
    // row); not set or empty: the field's caption.
    std::function<QString(TnClientDataSet& linha, const TnField& campo)> rotuloDetalhe;
    // The detail's columns under the row's columns of the same place (as many of each), the first one
    // indented.
    bool alinharDetalhe = false;
};

struct nListagemDados {
    QString nome;                          // the report's name ("vEscRR...")
    QString titulo;
    QString subtitulo;                     // under the title (company, period); empty: none
    QVariant empresa;                      // the company printed for (pages per company); null: none
    QList<nListagemTabela> tabelas;        // one after the other; an empty one shows "Nenhum registro."
};

// The report of the rows a window shows (a consultation's grids), table after table. Object names:
// "título", "filtro", "título_<t>", "cabeçalho_<FIELD>_<t>", "campo_<FIELD>_<t>", "vazio_<t>" and, for
// the detail, "cabeçalho_<FIELD>_<t>d", "campo_<FIELD>_<t>d" (t: the table's index from 0), "página",
// "emissão".
nReportDef nGerarListagemDados(const nListagemDados& dados);
