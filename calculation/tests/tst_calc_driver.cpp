// The calculation's driver: configuration, families run, date rule, restrictions, merging, layouts, progress.
#include "CalcFixture.h"
#include "nExceptions.h"

// Runs the counting engine on small seeded tables and checks what it refuses, which modules it
// runs, how it groups counts and how it reports progress. Data takes one path: registros writes
// the rows, configuracao writes the selection, the engine validates the parameters and counts, and
// the result is compared as short text lines. Tests that need the exception, or the state left
// after one, build their own engine and call Validar before Apurar. Table-driven tests pass their
// cases to VESC_RODAR_CASOS and vary inventory rows built by inv.
class CalcDriver : public CalcTest {};

namespace {
// With no extra columns the row gives one typed count under 80 for company 1, establishment 1,
// user 1. The extra text changes single columns, so inv("CODIGOEMPRESA=2") moves that count to
// company 2 and leaves the rest as it was.
QString inv(const QString& extra = {})
{
    return QStringLiteral("LCTOINV ") + extra;
}
} // namespace

// Validar itself must refuse each value, and the exception must carry the alias of the parameter
// at fault. A code that does not exist, an empty code and a code that is not a number all end in
// the same message.
TEST_P(CalcDriver, UnknownConfigurationAndBadParameters)
{
    configuracao("SUB=80");
    struct Caso {
        const char* params;
        const char* alias;
        const char* mensagem;
    };
    // The final date 2024-12-31 fails because the period used when no dates are passed starts on
    // 2025-01-01. In the lists, 1;x holds an item that is not a number and 5..2 is a range running
    // backwards. A null mensagem means that only the alias is checked.
    const Caso casos[] = {
        {"pCodigoCfgApont=2", "pCodigoCfgApont", "Configuração dos apontamentos não encontrada."},
        {"pCodigoCfgApont=", "pCodigoCfgApont", "Configuração dos apontamentos não encontrada."},
        {"pCodigoCfgApont=abc", "pCodigoCfgApont", "Configuração dos apontamentos não encontrada."},
        {"pDataIni=", "pDataIni", "Informe a data inicial."},
        {"pDataFim=2024-12-31", "pDataFim", "A data final não pode ser anterior à data inicial."},
        {"pInclusionEmpresa=1;x", "pInclusionEmpresa", nullptr},
        {"pInclusionEstab=5..2", "pInclusionEstab", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.params);
        vEscDPCalculoApontamentoModuloMotor m(con());
        try {
            m.Validar(parametros(QString::fromUtf8(c.params)));
            ADD_FAILURE() << "accepted";
        } catch (const EnParam& e) {
            EXPECT_EQ(e.alias(), QString::fromLatin1(c.alias));
            if (c.mensagem) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.mensagem));
            }
        }
    }
}

// The malformed list comes from the stored configuration, not from the caller, and it is refused
// although only 60 is selected, while the payroll tests exercise this filter with 61. Validar
// therefore has to read the stored filter before Apurar is called.
TEST_P(CalcDriver, BadPayrollFilterOfTheConfigurationStopsBeforeCounting)
{
    configuracao("SUB=60 TCALC=1;x");
    vEscDPCalculoApontamentoModuloMotor m(con());
    EXPECT_THROW(m.Validar(parametros({})), EnParam);
}

TEST_P(CalcDriver, FamiliesAndModules)
{
    struct Caso {
        const char* sub;
        const char* modulos;
    };
    // The expected module order is neither the order of SUB nor numeric: 80;1 still gives 2;4, and
    // 4 (from 80) comes before 3 (from 60). Codes without a module, such as 200 and 12, add
    // nothing, and an empty selection is accepted.
    const Caso casos[] = {
        {"1;80", "2;4"},
        {"80;1", "2;4"},
        {"1;60;20;40;80;100;120", "2;4;3;7;5;13;14"},
        {"100", "13"},
        {"10;101", "13"},
        {"65", "3"},
        {"122", "14"},
        {"48", "5"},
        {"21", "7"},
        {"200;12", ""},
        {"", ""},
    };
    int codigo = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sub);
        configuracao(QStringLiteral("SUB=") + QString::fromLatin1(c.sub), ++codigo);
        vEscDPCalculoApontamentoModuloMotor m(con());
        auto p = parametros({});
        // Each case stores its configuration under a new code, so the parameters must be pointed
        // at that code or Validar would not read the selection just written.
        p.codigoCfgApont = QString::number(codigo);
        m.Validar(p);
        EXPECT_EQ(m.rModulos(), QString::fromLatin1(c.modulos));
        // No rows are seeded here, so this also covers families whose tables are empty and
        // selections that open no family at all.
        EXPECT_NO_THROW(m.Apurar());
    }
}

