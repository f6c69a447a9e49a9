/*
 * Fills a fresh schema with the demo office and checks the agenda rows through SQL counts. The
 * test registers the classes, creates the schema and runs the generator, in that order, then looks
 * at each user's rows, the stored rules, the share of concluded appointments and the group
 * meetings.
 */
#include "AgendaFixture.h"
#include "DbTest.h"
#include "SuiteClasses.h"
#include "nSQL.h"
#include "vEscRecorrencia_U.h"

namespace {
class DemoAgenda : public DbTest {
protected:
    // The condition goes into the SQL as it stands. Without a result row it gives -1, which cannot
    // pass for a count of zero.
    int contar(const QString& cond)
    {
        nQuery q = con().query("select count(*) from AGENDAUSUARIO where " + cond);
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
};
} // namespace

TEST_P(DemoAgenda, AgendaDeCadaUsuarioSeriesEGrupos)
{
    suiteRegisterClasses();
    createSchema();
    gerarEscritorioDemoComAgenda(con(), 2025, 6);

    QStringList codigos;
    {
        nQuery usuarios = con().query("select CODIGOUSUARIO from USUARIO where CODIGOUSUARIO > 0");
        usuarios.exec();
        while (usuarios.next())
            codigos << usuarios.value(0).toString();
    }
    const int n = int(codigos.size());
    for (const QString& u : codigos) {
        EXPECT_GT(contar("CODIGOUSUARIODEST = " + u + " and TIPOTAREFA = 0"), 50) << u.toStdString();
        EXPECT_EQ(contar("CODIGOUSUARIODEST = " + u + " and TIPOTAREFA = 1"), 2) << u.toStdString();
    }
    ASSERT_GT(n, 1);
    // Every stored rule can be expanded; the past is mostly concluded, the future open.
    nQuery regras = con().query("select distinct INFORECORRENCIATAREFA from AGENDAUSUARIO where INFORECORRENCIATAREFA is not null");
    regras.exec();
    while (regras.next())
        EXPECT_EQ(TvEscRecorrencia::Validar(regras.value(0).toString()), QString());
    EXPECT_EQ(contar("DATAHORAINICIO > '2025-07-01' and CONCLUIDA = '1'"), 0);
    // The product comes first in whole numbers: with 101 past rows, more than 101 * 7 / 10 = 70
    // must be concluded.
    EXPECT_GT(contar("DATAHORAINICIO < '2025-06-01' and CONCLUIDA = '1'"), contar("DATAHORAINICIO < '2025-06-01'") * 7 / 10);
    // Group meetings: one row per user, every row of a group equal.
    nQuery grupos = con().query("select MULTIPLA, count(*), count(distinct TITULOTAREFA), count(distinct DATAHORAINICIO) "
                                "from AGENDAUSUARIO where MULTIPLA is not null group by MULTIPLA");
    grupos.exec();
    int g = 0;
    while (grupos.next()) {
        ++g;
        EXPECT_EQ(grupos.value(1).toInt(), n);
        EXPECT_EQ(grupos.value(2).toInt(), 1);
        EXPECT_EQ(grupos.value(3).toInt(), 1);
    }
    // The loop above checks nothing when there are no groups, so their number is checked too.
    EXPECT_GE(g, 12);
}

VESC_DB_TEST_SUITE(DemoAgenda);
