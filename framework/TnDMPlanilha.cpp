/*
 * Answers formula functions about the company and the page of a sheet. A company datum is read by
 * checking the column against the schema, settling the company code and querying EMPRESA for that
 * single value.
 */
#include "TnDMPlanilha.h"

#include "nAplicacao.h"
#include "nExceptions.h"
#include "nFormula.h"
#include "nSQL.h"
#include "nSchema.h"

int TnDMPlanilha::empresaAtual() const
{
    if (CodigoEmpresa > 0)
        return CodigoEmpresa;
    return nAplicacao::instance().global(QStringLiteral("gCodigoEmpresa")).toInt();
}

QVariant TnDMPlanilha::EmpresaFuncao(const QVariantList& args)
{
    // A missing or blank name means NOMEEMPRESA; others are trimmed and upper-cased, so " cidade "
    // is looked up as "CIDADE".
    const QString coluna = args.value(0).isValid() && !nFormulaTexto(args.value(0)).trimmed().isEmpty()
                               ? nFormulaTexto(args.value(0)).trimmed().toUpper()
                               : QStringLiteral("NOMEEMPRESA");
    // Only a column the companies' table declares is put into the query.
    const nTable* empresa = nSchema::instance().table(QStringLiteral("EMPRESA"));
    if (!empresa || !empresa->column(coluna))
        throw EnError(QStringLiteral("A empresa não tem o dado \"%1\"").arg(coluna));
    // The fallback depends on the argument being absent, not zero: an explicit 0 is refused below.
    const int codigo = args.value(1).isValid() ? nFormulaNumero(args.value(1)).toLongLong() : empresaAtual();
    if (codigo <= 0)
        throw EnError(QStringLiteral("Nenhuma empresa selecionada"));
    nDMConexao& con = conexao();
    return PegarValorCampo(con, QStringLiteral("EMPRESA"), coluna,
                           QStringLiteral("CODIGOEMPRESA = ") + ValorParaSQL(con, codigo, nTipoCampo::Inteiro));
}

QVariant TnDMPlanilha::PaginaFuncao()
{
    return QVariant::fromValue(nDecimal(Pagina));
}