TEST_P(CalcDriver, MergingAndLayouts)
{
    // Origin 2 counts as typed, 3 as imported and 1 as automatic. Company 1 thus has one typed
    // record in establishment 1, and one imported and one automatic in establishment 2; merged,
    // they become 1/1/1 under establishment 1.
    const QStringList doisEstabs{inv("ORIGEMDADO=2"), inv("ORIGEMDADO=3 CODIGOESTAB=2"), inv("ORIGEMDADO=1 CODIGOESTAB=2"),
                                 inv("CODIGOEMPRESA=2 CODIGOUSUARIO=4")};
    // An expected line reads company/establishment, subdivision, user, then
    // typed/imported/automatic counts; "-/-" stands where the layout drops company and
    // establishment. The last, optional text holds the caller's parameters, which win over the
    // configuration: DET=1 with pDetalharEstab=0 gives merged lines.
    const std::vector<CasoCalc> casos{
        {"establishments not detailed are merged under 1", doisEstabs, "SUB=80", {"1/1 80 u1 1/1/1", "2/1 80 u4 1/0/0"}},
        {"detailed establishments", doisEstabs, "SUB=80 DET=1",
         {"1/1 80 u1 1/0/0", "1/2 80 u1 0/1/1", "2/1 80 u4 1/0/0"}},
        {"the caller's 1 overrides the configuration", doisEstabs, "SUB=80",
         {"1/1 80 u1 1/0/0", "1/2 80 u1 0/1/1", "2/1 80 u4 1/0/0"}, "pDetalharEstab=1"},
        {"the caller's 0 overrides the configuration", doisEstabs, "SUB=80 DET=1", {"1/1 80 u1 1/1/1", "2/1 80 u4 1/0/0"},
         "pDetalharEstab=0"},
        {"a caller's text that is not a number does not detail", doisEstabs, "SUB=80 DET=1",
         {"1/1 80 u1 1/1/1", "2/1 80 u4 1/0/0"}, "pDetalharEstab=x"},
        {"layout 3 has the same lines as 1", doisEstabs, "SUB=80", {"1/1 80 u1 1/1/1", "2/1 80 u4 1/0/0"}, "pQuebra=3"},
        {"layout 2 merges the companies", {inv(), inv("CODIGOEMPRESA=2"), inv("CODIGOEMPRESA=2 CODIGOUSUARIO=4")},
         "SUB=80", {"-/- 80 u1 2/0/0", "-/- 80 u4 1/0/0"}, "pQuebra=2"},
        {"layout 4 as 2", {inv(), inv("CODIGOEMPRESA=2 CODIGOESTAB=3")}, "SUB=80 DET=1", {"-/- 80 u1 2/0/0"}, "pQuebra=4"},
        {"layout 0 keeps the table closed", doisEstabs, "SUB=80", {}, "pQuebra=0"},
        {"layout 5 keeps the table closed", doisEstabs, "SUB=80", {}, "pQuebra=5"},
        {"company 0 is dropped", {inv("CODIGOEMPRESA=0"), inv()}, "SUB=80", {"1/1 80 u1 1/0/0"}},
        {"establishment 0 is dropped when detailed", {inv("CODIGOESTAB=0"), inv()}, "SUB=80 DET=1", {"1/1 80 u1 1/0/0"}},
        {"establishment 0 goes under 1 when not detailed", {inv("CODIGOESTAB=0"), inv()}, "SUB=80", {"1/1 80 u1 2/0/0"}},
        {"only imported kept: a group with only typed records gives no line",
         {inv("ORIGEMDADO=2"), inv("ORIGEMDADO=4 CODIGOUSUARIO=2"), inv("ORIGEMDADO=1 CODIGOUSUARIO=3")}, "SUB=80",
         {"1/1 80 u2 0/1/0"}, "pDigitImport=2"},
        {"typed and automatic kept",
         {inv("ORIGEMDADO=2"), inv("ORIGEMDADO=4 CODIGOUSUARIO=2"), inv("ORIGEMDADO=1 CODIGOUSUARIO=3")}, "SUB=80",
         {"1/1 80 u1 1/0/0", "1/1 80 u3 0/0/1"}, "pDigitImport=1;3"},
        {"the same company, user and subdivision in several tables: one line",
         {"DEBITOFEDERAL", "DEBITOMUNICIPAL", "DEBITOMUNICIPAL ORIGEMDADO=1"}, "SUB=20", {"1/1 20 u1 2/0/1"}},
    };
    // The expected counts hold only if every case starts from its own records. Several cases
    // insert doisEstabs again, and rows left by the case before would double their counts.
    VESC_RODAR_CASOS(casos);
}

