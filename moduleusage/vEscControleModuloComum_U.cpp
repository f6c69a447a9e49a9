/*
 * Turns the rows of a finished calculation into totals per company and suite module. One function
 * finds the result table by name, and the other finds its columns by name and adds up the rows.
 */
#include "vEscControleModuloComum_U.h"

#include "SuiteSubdivisoes.h"
#include "TnDMPowerParam.h"
#include "nDecimal.h"
#include "nExceptions.h"
#include "nResultTable.h"

const nIResultTable& vEscTabelaResultado(const TnDMPowerParam& calculo)
{
    for (const auto& t : calculo.TabelasResultado())
        if (t.second && t.first.compare(QStringLiteral("nClientDataSet"), Qt::CaseInsensitive) == 0)
            return *t.second;
    throw EnError(QStringLiteral("O cálculo dos apontamentos não ofereceu a tabela de resultados"));
}

QMap<QPair<int, int>, vEscQtdadesModulo> vEscSomarPorModulo(const nIResultTable& r)
{
    auto coluna = [&r](const char* nome) {
        for (int c = 0; c < r.ColumnCount(); ++c)
            if (r.ColumnName(c).compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
                return c;
        throw EnError(QStringLiteral("Coluna %1 ausente no resultado do cálculo").arg(QLatin1String(nome)));
    };
    // Columns are resolved before the loop, so a missing one raises EnError even when the table
    // has no rows.
    const int cEmp = coluna("CodigoEmpresa"), cMod = coluna("CodigoModulo"), cDig = coluna("QtdadeDigit"),
              cImp = coluna("QtdadeImport"), cAut = coluna("QtdadeAutom");
    auto inteiro = [&r](int row, int col) { return nDecimal::fromVariant(r.Value(row, col)).toLongLong(); };
    QMap<QPair<int, int>, vEscQtdadesModulo> totais;
    for (int row = 0; row < r.RowCount(); ++row) {
        // Several subdivision codes can map to one suite module, and their rows then add up under
        // the same key.
        const int modulo = suiteModuloSubdivisao(int(inteiro(row, cMod)));
        // The first access to a key creates an entry with all counts at zero.
        auto& t = totais[{int(inteiro(row, cEmp)), modulo}];
        t.digit += inteiro(row, cDig);
        t.import += inteiro(row, cImp);
        t.autom += inteiro(row, cAut);
    }
    return totais;
}
