/*
 * Seeds the one row of system options, doing nothing when the table already holds a row.
 */
#include "SuiteOpcoes.h"
#include "nDMConexao.h"

bool suiteGarantirOpcaoSistema(nDMConexao& con)
{
    {
        nQuery q(con, QStringLiteral("select count(*) N from OPCAOSISTEMA"));
        q.exec();
        if (q.next() && q.asInt(QStringLiteral("N")) > 0)
            return false;
    }
    // The code is the fixed key 1, so if two callers both saw an empty table, the second insert
    // would break the key instead of adding another row.
    nQuery ins(con, QStringLiteral("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFTAREFA, MASCCLASSIFCUSTOESCRIT, "
                                   "HORADIARIA, TEMPOOCIOSIDADE) values (1, :pMascTarefa, :pMascCusto, :pHoraDiaria, :pOciosidade)"));
    ins.bind(QStringLiteral("pMascTarefa"), QString::fromLatin1(kSuiteMascaraTarefaPadrao))
        .bind(QStringLiteral("pMascCusto"), QString::fromLatin1(kSuiteMascaraCustoPadrao))
        .bind(QStringLiteral("pHoraDiaria"), kSuiteHoraDiariaPadrao)
        .bind(QStringLiteral("pOciosidade"), kSuiteTempoOciosidadePadrao)
        .exec();
    return true;
}