TEST_P(CalcDriver, DateRulePerFamily)
{
    // Fiscal exits: launch date and typing time disagree on purpose.
    const QStringList saidas{
        "LCTOFISSAI DATALCTOFIS=2025-01-01 DATAHORALCTOFIS=2024-12-31T23:59:59 CODIGOUSUARIO=1",
        "LCTOFISSAI DATALCTOFIS=2025-01-31 DATAHORALCTOFIS=2025-02-01T00:00:00 CODIGOUSUARIO=2",
        "LCTOFISSAI DATALCTOFIS=2024-12-31 DATAHORALCTOFIS=2025-01-01T00:00:00 CODIGOUSUARIO=3",
        "LCTOFISSAI DATALCTOFIS=2025-02-01 DATAHORALCTOFIS=2025-01-31T23:59:59 CODIGOUSUARIO=4",
    };
    // DATA=5:2 gives module 5 rule 2. Users 1 and 2 were launched inside January but typed outside
    // it, users 3 and 4 the other way round, so the users in the result show which date was used.
    // The typing-time range is half-open: 2025-01-31T23:59:59 counts and 2025-02-01T00:00:00 does
    // not. In the last case the inventory typed in March still counts, because its module 4 has no
    // rule.
    const std::vector<CasoCalc> casos{
        {"no date rule: launch date, both ends included", saidas, "SUB=40", {"1/1 40 u1 1/0/0", "1/1 40 u2 1/0/0"}},
        {"rule 1: launch date", saidas, "SUB=40 DATA=5:1", {"1/1 40 u1 1/0/0", "1/1 40 u2 1/0/0"}},
        {"rule 2: typed from the first day at 00:00 up to but not including the day after the last", saidas,
         "SUB=40 DATA=5:2", {"1/1 40 u3 1/0/0", "1/1 40 u4 1/0/0"}},
        {"a rule of another module does not apply", saidas, "SUB=40 DATA=7:2,2:2",
         {"1/1 40 u1 1/0/0", "1/1 40 u2 1/0/0"}},
        {"each family takes its own rule",
         saidas + QStringList{"LCTOINV DATAINVENT=2025-01-15 DATAHORALCTOINV=2025-03-01T10:00:00"}, "SUB=40;80 DATA=5:2",
         {"1/1 40 u3 1/0/0", "1/1 40 u4 1/0/0", "1/1 80 u1 1/0/0"}},
    };
    VESC_RODAR_CASOS(casos);
}

TEST_P(CalcDriver, Restrictions)
{
    // Company 3 has two establishments with different users, so each restriction can be seen
    // alone. Together they must all hold: company 3 leaves two records, and establishment 2 with
    // users 1..2 leaves only 3/2 u1.
    const QStringList regs{inv(), inv("CODIGOEMPRESA=2"), inv("CODIGOEMPRESA=3 CODIGOESTAB=2"),
                           inv("CODIGOEMPRESA=3 CODIGOESTAB=3 CODIGOUSUARIO=5")};
    const std::vector<CasoCalc> casos{
        {"companies", regs, "SUB=80 DET=1", {"1/1 80 u1 1/0/0", "3/2 80 u1 1/0/0", "3/3 80 u5 1/0/0"},
         "pInclusionEmpresa=1;3"},
        {"establishments", regs, "SUB=80 DET=1", {"3/2 80 u1 1/0/0", "3/3 80 u5 1/0/0"}, "pInclusionEstab=2..3"},
        {"users", regs, "SUB=80 DET=1", {"3/3 80 u5 1/0/0"}, "pInclusionUsuario=5"},
        {"all three", regs, "SUB=80 DET=1", {"3/2 80 u1 1/0/0"},
         "pInclusionEmpresa=3 pInclusionEstab=2 pInclusionUsuario=1..2"},
    };
    VESC_RODAR_CASOS(casos);
}

