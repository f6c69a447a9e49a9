/*
 * Inserts the links between branches and document types and provides the two small readers that
 * load those lists from a query. The readers return complete vectors, which the linking routine
 * walks branch by branch, type by type, while it advances the progress.
 */
#include "vEscVinculoDoctoEstab.h"
#include "TnDMPowerParam.h"
#include "nSQL.h"
#include "vEscDocumentosComum.h"
#include "vEscTarefaComum.h"

int vEscVincularDoctoEstab(TnDMPowerParam& dm, const std::vector<std::pair<int, int>>& estabs,
                           const std::vector<int>& tipos, const QString& caption)
{
    int gerados = 0;
    nQuery ins(dm.conexao(), QString::fromLatin1(vEscInsertDoctoEstab));
    nProgresso prog = dm.CriarProgresso();
    prog.ConfigurarProgressoTotal(int(estabs.size()), caption);
    for (const auto& [empresa, estab] : estabs) {
        // The partial bar restarts for each branch: 3 branches and 4 types give 3 total steps of 4
        // partial steps each.
        prog.ConfigurarProgressoParcial(int(tipos.size()), QString());
        for (int tipo : tipos) {
            ins.bind("pCodigoEmpresa", empresa).bind("pCodigoEstab", estab).bind("pCodigoDocto", tipo);
            // Only successful inserts count, so a repeated run with nothing new to link returns 0.
            if (vEscTentar(ins))
                ++gerados;
            prog.IncProgressoParcial();
        }
        prog.IncProgressoTotal();
    }
    return gerados;
}

std::vector<std::pair<int, int>> vEscLerEstabs(TnDMPowerParam& dm, const QString& sql)
{
    std::vector<std::pair<int, int>> out;
    nQuery q(dm.conexao(), sql);
    q.exec();
    while (q.next())
        out.emplace_back(q.asInt("CODIGOEMPRESA"), q.asInt("CODIGOESTAB"));
    return out;
}

std::vector<int> vEscLerCodigos(TnDMPowerParam& dm, const QString& sql)
{
    std::vector<int> out;
    nQuery q(dm.conexao(), sql);
    q.exec();
    // Taken by position, so the code must be the first column of the query.
    while (q.next())
        out.push_back(q.value(0).toInt());
    return out;
}
