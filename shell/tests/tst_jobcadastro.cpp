#include "DbTest.h"
#include "nConversao.h"
#include "nInserirOuAtualizarJobCadastroPadrao_U.h"
#include "nSQL.h"
#include "vEscJobCadastro_U.h"

class JobCadastroTest : public DbTest {};

// The unit installs itself as the after-conversion step; running it inserts the standard jobs, repairs
// changed ones and leaves the office's own jobs alone.
TEST_P(JobCadastroTest, AfterConversionInsertsOrUpdatesTheStandardJobs)
{
    createSchema();
    ASSERT_TRUE(FDepoisConverter);
    con().exec(QStringLiteral("insert into JOBCADASTRO (CODIGOJOB, DESCRJOB, NOMECLASSE) values (2, 'velho', 'TVelho')"));
    con().exec(QStringLiteral("insert into JOBCADASTRO (CODIGOJOB, DESCRJOB, NOMECLASSE) values (90, 'Do escritório', 'TProprio')"));
    nExecutarDepoisConverter(con());
    const auto& jobs = TnInserirOuAtualizarJobCadastroPadrao::JobsPadrao();
    for (const auto& j : jobs) {
        const QVariantList row = PegarValorCampo(con(), "JOBCADASTRO", "DESCRJOB;NOMECLASSE",
                                                 QStringLiteral("CODIGOJOB = %1").arg(j.codigo)).toList();
        ASSERT_EQ(row.size(), 2) << j.codigo;
        EXPECT_EQ(row[0].toString(), j.descricao);
        EXPECT_EQ(row[1].toString(), j.classe);
    }
    EXPECT_EQ(PegarValorCampo(con(), "JOBCADASTRO", "DESCRJOB", "CODIGOJOB = 90").toString(), QStringLiteral("Do escritório"));
    // Nothing left to change the second time.
    EXPECT_EQ(TnInserirOuAtualizarJobCadastroPadrao::Executar(con()), 0);
}

VESC_DB_TEST_SUITE(JobCadastroTest);