// Every subdivision with every restriction: each family's query takes the restrictions on its own columns
// and none of them is ambiguous on either engine.
TEST_P(CalcDriver, RestrictionsOnEveryFamily)
{
    QStringList regs;
    for (int emp : {1, 2}) {
        const QString e = QStringLiteral("CODIGOEMPRESA=%1 ").arg(emp);
        // Linked rows share the key 10 for company 1 and 20 for company 2, so a child row finds
        // only the parent of its own company. Protocol items and movements carry no company column
        // here and can get theirs only through CODIGOPROTOCOLO.
        const QString k = QString::number(emp * 10);
        regs << "LCTOCTB " + e + "CHAVELCTOCTB=" + k << "LCTOGER " + e + "CHAVELCTOCTB=" + k << "DEFPLANOESPEC " + e + "CONTACTB=100"
             << "CFGEMPRESACTB " + e << "LCTOINV " + e << "FUNCIONARIO " + e + "CODIGOFUNCCONTR=" + k
             << "FUNCLOCAL " + e + "CODIGOFUNCCONTR=" + k << "PERIODOCALCULO " + e + "CODIGOPERCALCULO=" + k
             << "FUNCPERCALCULO " + e + "CODIGOPERCALCULO=" + k + " CODIGOFUNCCONTR=" + k
             << "RECIBOFERIAS " + e + "CODIGOFUNCCONTR=" + k << "DEBITOGPS " + e << "CREDITOFGTS " + e
             << "LCTOFISENT " + e + "CHAVELCTOFISENT=" + k << "LCTOFISSAI " + e + "CHAVELCTOFISSAI=" + k
             << "LCTOFISENTRETIDO " + e << "LCTOFISSAIRETIDO " + e + "CHAVELCTOFISSAI=" + k << "DUPLICATAENT " + e
             << "DUPLICATASAIPGTO " + e << "LCTOFISENTPRODUTO " + e + "CHAVELCTOFISENT=" + k
             << "LCTOFISENTCFOP " + e + "CHAVELCTOFISENT=" + k << "LCTOFISSAICONFRETE " + e + "CHAVELCTOFISSAI=" + k
             << "PATRIMONIOOBJCTB " + e + "CODIGOPATRIMONIOOBJCTB=" + k
             << "PATRIMONIOOBJBAIXA " + e + "CODIGOPATRIMONIOOBJCTB=" + k << "PERIODOAPURADOPAT " + e + "DATAINICIAL=2025-01-01"
             << "PATRIMONIOENCCTB " + e + "CODIGOPATRIMONIOOBJCTB=" + k + " DATAINICIAL=2025-01-01"
             << "PROTOCOLO " + e + "CODIGOPROTOCOLO=" + k << "PROTOCOLOITEM CODIGOPROTOCOLO=" + k
             << "PROTOCOLODOCMOVIMENTO CODIGOPROTOCOLO=" + k;
    }
    registros(regs);
    // The list holds 19 codes. Adding 45 would silence 46, and adding 120 would silence 121, so
    // those two counts would no longer be exercised.
    const QString todas = QStringLiteral("1;20;21;40;41;42;43;44;46;47;48;62;65;80;100;101;102;121;122");
    // The second pass puts rule 2 on all seven modules, so each family is queried once by its own
    // date and once by typing time, with the same restrictions.
    for (const QString& forma : {QString(), QStringLiteral(" DATA=2:2,3:2,4:2,5:2,7:2,13:2,14:2")}) {
        SCOPED_TRACE(forma.toStdString());
        // Both passes store their configuration under the same code, so the rows of the previous
        // pass must go first.
        con().exec("delete from CFGAPONTMODULO");
        con().exec("delete from CFGAPONTMODULODATA");
        configuracao(QStringLiteral("SUB=") + todas + QStringLiteral(" GER=1 CAIXA=1 PD=1") + forma);
        const QStringList linhas =
            calcular(QStringLiteral("pInclusionEmpresa=2 pInclusionEstab=1 pInclusionUsuario=1 pDataIni=2020-01-01 "
                                    "pDataFim=2025-01-31"));
        QStringList subs;
        // Equal rows exist for companies 1 and 2, so a line that does not start with 2/1 means a
        // family ignored the company restriction. The second field is the subdivision; it may
        // appear on several lines, hence the removal of duplicates before counting.
        for (const QString& l : linhas) {
            EXPECT_TRUE(l.startsWith("2/1 ")) << l.toStdString();
            subs << l.section(' ', 1, 1);
        }
        subs.removeDuplicates();
        // Every selected subdivision gives a line; protocol items go under 120.
        EXPECT_EQ(subs.size(), 19) << subs.join(',').toStdString();
        EXPECT_FALSE(subs.contains("121"));
    }
}

