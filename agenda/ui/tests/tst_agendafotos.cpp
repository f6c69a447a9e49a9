// The agenda window over the demo office's agenda on each engine: the day, week and month views of the
// busiest user of the demo month show its appointments, series and group meetings, and each view is pictured
// (VESC_SCREENSHOTS_DIR=docs/screenshots refreshes the pictures the README shows).
#include "AgendaFixture.h"
#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "nJanelas.h"
#include "nSQL.h"
#include "UiTestSupport.h"
#include "vEscFMAgendaUsuario_U.h"
#include "vEscJanelasAgenda.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class AgendaDemoFotos : public DbTest {
protected:
    void SetUp() override
    {
        register_agenda(QStringLiteral("vEscCal"), true);
        suiteRegisterClasses();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        gerarEscritorioDemoComAgenda(con(), 2025, 6);
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        qputenv("VESC_CONFIG_DIR", m_dir.path().toUtf8());
        nInstalarJanelas();
        register_agenda_ui(QStringLiteral("vEscCalUi"), true);
    }
    void TearDown() override
    {
        if (!IsSkipped())
            register_agenda_ui(QStringLiteral("vEscCalUi"), false);
        qunsetenv("VESC_CONFIG_DIR");
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    void fotografar(QWidget& w, const QString& nome) { nFotografarJanela(w, nome, !isPg()); }
    QTemporaryDir m_dir;
};

TEST_P(AgendaDemoFotos, DiaSemanaEMesDaAgendaDemo)
{
    // The user with most appointments in the demo month, and the day of that month with most of them.
    nQuery q(con(), "select CODIGOUSUARIODEST, DATAHORAINICIO from AGENDAUSUARIO where DATAHORAINICIO >= :de and "
                    "DATAHORAINICIO < :ate and TIPOTAREFA = 0 order by CODIGOUSUARIODEST, DATAHORAINICIO");
    q.bind("de", QDateTime(QDate(2025, 6, 1), QTime(0, 0))).bind("ate", QDateTime(QDate(2025, 7, 1), QTime(0, 0))).exec();
    QHash<int, QHash<QDate, int>> porDia;
    while (q.next())
        ++porDia[q.value(0).toInt()][nToDateTime(q.value(1)).date()];
    q.finish();
    int usuario = -1, maior = -1;
    for (auto it = porDia.cbegin(); it != porDia.cend(); ++it) {
        int total = 0;
        for (int n : it.value())
            total += n;
        if (total > maior || (total == maior && it.key() < usuario))
            usuario = it.key(), maior = total;
    }
    ASSERT_GT(usuario, 0);
    QDate dia;
    int noDia = -1;
    for (auto it = porDia[usuario].cbegin(); it != porDia[usuario].cend(); ++it)
        if (it.value() > noDia || (it.value() == noDia && it.key() < dia))
            dia = it.key(), noDia = it.value();

    con().setCodigoUsuario(usuario);
    auto w = nAbrirJanelaTeste<TvEscFMAgendaUsuario>(QStringLiteral("TvEscDMAgendaUsuario"));
    ASSERT_TRUE(w);
    w->resize(1200, 780);
    w->TipoCalendarioClick(0);
    w->IrPara(dia);
    QApplication::processEvents();
    // The day shows at least its plain appointments; the week and the month add the series' occurrences
    // (a weekly team meeting, a monthly payroll closing) and the group meetings.
    EXPECT_GE(int(w->visao()->compromissos().size()), noDia);
    fotografar(*w, "agenda_dia");
    w->TipoCalendarioClick(1);
    QApplication::processEvents();
    auto ocorrencias = [&] {
        int n = 0;
        for (const vEscCompromisso& a : w->visao()->compromissos())
            n += a.armazenado ? 0 : 1;
        return n;
    };
    EXPECT_GT(int(w->visao()->compromissos().size()), noDia);
    EXPECT_GT(ocorrencias(), 0);
    fotografar(*w, "agenda_semana");
    w->TipoCalendarioClick(2);
    QApplication::processEvents();
    EXPECT_GT(int(w->visao()->compromissos().size()), maior / 2);
    EXPECT_GT(ocorrencias(), 4);
    fotografar(*w, "agenda_mes");
    w->close();
}

VESC_DB_TEST_SUITE(AgendaDemoFotos);

} // namespace
