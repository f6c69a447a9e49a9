/*
 * Loads the PAGCAB headers and describes their fields for editing. The constructor sets the query
 * and its order; DataModuleCreate then sets captions, formats and the link from the supplier code
 * to PESSOAFINANCEIRO.
 */
#include "nDMPagCab_U.h"

TnDMPagCab::TnDMPagCab(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOPESSOAFIN,t_t.NUMERONF,t_t.SERIENF,t_t.DATALANCAMENTOPAGCAB,t_t.DATAENTRADAPAGCAB,"
        "t_t.VALORPAGCAB from PAGCAB t_t ORDER BY t_t.CodigoPessoaFin, t_t.NumeroNF, t_t.SerieNF");
    // Repeats the ORDER BY of the query above, which is also the column order of ChavePrimaria();
    // change the three together.
    DefAdic.Ordem = QStringLiteral("CodigoPessoaFin, NumeroNF, SerieNF");
    DefAdic.Pacote = QStringLiteral("suite");
}

void TnDMPagCab::DataModuleCreate()
{
    // The base class runs first, before campo() is asked for the fields.
    TnDMClientDataSet::DataModuleCreate();
    struct C { const char* campo; const char* caption; };
    const C campos[] = {
        {"CODIGOPESSOAFIN", "Fornecedor"},       {"NUMERONF", "Número Nota"},
        {"SERIENF", "Série"},                    {"DATALANCAMENTOPAGCAB", "Data Lançamento"},
        {"DATAENTRADAPAGCAB", "Data Entrada"},   {"VALORPAGCAB", "Valor"},
    };
    for (const C& c : campos) {
        TnField& f = campo(QString::fromLatin1(c.campo));
        // All six fields are mandatory, the dates and the value included.
        f.Required = true;
        f.DisplayLabel = QString::fromUtf8(c.caption);
    }
    campo(QStringLiteral("SERIENF")).UpperCase = true;
    campo(QStringLiteral("VALORPAGCAB")).DisplayFormat = QStringLiteral("#,##0.00");
    TnField& pessoa = campo(QStringLiteral("CODIGOPESSOAFIN"));
    pessoa.Definicao.LinkKeyFields = QStringLiteral("CODIGOPESSOAFIN");
    pessoa.Definicao.LinkTabela = QStringLiteral("PESSOAFINANCEIRO");
    pessoa.Definicao.LinkDescricao = QStringLiteral("NOMEPESSOAFIN");
}