TEST_P(CalcDriver, NamesAndServices)
{
    // User 9 has inventory but no USUARIO row. The line must still appear, with an empty name, so
    // a missing user never costs a count.
    registros({"USUARIO CODIGOUSUARIO=1 NOMEUSUARIO=Ana", inv(), inv("CODIGOUSUARIO=9"), "DEBITOGPS"});
    configuracao("SUB=20;80 SERV=80:7");
    calcular("pCarregarServicoEscrit=1");
    const auto linhas = motor().linhas();
    ASSERT_EQ(linhas.size(), 3u);
    // Lines come ordered by subdivision and then user: 20 u1, 80 u1, 80 u9. SERV=80:7 ties service
    // 7 to subdivision 80 only, so the line of 20 keeps 0.
    EXPECT_EQ(linhas[0].codigoModulo, 20);
    EXPECT_EQ(linhas[0].nomeModulo, QStringLiteral("Controle Tributos - Débitos"));
    EXPECT_EQ(linhas[0].codigoServicoEscrit, 0);
    EXPECT_EQ(linhas[0].nomeUsuario, QStringLiteral("Ana"));
    EXPECT_EQ(linhas[1].nomeModulo, QStringLiteral("Inventário"));
    EXPECT_EQ(linhas[1].codigoServicoEscrit, 7);
    EXPECT_EQ(linhas[2].codigoUsuario, 9);
    EXPECT_EQ(linhas[2].nomeUsuario, QString());
    EXPECT_TRUE(linhas[2].nomeModuloOrigem.isEmpty());

    // The configuration still holds SERV=80:7; with the parameter at 0 the service must not be
    // loaded into any line.
    calcular("pCarregarServicoEscrit=0");
    for (const auto& l : motor().linhas())
        EXPECT_EQ(l.codigoServicoEscrit, 0);
}

// One step is reported per counted group, here one per user. The position starts from 5, so the
// first report is 6 and index 93 gives 6 + 93 = 99. The next wraps to 0, not back to 5, and index
// 119 ends at 119 - 94 = 25.
TEST_P(CalcDriver, ProgressStartsAtFiveAndWraps)
{
    QStringList regs;
    for (int u = 1; u <= 120; ++u)
        regs << inv(QStringLiteral("CODIGOUSUARIO=%1").arg(u));
    registros(regs);
    configuracao("SUB=80");
    EXPECT_EQ(calcular().size(), 120);
    ASSERT_EQ(progresso.size(), 120u);
    EXPECT_EQ(progresso.front(), 6);
    EXPECT_EQ(progresso[93], 99);
    EXPECT_EQ(progresso[94], 0);
    EXPECT_EQ(progresso.back(), 25);
}

TEST_P(CalcDriver, AFailingQueryPropagatesAndKeepsWhatWasMerged)
{
    registros({"LCTOCTB", "LCTOINV"});
    configuracao("SUB=1;80");
    // The table goes after the configuration is written and before counting. Validar still passes,
    // so the error can only come up in Apurar.
    con().exec("drop table LCTOINV");
    vEscDPCalculoApontamentoModuloMotor m(con());
    m.Validar(parametros({}));
    EXPECT_THROW(m.Apurar(), EnDatabaseError);
    // This relies on accounting running before inventory: its line is already merged when the
    // inventory query fails, and the exception must not clear it.
    ASSERT_EQ(m.linhas().size(), 1u);
    EXPECT_EQ(m.linhas()[0].codigoModulo, 1);
}

VESC_DB_TEST_SUITE(CalcDriver);
