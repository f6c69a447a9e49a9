/*
 * Free functions that the cost data modules call to share behaviour without a common base class.
 * Two of them fill in field definitions, one reads the defaults stored on a cost item, one stops
 * validation on a heading item, and one reports whether the dataset is in insert or edit state.
 * They keep no state between calls and work on the module passed in.
 */
#include "vEscCustoComum.h"
#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscDMCustoEscrit_U.h"

vEscPadraoCustoItem vEscLerPadraoCustoItem(TnDMClientDataSet& dm, const QVariant& custo)
{
    vEscPadraoCustoItem p;
    // Without a code there is no query, and the caller gets two null values, the same answer as
    // for an item not found.
    if (!custo.isValid() || custo.isNull())
        return p;
    nQuery q(dm.conexao(), QStringLiteral("select CODIGODPTOESCRIT, VALORCUSTO from CUSTOESCRIT where CODIGOCUSTOESCRIT = ") +
                               ValorParaSQL(dm.conexao(), custo, nTipoCampo::Inteiro));
    q.exec();
    if (q.next()) {
        p.departamento = q.value(0);
        p.valor = q.value(1);
    }
    return p;
}

void vEscChecarCustoAnalitico(TnDMClientDataSet& dm)
{
    const QVariant tipo = dm.EdFindValueDataSetLookup(QStringLiteral("TIPOCUSTOESCRIT"), QStringLiteral("CODIGOCUSTOESCRIT"));
    // A null type passes: only a type that the lookup supplies and that equals the synthetic one
    // raises the field error.
    if (!tipo.isNull() && tipo.toInt() == vEscCustoSintetico)
        throw EnField(QStringLiteral("CODIGOCUSTOESCRIT"), vEscSLctoSintetico);
}

bool vEscEditando(const TnDMClientDataSet& dm)
{
    const nDataSetState st = dm.cds().State();
    return st == nDataSetState::Insert || st == nDataSetState::Edit;
}

void vEscCampoVinculado(TnDMClientDataSet& dm, const QString& campo, bool obrigatorio)
{
    TnField& f = dm.campo(campo);
    f.Required = obrigatorio;
    f.Definicao.Dicionario = campo;
    f.Definicao.LinkKeyFields = campo;
}

void vEscCampoSequencia(TnDMClientDataSet& dm, const QString& campo)
{
    TnField& f = dm.campo(campo);
    f.Required = true;
    f.Definicao.Dicionario = QStringLiteral("SEQSMALLINT");
    f.Definicao.AutoIncrementar = true;
}
