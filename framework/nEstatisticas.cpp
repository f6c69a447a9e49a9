/*
 * Runs the engine's analyze on one table or on all, checking the name first because it is joined
 * into the SQL text.
 */
#include "nEstatisticas.h"
#include "nDMConexao.h"
#include "nSQL.h"

void AtualizarEstatisticas(nDMConexao& con, const QString& tabela)
{
    if (!tabela.isEmpty())
        CheckIdentifier(tabela);
    // The limit has to be set before analyze runs on the same connection to have an effect.
    if (con.PegarTipoCon() == TipoCon::SQLite)
        con.exec(QStringLiteral("pragma analysis_limit = 1000"));
    con.exec(tabela.isEmpty() ? QStringLiteral("analyze") : QStringLiteral("analyze ") + tabela);
}
