/*
 * Brings the standard rows of JOBCADASTRO in line with a fixed list, matched by CODIGOJOB.
 * Executar looks up each job and inserts it, updates it or leaves it as it is, and commits once at
 * the end. On an empty table it returns 4, and a second run straight after returns 0.
 */
#include "nInserirOuAtualizarJobCadastroPadrao_U.h"
#include "nDMConexao.h"

const std::vector<nJobCadastroPadrao>& TnInserirOuAtualizarJobCadastroPadrao::JobsPadrao()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<nJobCadastroPadrao> jobs{
        {1, QStringLiteral("Gerar Movimento de Tarefas"), QStringLiteral("TvEscDPGerarTarefaMovim")},
        {2, QStringLiteral("Gerar Apontamentos Módulos"), QStringLiteral("TvEscDPGerarApontamentosModulos")},
        {3, QStringLiteral("Apurar Custos por Tempo"), QStringLiteral("TvEscDPApurarCusto")},
        {4, QStringLiteral("Apurar Custos por Apontamentos Módulos"), QStringLiteral("TvEscDPApurarCustoModulo")},
    };
    return jobs;
}

int TnInserirOuAtualizarJobCadastroPadrao::Executar(nDMConexao& con)
{
    int changed = 0;
    nTransaction tx(con);
    nQuery sel(con, QStringLiteral("select DESCRJOB, NOMECLASSE from JOBCADASTRO where CODIGOJOB = :pCodigo"));
    nQuery ins(con, QStringLiteral("insert into JOBCADASTRO (CODIGOJOB, DESCRJOB, NOMECLASSE) values (:pCodigo, :pDescr, :pClasse)"));
    nQuery upd(con, QStringLiteral("update JOBCADASTRO set DESCRJOB = :pDescr, NOMECLASSE = :pClasse where CODIGOJOB = :pCodigo"));
    for (const auto& j : JobsPadrao()) {
        sel.bind(QStringLiteral("pCodigo"), j.codigo).exec();
        const bool exists = sel.next();
        const bool same = exists && sel.asString(QStringLiteral("DESCRJOB")) == j.descricao
                          && sel.asString(QStringLiteral("NOMECLASSE")) == j.classe;
        // The three statements are prepared once and reused, so the lookup is closed before the
        // write and before the next job binds it again.
        sel.finish();
        if (same)
            continue;
        nQuery& q = exists ? upd : ins;
        q.bind(QStringLiteral("pCodigo"), j.codigo).bind(QStringLiteral("pDescr"), j.descricao)
            .bind(QStringLiteral("pClasse"), j.classe).exec();
        q.finish();
        ++changed;
    }
    tx.commit();
    return changed;
}
