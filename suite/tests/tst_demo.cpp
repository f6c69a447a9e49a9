/*
 * Checks the national holiday calendar, the seeded random streams and the generator of the demo
 * office. The holiday and random tests need no database; the DemoTest cases are parameterised and
 * run the generator on the connection of the DbTest fixture. They create the schema, generate, and
 * read back through contar() for one number, contagens() for row counts per table and assinatura()
 * for a digest of the contents. Registered demo steps outlive the test that adds them, so
 * EtapasDoTeste takes them out again. Literal dates and counts belong to the options a test
 * passes, mostly the defaults.
 */
#include "DbTest.h"
#include "SuiteDemo.h"
#include "SuiteFeriados.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"
#include "vEscSchema.h"

#include <QCryptographicHash>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

// ------------------------------------------------------------------ holidays

TEST(FeriadosTest, EasterAndTheHolidaysThatFollowIt)
{
    struct Caso {
        int ano;
        QDate pascoa, carnaval, sextaSanta, corpusChristi;
    };
    // The dates are written out instead of being computed, so an error in the Easter formula
    // cannot hide in the expected values. They follow fixed distances from Easter: Carnaval 47
    // days before, Good Friday 2 before, Corpus Christi 60 after. For 2025, 20 April gives 4
    // March, 18 April and 19 June.
    const Caso casos[] = {
        {2000, QDate(2000, 4, 23), QDate(2000, 3, 7), QDate(2000, 4, 21), QDate(2000, 6, 22)},
        {2019, QDate(2019, 4, 21), QDate(2019, 3, 5), QDate(2019, 4, 19), QDate(2019, 6, 20)},
        {2024, QDate(2024, 3, 31), QDate(2024, 2, 13), QDate(2024, 3, 29), QDate(2024, 5, 30)},
        {2025, QDate(2025, 4, 20), QDate(2025, 3, 4), QDate(2025, 4, 18), QDate(2025, 6, 19)},
        {2026, QDate(2026, 4, 5), QDate(2026, 2, 17), QDate(2026, 4, 3), QDate(2026, 6, 4)},
        {2038, QDate(2038, 4, 25), QDate(2038, 3, 9), QDate(2038, 4, 23), QDate(2038, 6, 24)},   // latest Easter
        {2285, QDate(2285, 3, 22), QDate(2285, 2, 3), QDate(2285, 3, 20), QDate(2285, 5, 21)},   // earliest Easter
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        EXPECT_EQ(suitePascoa(c.ano), c.pascoa);
        // Keyed by date for the lookups below. A second holiday on the same day would replace the
        // first here; the next test checks that there is one entry per day.
        QMap<QDate, QString> feriados;
        for (const SuiteFeriado& f : suiteFeriadosNacionais(c.ano))
            feriados.insert(f.data, f.descricao);
        // startsWith and contains leave room for more text in the description, which a day shared
        // by two holidays needs; Corpus Christi is compared in full.
        EXPECT_TRUE(feriados.value(c.carnaval).startsWith(QStringLiteral("Carnaval")));
        EXPECT_TRUE(feriados.contains(c.carnaval.addDays(-1)));   // Monday of Carnaval
        EXPECT_TRUE(feriados.value(c.sextaSanta).contains(QStringLiteral("Sexta-feira Santa")));
        EXPECT_EQ(feriados.value(c.corpusChristi), QStringLiteral("Corpus Christi"));
        // Easter Sunday itself is no holiday; in 2019 it fell on Tiradentes.
        EXPECT_EQ(feriados.contains(c.pascoa), c.pascoa == QDate(c.ano, 4, 21));
    }
}

// The counts come from eight fixed dates and four movable ones: Monday and Tuesday of Carnaval,
// Good Friday and Corpus Christi. That is 12 in 2023, 13 from 2024 with 20 November, and 11 in
// 2000, where two holidays share 21 April.
TEST(FeriadosTest, NationalHolidaysOfAYearAreSortedAndOnePerDay)
{
    struct Caso {
        int ano;
        int quantidade;
        bool consciencia;   // 20 November, national since 2024
    };
    // 2000: Good Friday falls on Tiradentes (21 April) and both share one entry.
    const Caso casos[] = {{2000, 11, false}, {2023, 12, false}, {2024, 13, true}, {2025, 13, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ano);
        const QVector<SuiteFeriado> lista = suiteFeriadosNacionais(c.ano);
        EXPECT_EQ(lista.size(), c.quantidade);
        // The strict comparison of neighbours proves both claims at once: a wrong order and a
        // repeated date each fail it.
        for (int i = 1; i < lista.size(); ++i)
            EXPECT_LT(lista[i - 1].data, lista[i].data);
        QSet<QDate> datas;
        for (const auto& f : lista) {
            EXPECT_EQ(f.data.year(), c.ano);
            datas.insert(f.data);
        }
        // The eight fixed holidays, expected in each of the tested years; 20 November is checked
        // apart because it depends on the year.
        for (const QDate& d : {QDate(c.ano, 1, 1), QDate(c.ano, 4, 21), QDate(c.ano, 5, 1), QDate(c.ano, 9, 7),
                               QDate(c.ano, 10, 12), QDate(c.ano, 11, 2), QDate(c.ano, 11, 15), QDate(c.ano, 12, 25)})
            EXPECT_TRUE(datas.contains(d)) << d.toString("dd/MM").toStdString();
        EXPECT_EQ(datas.contains(QDate(c.ano, 11, 20)), c.consciencia);
    }
    const QVector<SuiteFeriado> l2000 = suiteFeriadosNacionais(2000);
    auto it = std::find_if(l2000.begin(), l2000.end(), [](const SuiteFeriado& f) { return f.data == QDate(2000, 4, 21); });
    // Ends the test if the day is missing, since the lines below dereference the iterator.
    ASSERT_NE(it, l2000.end());
    EXPECT_TRUE(it->descricao.contains(QStringLiteral("Tiradentes")));
    EXPECT_TRUE(it->descricao.contains(QStringLiteral("Sexta-feira Santa")));
}

// Two streams with the same options and name must give the same numbers, while another name gives
// a different stream. This lets one part of the generator draw more or fewer numbers without
// shifting those of another part.
TEST(DemoRandomTest, StreamsAreReproducibleAndIndependent)
{
    SuiteDemoOptions opt;
    SuiteDemoRandom a(opt, "empresas"), b(opt, "empresas"), c(opt, "usuarios");
    bool diferente = false;
    for (int i = 0; i < 100; ++i) {
        const int x = a.between(1, 6);
        // Streams a and b each draw once per round, so the i-th number of one is compared with the
        // i-th of the other. The next two lines treat both bounds of between() as inclusive.
        EXPECT_EQ(x, b.between(1, 6));
        EXPECT_GE(x, 1);
        EXPECT_LE(x, 6);
        diferente = diferente || c.between(1, 1000000) != x;
    }
    EXPECT_TRUE(diferente);
}

// ------------------------------------------------------------------ the demo office

namespace {

// Runs a query that yields one number and reads its first column, whatever its name. With no row
// it returns -1, a value no count can have, so an expectation of zero or of more than zero fails.
long long contar(nDMConexao& con, const QString& sql)
{
    nQuery q(con, sql);
    q.exec();
    return q.next() ? q.asLongLong(q.columnName(0)) : -1;
}

// The tables whose row counts are compared between two offices. A table the generator starts to
// fill has to be added here, or a difference in it goes unseen by contagens().
const QStringList kTabelasDemo = {
    "ESTADO", "MUNICIPIO", "TIPOLOGRADOURO", "NATURJURIDICA", "ORGAOEMISSOR", "IMPOSTO", "SERVICOESCRIT",
    "FPRCAIXA", "TABELAFERIADO", "FERIADO", "OPCAOSISTEMA", "USUARIO", "CONTADOR", "EMPRESA", "ESTAB",
    "SOCIO", "CFGEMPRESAGEM", "HISTORICOEMPRESA", "PESSOA", "CLIENTE", "PESSOAFINANCEIRO",
    "CLIENTESERVICOESCRIT", "SERVICONOTA", "SERVICONOTAITEM", "SERVICONOTAIMPOSTO", "CONTARECEBER", "CONTARECEBIDA"};

QMap<QString, long long> contagens(nDMConexao& con)
{
    // Keyed by table name, so two results compare with one == and a failure prints the counts by
    // table.
    QMap<QString, long long> m;
    for (const QString& t : kTabelasDemo)
        m.insert(t, contar(con, "select count(*) from " + t));
    return m;
}

// A digest of columns of every kind, read back in key order.
QByteArray assinatura(nDMConexao& con)
{
    // The order by of each query matters: without it an engine may return the same rows in another
    // order and the digest would change. A change to a column that is not selected here does not
    // alter the digest.
    const QStringList consultas = {
        "select CODIGOEMPRESA, NOMEEMPRESA, RAZAOSOCIALEMPRESA from EMPRESA order by 1",
        "select CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, INSCRFEDERAL, CODIGOTABFERIADO, CEPESTAB, DATAINICIOATIV, "
        "CAPITALSOCIAL from ESTAB order by 1, 2",
        "select CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, PERCENTCOTAS, QUANTCOTAS, DATANASCIMENTO from SOCIO order by 1, 2",
        "select CODIGOTABFERIADO, DATAFERIADO, DESCRFERIADO from FERIADO order by 1, 2",
        "select CODIGOUSUARIO, NOMEUSUARIO, HORADIARIA from USUARIO order by 1",
        "select CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOPESSOA from CLIENTE order by 1",
        "select NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, VALORBRUTO, VALORLIQUIDO from SERVICONOTA order by 1",
        "select NUMERONS, SEQSERVNOTAITEM, CODIGOSERVICOESCRIT, QTDADESERVNOTAITEM, VALORTOTALSERVNOTAITEM "
        "from SERVICONOTAITEM order by 1, 2",
        "select NUMERODCTOCR, DATAVCTOCR, VALORCR from CONTARECEBER order by 1",
        "select NUMERODCTOCR, DATARCTOCR, VALORRECEBIDO from CONTARECEBIDA order by 1",
    };
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& sql : consultas) {
        nQuery q(con, sql);
        q.exec();
        while (q.next()) {
            QStringList campos;
            for (int i = 0; i < q.columnCount(); ++i) {
                // The prefix of the column name decides how a value is read, because the engines
                // differ in the types they return. Dates become ISO text and amounts are rounded
                // to three decimals, so 1500 and 1500.00 give the same text. A selected column
                // with another prefix is read as plain text; a new decimal column needs its prefix
                // in this list.
                const QString nome = q.columnName(i);
                // Engines return numbers and dates in their own types: compare them as the system reads them.
                if (q.isNull(nome))
                    campos << QStringLiteral("<null>");
                else if (nome.startsWith("DATA"))
                    campos << q.asDate(nome).toString(Qt::ISODate);
                else if (nome.startsWith("VALOR") || nome.startsWith("PERCENT") || nome.startsWith("QUANT")
                         || nome.startsWith("QTDADE") || nome == "CAPITALSOCIAL")
                    campos << q.asDecimal(nome).rounded(3).toString(3);
                else
                    campos << q.asString(nome);
            }
            // The separators keep the column and row boundaries in the digest: the values "ab",
            // "c" and "a", "bc" would otherwise join to the same text. The null marker likewise
            // sets a null apart from an empty string.
            h.addData((campos.join('|') + '\n').toUtf8());
        }
    }
    return h.result().toHex();
}

// Unregisters the steps a test registered, also when it fails.
struct EtapasDoTeste {
    // Fill this before registering the steps, so that the destructor also finds them when the test
    // stops halfway. A step left behind would run in the next test that generates an office.
    QStringList nomes;
    ~EtapasDoTeste()
    {
        for (const QString& n : nomes)
            suiteUnRegisterDemoStep(n);
    }
};

} // namespace

class DemoTest : public DbTest {
protected:
    // A second, empty database of the current schema on the same engine.
    std::unique_ptr<nDMConexao> outroBanco()
    {
        // On PostgreSQL the second database is a schema opened through a changed url, and its name
        // is taken from the connection and kept for TearDown to drop. On SQLite it is a file in
        // the temporary directory, which goes away with the fixture.
        std::unique_ptr<nDMConexao> c;
        if (isPg()) {
            c = nDMConexao::open(url() + "x", nCriarEsquema::Sim);
            m_schemaExtra = c->schema();
        } else {
            c = nDMConexao::open("sqlite:" + m_dir.filePath("outro.db"));
        }
        // The table definitions must be registered before createOrUpgrade, which builds the new
        // database from what the shared nSchema instance holds.
        vescRegisterSchema();
        nSchema::instance().createOrUpgrade(*c);
        return c;
    }
    void TearDown() override
    {
        // Empty unless the test opened a second PostgreSQL schema. The second connection is a
        // local of the test body and is gone by now, so it holds no lock on the schema being
        // dropped.
        if (!m_schemaExtra.isEmpty()) {
            // An error while dropping is swallowed so that the base TearDown still runs. The drop
            // comes first because it uses the fixture's own connection.
            try {
                con().exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schemaExtra));
            } catch (...) {
            }
        }
        DbTest::TearDown();
    }

private:
    // Holds outro.db on SQLite; as a member it outlives the connections that test bodies open on
    // that file.
    QTemporaryDir m_dir;
    // Name of the extra PostgreSQL schema to drop, empty when there is none.
    QString m_schemaExtra;
};

// Generates the office twice with the same options, in two databases, and expects equal contents.
// Nothing from outside the options, such as the clock or the order in which an engine returns
// rows, may reach the compared data.
TEST_P(DemoTest, SameOptionsGiveTheSameOffice)
{
    createSchema();
    SuiteDemoOptions opt;
    suiteGerarEscritorioDemo(con(), opt);
    auto outro = outroBanco();
    suiteGerarEscritorioDemo(*outro, opt);

    const auto a = contagens(con());
    // The counts are compared before the digest because they name the table that differs; the
    // digest only tells that something does.
    EXPECT_EQ(a, contagens(*outro));
    EXPECT_EQ(assinatura(con()), assinatura(*outro));
    EXPECT_EQ(a.value("EMPRESA"), 12);
    EXPECT_EQ(a.value("USUARIO"), 9);   // the administrator and eight users
    // Between one and three establishments for each of the twelve companies: 12 * 1 = 12 and 12 *
    // 3 = 36.
    EXPECT_GE(a.value("ESTAB"), 12);
    EXPECT_LE(a.value("ESTAB"), 36);
    EXPECT_GE(a.value("SERVICONOTA"), 12 * 12);   // every company is billed its fees every month

    // The engine does not change the office either.
    if (isPg()) {
        // Declared before the connection, so it is destroyed after it: the file is closed by the
        // time the directory is removed.
        QTemporaryDir dir;
        auto sqlite = nDMConexao::open("sqlite:" + dir.filePath("mesmo.db"));
        // No registration is needed here, because outroBanco() has already filled the shared
        // nSchema instance.
        nSchema::instance().createOrUpgrade(*sqlite);
        suiteGerarEscritorioDemo(*sqlite, opt);
        EXPECT_EQ(contagens(*sqlite), a);
        EXPECT_EQ(assinatura(*sqlite), assinatura(con()));
    }
}

// Doubles the scale and moves the reference month, then compares two offices that differ only in
// their seed.
TEST_P(DemoTest, ScaleAndSeedChangeTheOffice)
{
    createSchema();
    SuiteDemoOptions opt;
    opt.scale = 2;
    opt.year = 2024;
    opt.month = 6;
    suiteGerarEscritorioDemo(con(), opt);
    // Twelve companies per unit of scale: 2 * 12 = 24. Of the users, eight are scaled and the
    // administrator is not: 2 * 8 + 1 = 17.
    EXPECT_EQ(contar(con(), "select count(*) from EMPRESA"), 24);
    EXPECT_EQ(contar(con(), "select count(*) from USUARIO"), 17);
    // Twelve months ending in June 2024, holidays up to 2025.
    EXPECT_EQ(contar(con(), "select count(*) from SERVICONOTA where DATAEMISSAONS < '2023-07-01'"), 0);
    // The twelve months run from July 2023 to June 2024. The line above proves that nothing comes
    // before the window, this one that its last month is billed.
    EXPECT_GT(contar(con(), "select count(*) from SERVICONOTA where DATAEMISSAONS between '2024-06-01' and '2024-06-30'"), 0);
    // Counting once with the range and once without it proves that no holiday of table 1 lies
    // outside 2023 to 2025.
    EXPECT_EQ(contar(con(), "select count(*) from FERIADO where CODIGOTABFERIADO = 1 and DATAFERIADO between '2023-01-01' and '2025-12-31'"),
              contar(con(), "select count(*) from FERIADO where CODIGOTABFERIADO = 1"));

    SuiteDemoOptions outraSemente;
    // Scale, year and month repeat those of the first office, so a difference in the digest can
    // only come from the seed.
    outraSemente.seed = opt.seed + 1;
    outraSemente.scale = 2;
    outraSemente.year = 2024;
    outraSemente.month = 6;
    auto outro = outroBanco();
    suiteGerarEscritorioDemo(*outro, outraSemente);
    EXPECT_NE(assinatura(con()), assinatura(*outro));
}

// Reads one generated office back and checks it as a whole: links between tables, holiday dates,
// partners' quotas, invoice arithmetic, system options and the mix of paid, late and open
// instalments.
TEST_P(DemoTest, RecordsReferToEachOtherAndHolidaysAreReal)
{
    createSchema();
    SuiteDemoOptions opt;
    suiteGerarEscritorioDemo(con(), opt);

    struct Orfaos {
        const char* descricao;
        const char* sql;
    };
    // Each query counts rows that break a rule, so each must return 0. Most use a left join and
    // keep the rows with no partner: an establishment of company 99 with no EMPRESA row for 99
    // would be counted. Invoices are joined on office, series and number together, instalments and
    // their receipts on office and document number. The receipt limit of 31 December 2025 goes
    // with the default options and moves with them.
    const Orfaos orfaos[] = {
        {"establishment without company",
         "select count(*) from ESTAB E left join EMPRESA M on M.CODIGOEMPRESA = E.CODIGOEMPRESA where M.CODIGOEMPRESA is null"},
        {"establishment without holiday table",
         "select count(*) from ESTAB E left join TABELAFERIADO T on T.CODIGOTABFERIADO = E.CODIGOTABFERIADO "
         "where T.CODIGOTABFERIADO is null"},
        {"establishment without municipality",
         "select count(*) from ESTAB E left join MUNICIPIO M on M.CODIGOMUNICIPIO = E.CODIGOMUNICIPIO where M.CODIGOMUNICIPIO is null"},
        {"municipality without state",
         "select count(*) from MUNICIPIO M left join ESTADO E on E.SIGLAESTADO = M.SIGLAESTADO where E.SIGLAESTADO is null"},
        {"company without head office",
         "select count(*) from EMPRESA M left join ESTAB E on E.CODIGOEMPRESA = M.CODIGOEMPRESA and E.CODIGOESTAB = 1 "
         "where E.CODIGOEMPRESA is null"},
        {"company without partner",
         "select count(*) from EMPRESA M left join SOCIO S on S.CODIGOEMPRESA = M.CODIGOEMPRESA and S.CODIGOSOCIO = 1 "
         "where S.CODIGOEMPRESA is null"},
        {"holiday of an unknown table",
         "select count(*) from FERIADO F left join TABELAFERIADO T on T.CODIGOTABFERIADO = F.CODIGOTABFERIADO "
         "where T.CODIGOTABFERIADO is null"},
        {"configuration with unknown accountant",
         "select count(*) from CFGEMPRESAGEM G left join CONTADOR C on C.CODIGOCONT = G.CONTADORRESPCNPJ where C.CODIGOCONT is null"},
        {"client without financial person",
         "select count(*) from CLIENTE C left join PESSOAFINANCEIRO F on F.CODIGOPESSOAFIN = C.CODIGOCLIENTE "
         "where F.CODIGOPESSOAFIN is null"},
        {"invoice of an unknown client",
         "select count(*) from SERVICONOTA N left join CLIENTE C on C.CODIGOCLIENTE = N.CODIGOCLIENTE where C.CODIGOCLIENTE is null"},
        {"invoice without items",
         "select count(*) from SERVICONOTA N left join SERVICONOTAITEM I on I.CODIGOESCRIT = N.CODIGOESCRIT "
         "and I.SERIENS = N.SERIENS and I.NUMERONS = N.NUMERONS where I.NUMERONS is null"},
        {"item of an unknown service",
         "select count(*) from SERVICONOTAITEM I left join SERVICOESCRIT S on S.CODIGOSERVICOESCRIT = I.CODIGOSERVICOESCRIT "
         "where S.CODIGOSERVICOESCRIT is null"},
        {"tax of an unknown kind",
         "select count(*) from SERVICONOTAIMPOSTO T left join IMPOSTO I on I.CODIGOIMPOSTO = T.CODIGOIMPOSTO "
         "and I.VARIACAOIMPOSTO = T.VARIACAOIMPOSTO where I.CODIGOIMPOSTO is null"},
        {"instalment of an unknown invoice",
         "select count(*) from CONTARECEBER R left join SERVICONOTA N on N.CODIGOESCRIT = R.CODIGOESCRIT "
         "and N.SERIENS = R.SERIENS and N.NUMERONS = R.NUMERONS where N.NUMERONS is null"},
        {"receipt of an unknown instalment",
         "select count(*) from CONTARECEBIDA P left join CONTARECEBER R on R.CODIGOESCRIT = P.CODIGOESCRIT "
         "and R.NUMERODCTOCR = P.NUMERODCTOCR where R.NUMERODCTOCR is null"},
        {"receipt after the reference month", "select count(*) from CONTARECEBIDA where DATARCTOCR > '2025-12-31'"},
        {"receipt before the instalment was issued",
         "select count(*) from CONTARECEBIDA P join CONTARECEBER R on R.CODIGOESCRIT = P.CODIGOESCRIT "
         "and R.NUMERODCTOCR = P.NUMERODCTOCR where P.DATARCTOCR < R.DATAEMISSAOCR"},
    };
    // The description is printed on failure, as the query alone would not say which rule is
    // broken.
    for (const Orfaos& o : orfaos)
        EXPECT_EQ(contar(con(), o.sql), 0) << o.descricao;

    // Holiday dates are real days of the years in use; every table holds every national holiday.
    QMap<int, QSet<QDate>> porTabela;
    {
        // Collects the dates of each holiday table into a set, on which the checks below work
        // without further queries.
        nQuery q(con(), "select CODIGOTABFERIADO, DATAFERIADO from FERIADO");
        q.exec();
        while (q.next()) {
            const QDate d = q.asDate("DATAFERIADO");
            // Stops at an unreadable date, since the year of an invalid QDate would only confuse
            // the range checks that follow.
            ASSERT_TRUE(d.isValid());
            EXPECT_GE(d.year(), opt.firstYear());
            EXPECT_LE(d.year(), opt.lastHolidayYear());
            porTabela[q.asInt("CODIGOTABFERIADO")].insert(d);
        }
    }
    // A holiday table without any holiday gets no entry in the map, so the sizes differ and the
    // gap shows here; the loop below would pass over such a table.
    EXPECT_EQ(porTabela.size(), contar(con(), "select count(*) from TABELAFERIADO"));
    for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it)
        for (int ano = opt.firstYear(); ano <= opt.lastHolidayYear(); ++ano)
            for (const SuiteFeriado& f : suiteFeriadosNacionais(ano))
                EXPECT_TRUE(it.value().contains(f.data)) << "table " << it.key() << " " << f.data.toString("dd/MM/yyyy").toStdString();
    // Carnaval, Good Friday and Corpus Christi of 2025 and Carnaval of 2026, written as literals:
    // the loop above takes its expected dates from the function that the generator may use as
    // well.
    for (const QDate& d : {QDate(2025, 3, 4), QDate(2025, 4, 18), QDate(2025, 6, 19), QDate(2026, 2, 17)})
        EXPECT_TRUE(porTabela.value(1).contains(d)) << d.toString("dd/MM/yyyy").toStdString();
    // São Paulo's table also has its anniversary, the national one does not.
    const int tabelaSP = PegarValorCampo(con(), "TABELAFERIADO", "CODIGOTABFERIADO", "DESCRTABFERIADO like '%São Paulo%'").toInt();
    // For a table code without holidays value() gives an empty set, so a failed lookup of the São
    // Paulo table fails this expectation.
    EXPECT_TRUE(porTabela.value(tabelaSP).contains(QDate(2025, 1, 25)));
    EXPECT_FALSE(porTabela.value(1).contains(QDate(2025, 1, 25)));

    // Quotas of every company add up to 100 %.
    {
        nQuery q(con(), "select CODIGOEMPRESA, sum(PERCENTCOTAS) TOTAL from SOCIO group by CODIGOEMPRESA");
        q.exec();
        int n = 0;
        while (q.next()) {
            ++n;
            // The sum is rounded because an engine may add the percentages in floating point.
            // Three partners with 33.33, 33.33 and 33.34 must come to 100.
            EXPECT_EQ(q.asDecimal("TOTAL").rounded(2), nDecimal(100)) << "company " << q.asInt("CODIGOEMPRESA");
        }
        // A company without partners has no group in the query and would escape the loop; the
        // count of twelve catches it.
        EXPECT_EQ(n, 12);
    }

    // Invoice totals: items make the gross value, withheld taxes come off the net value, and the
    // instalments add up to the net value.
    {
        // The amounts are added here in nDecimal and not in SQL, so the comparisons below can be
        // exact and need no rounding. The maps are keyed by NUMERONS alone, which requires that
        // the demo gives each invoice its own number across offices and series.
        QMap<int, nDecimal> itens, retidos, parcelas;
        nQuery qi(con(), "select NUMERONS, VALORTOTALSERVNOTAITEM V from SERVICONOTAITEM");
        qi.exec();
        while (qi.next())
            itens[qi.asInt("NUMERONS")] += qi.asDecimal("V");
        // Only withheld taxes are read, because the others do not lower what the client pays.
        nQuery qr(con(), "select NUMERONS, VALORIMPOSTO V from SERVICONOTAIMPOSTO where RETIDOIMPOSTO = '1'");
        qr.exec();
        while (qr.next())
            retidos[qr.asInt("NUMERONS")] += qr.asDecimal("V");
        nQuery qp(con(), "select NUMERONS, VALORCR V from CONTARECEBER");
        qp.exec();
        while (qp.next())
            parcelas[qp.asInt("NUMERONS")] += qp.asDecimal("V");
        nQuery qn(con(), "select NUMERONS, VALORBRUTO, VALORLIQUIDO from SERVICONOTA");
        qn.exec();
        int n = 0;
        while (qn.next()) {
            ++n;
            const int num = qn.asInt("NUMERONS");
            // With items of 1000.00 and 500.00 and a withheld tax of 75.00, the gross value must
            // be 1500.00, the net value 1425.00 and the sum of the instalments 1425.00. An invoice
            // without withheld tax has no entry in retidos and value() gives a default nDecimal,
            // which has to count as zero.
            EXPECT_EQ(qn.asDecimal("VALORBRUTO"), itens.value(num)) << "invoice " << num;
            EXPECT_EQ(qn.asDecimal("VALORLIQUIDO"), itens.value(num) - retidos.value(num)) << "invoice " << num;
            EXPECT_EQ(parcelas.value(num), qn.asDecimal("VALORLIQUIDO")) << "invoice " << num;
        }
        // Without this, an office with no invoices would pass the loop above unchecked.
        EXPECT_GT(n, 0);
    }

    // The users' daily targets, some left to the office default, and the system options with masks.
    EXPECT_GT(contar(con(), "select count(*) from USUARIO where HORADIARIA is not null"), 0);
    // The masks are compared as exact text; the idle time and the daily hours below only have to
    // be filled in with something above zero.
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), QStringLiteral("9.99.999"));
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFCUSTOESCRIT").toString(), QStringLiteral("9.99.999"));
    EXPECT_GT(PegarValorCampo(con(), "OPCAOSISTEMA", "TEMPOOCIOSIDADE").toInt(), 0);
    EXPECT_GT(PegarValorCampo(con(), "OPCAOSISTEMA", "HORADIARIA").toInt(), 0);
    // Some instalments are late, some still open: the receivables pages have something to show.
    EXPECT_GT(contar(con(), "select count(*) from CONTARECEBIDA P join CONTARECEBER R on R.CODIGOESCRIT = P.CODIGOESCRIT "
                            "and R.NUMERODCTOCR = P.NUMERODCTOCR where P.DATARCTOCR > R.DATAVCTOCR"), 0);
    // The same left join form as in the link checks, but here rows without a partner are wanted:
    // an instalment with no receipt is an open one.
    EXPECT_GT(contar(con(), "select count(*) from CONTARECEBER R left join CONTARECEBIDA P on P.CODIGOESCRIT = R.CODIGOESCRIT "
                            "and P.NUMERODCTOCR = R.NUMERODCTOCR where P.NUMERODCTOCR is null"), 0);
}

// The queries that other parts of the system run over these tables find their columns and rows.
TEST_P(DemoTest, QueriesOfTheConsultationsAndProcessesRunOverTheDemo)
{
    createSchema();
    suiteGerarEscritorioDemo(con(), {});
    // Each query names its parameter pCodigoEmpresa even where it is compared with a client or
    // person code, so that the loop below can bind them all in one way.
    struct Caso {
        const char* descricao;
        const char* sql;
        long long minimo;   // rows expected at least
    };
    // The minimums follow from the generated data for code 1. The billing master needs 12 rows,
    // one invoice a month; the detail needs 24, at least two item or tax lines per invoice; the
    // holiday join needs 13, the national holidays of 2025 for a single establishment.
    const Caso casos[] = {
        {"company configuration",
         "select G.CODIGOEMPRESA, G.CONTADORRESPCNPJ , C.NOMECONT , G.SOCIORESPCNPJ , S.NOMESOCIO , G.TIPOENQUAD from "
         "CFGEMPRESAGEM G join CONTADOR C on (G.CONTADORRESPCNPJ = C.CODIGOCONT) join SOCIO S on (G.CODIGOEMPRESA = "
         "S.CODIGOEMPRESA) and (G.SOCIORESPCNPJ = S.CODIGOSOCIO) where G.CODIGOEMPRESA = :pCodigoEmpresa",
         1},
        {"establishments with their lookups",
         "select E.CODIGOESTAB, EM.NOMEEMPRESA, ES.NOMEESTADO, M.NOMEMUNICIPIO, N.DESCRNATURJURIDICA, T.DESCRTABFERIADO, "
         "TL.DESCRTIPOLOGRADOURO from ESTAB E join EMPRESA EM on (EM.CODIGOEMPRESA = E.CODIGOEMPRESA) "
         "left join ESTADO ES on (ES.SIGLAESTADO = E.SIGLAESTADO) left join MUNICIPIO M on (M.CODIGOMUNICIPIO = "
         "E.CODIGOMUNICIPIO) left join NATURJURIDICA N on (N.CODIGONATURJURIDICA = E.CODIGONATURJURIDICA) "
         "left join TABELAFERIADO T on (T.CODIGOTABFERIADO = E.CODIGOTABFERIADO) left join TIPOLOGRADOURO TL on "
         "(TL.CODIGOTIPOLOGRADOURO = E.CODIGOTIPOLOGRADOURO) where E.CODIGOEMPRESA = :pCodigoEmpresa order by NOMEESTAB",
         1},
        {"status history",
         "select H.CODIGOESTAB, H.DATAEVENTO, H.TIPOEVENTOHISTORICO, H.MOTIVOHISTORICO, H.ANOTACOES, U.NOMEUSUARIO, "
         "H.DATAHORALCTO from HISTORICOEMPRESA H join ESTAB E on (E.CODIGOEMPRESA = H.CODIGOEMPRESA and E.CODIGOESTAB = "
         "H.CODIGOESTAB) join USUARIO U on (U.CODIGOUSUARIO = H.CODIGOUSUARIO) WHERE H.CODIGOEMPRESA = :pCodigoEmpresa",
         1},
        {"billing master",
         "SELECT SN.CODIGOESCRIT ,SN.CODIGOCLIENTE ,CL.RAZAOSOCIALCLIENTE ,SN.SERIENS ,SN.NUMERONS ,SN.DATAEMISSAONS "
         ",SN.VALORLIQUIDO FROM SERVICONOTA SN JOIN CLIENTE CL ON CL.CODIGOCLIENTE = SN.CODIGOCLIENTE join "
         "PessoaFinanceiro pf on pf.CodigoPessoaFin = cl.CodigoCliente WHERE pf.CodigoEmpresa = :pCodigoEmpresa AND "
         "SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal ORDER BY SN.CODIGOESCRIT, SN.SERIENS, SN.DATAEMISSAONS ",
         12},
        {"billing detail",
         "SELECT 'SRV' TIPO ,SI.CODIGOSERVICOESCRIT ,SE.DESCRSERVICOESCRIT ,SI.OBSSERVNOTAITEM ,SI.QTDADESERVNOTAITEM "
         ",SI.VALORUNITSERVNOTAITEM ,SI.VALORTOTALSERVNOTAITEM ,SN.CODIGOESCRIT ,SN.SERIENS ,SN.NUMERONS FROM "
         "SERVICONOTAITEM SI JOIN SERVICONOTA SN ON SN.CODIGOESCRIT = SI.CODIGOESCRIT AND SN.SERIENS = SI.SERIENS AND "
         "SN.NUMERONS = SI.NUMERONS JOIN SERVICOESCRIT SE ON SE.CODIGOSERVICOESCRIT = SI.CODIGOSERVICOESCRIT join "
         "PessoaFinanceiro pf on pf.CodigoPessoaFin = SN.CodigoCliente WHERE pf.CodigoEmpresa = :pCodigoEmpresa AND "
         "SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal UNION ALL SELECT 'IMP' TIPO ,SR.CODIGOIMPOSTO "
         "V,IM.DESCRIMPOSTO ,cast('' as varchar(50)) ,NULL ,NULL ,SR.VALORIMPOSTO ,SN.CODIGOESCRIT ,SN.SERIENS "
         ",SN.NUMERONS FROM SERVICONOTAIMPOSTO SR JOIN SERVICONOTA SN ON SN.CODIGOESCRIT = SR.CODIGOESCRIT AND "
         "SN.SERIENS = SR.SERIENS AND SN.NUMERONS = SR.NUMERONS JOIN IMPOSTO IM ON IM.CODIGOIMPOSTO = SR.CODIGOIMPOSTO "
         "AND IM.VARIACAOIMPOSTO = SR.VARIACAOIMPOSTO join PessoaFinanceiro pf on pf.CodigoPessoaFin = SN.CodigoCliente "
         "WHERE pf.CodigoEmpresa = :pCodigoEmpresa AND SN.DATAEMISSAONS BETWEEN :pDataInicial AND :pDataFinal ORDER BY "
         "1 DESC, 2 ",
         24},
        {"received instalments",
         "SELECT CRC.CODIGOESCRIT, CLI.CODIGOCLIENTE, CLI.RAZAOSOCIALCLIENTE, CRC.NUMERODCTOCR, CRC.DATAVCTOCR, "
         "CRR.DATARCTOCR, CRC.VALORCR, (DATEDIFF(day, CRR.DATARCTOCR, CRC.DATAVCTOCR)) DIASATRASO FROM CONTARECEBER CRC JOIN CLIENTE CLI ON CLI.CODIGOCLIENTE = CRC.CODIGOCLIENTE "
         "JOIN CONTARECEBIDA CRR ON (CRR.CODIGOESCRIT = CRC.CODIGOESCRIT AND CRR.NUMERODCTOCR = CRC.NUMERODCTOCR) join "
         "PessoaFinanceiro PF on PF.CodigoPessoaFin = CLI.CodigoCliente WHERE PF.CodigoEmpresa = :pCodigoEmpresa "
         "ORDER BY DIASATRASO DESC, DATAVCTOCR",
         1},
        // Whether company 1 has an open instalment depends on the draw: only the columns are checked.
        {"open instalments",
         "SELECT CRC.CODIGOESCRIT, CLI.CODIGOCLIENTE, CLI.RAZAOSOCIALCLIENTE, CRC.NUMERODCTOCR, CRC.DATAVCTOCR, "
         "CRC.VALORCR FROM CONTARECEBER CRC JOIN CLIENTE CLI ON CLI.CODIGOCLIENTE = CRC.CODIGOCLIENTE join "
         "PessoaFinanceiro PF on PF.CodigoPessoaFin = CLI.CodigoCliente LEFT JOIN CONTARECEBIDA CRR ON "
         "(CRR.CODIGOESCRIT = CRC.CODIGOESCRIT AND CRR.NUMERODCTOCR = CRC.NUMERODCTOCR) WHERE PF.CodigoEmpresa = "
         ":pCodigoEmpresa AND CRR.DATARCTOCR IS NULL ORDER BY DATAVCTOCR",
         0},
        {"contact generation: establishments",
         "select S.CODIGOEMPRESA ,S.NOMEEMPRESA ,E.CODIGOESTAB ,E.NOMEESTAB ,E.DDDFONE ,E.NUMEROFONE ,E.DDDFAX "
         ",E.NUMEROFAX ,E.EMAIL from ESTAB E join EMPRESA S on (E.CODIGOEMPRESA = S.CODIGOEMPRESA)  where "
         "S.CODIGOEMPRESA = :pCodigoEmpresa",
         1},
        {"contact generation: partners",
         "select S.CODIGOEMPRESA ,S.CODIGOSOCIO ,S.NOMESOCIO ,S.DDDFONE ,S.NUMEROFONE ,S.RAMAL ,S.DDDFAX ,S.NUMEROFAX "
         ",S.EMAIL from SOCIO S  where S.CODIGOEMPRESA = :pCodigoEmpresa",
         1},
        {"contact generation: clients that are not companies",
         "select C.CODIGOCLIENTE ,C.RAZAOSOCIALCLIENTE ,C.DDDFONECLIENTE ,C.NUMEROFONECLIENTE ,C.EMAILCLIENTE from "
         "CLIENTE C where C.CODIGOEMPRESA is null and C.CODIGOESTAB is null and C.CODIGOCLIENTE > :pCodigoEmpresa",
         1},
        {"contact generation: persons that are not clients",
         " select P.CODIGOPESSOA ,P.NOMEPESSOA ,P.DDDFONE ,P.NUMEROFONE ,P.EMAIL from PESSOA P left join CLIENTE C on "
         "(P.CODIGOPESSOA = C.CODIGOPESSOA) where C.CODIGOPESSOA is null and P.CODIGOPESSOA >= :pCodigoEmpresa",
         1},
        {"task generation: establishments and their holidays",
         "select E.CODIGOEMPRESA, E.CODIGOESTAB, F.DATAFERIADO from ESTAB E join FERIADO F on (F.CODIGOTABFERIADO = "
         "E.CODIGOTABFERIADO) where E.CODIGOEMPRESA = :pCodigoEmpresa order by E.CODIGOEMPRESA, E.CODIGOESTAB",
         13},
        {"supplier of an entry note",
         "select TIPOINSCR, INSCRFEDERAL, NOMEPESSOA from PESSOA where CODIGOPESSOA = :pCodigoEmpresa", 1},
        {"office service price and contracts",
         "select S.VALORSERVICOESCRIT from SERVICOESCRIT S join CLIENTESERVICOESCRIT C on C.CODIGOSERVICOESCRIT = "
         "S.CODIGOSERVICOESCRIT where C.CODIGOCLIENTE = :pCodigoEmpresa and C.CODIGOSERVICOESCRIT = 1",
         1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.descricao);
        nQuery q(con(), c.sql);
        // The value 1 serves as company, client and person code, so the demo must keep a record
        // under 1 for each of these.
        q.bind("pCodigoEmpresa", 1);
        // Only the two billing queries have a date range. It covers the default year, and a name
        // that appears twice in a query, as in the union of the billing detail, is bound once.
        if (q.hasParam("pDataInicial"))
            q.bind("pDataInicial", QDate(2025, 1, 1)).bind("pDataFinal", QDate(2025, 12, 31));
        q.exec();
        long long n = 0;
        while (q.next())
            ++n;
        // A minimum of 0 still tests something: the query has to run, so its tables and columns
        // must exist.
        EXPECT_GE(n, c.minimo);
    }
}

// A second run on the same database must be refused with EnError and must change nothing, so the
// generator cannot mix demo records into an office that is already there.
TEST_P(DemoTest, RefusesADatabaseWithCompanies)
{
    createSchema();
    suiteGerarEscritorioDemo(con(), {});
    const auto antes = contagens(con());
    EXPECT_THROW(suiteGerarEscritorioDemo(con(), {}), EnError);
    // The counts were taken after the first run, so they show both that no row was added and that
    // the first office is still there.
    EXPECT_EQ(contagens(con()), antes);
    // The error must not leave a transaction open, or later work on this connection would join it
    // unnoticed.
    EXPECT_FALSE(con().InTransaction());
}

// Tries one value below the range of the scale and one above the range of the month, each with the
// other options at their defaults.
TEST_P(DemoTest, RefusesBadOptions)
{
    createSchema();
    SuiteDemoOptions semEscala;
    semEscala.scale = 0;
    SuiteDemoOptions mesInvalido;
    mesInvalido.month = 13;
    EXPECT_THROW(suiteGerarEscritorioDemo(con(), semEscala), EnError);
    EXPECT_THROW(suiteGerarEscritorioDemo(con(), mesInvalido), EnError);
    // The schema exists and is still empty: neither refused call left even the administrator
    // behind.
    EXPECT_EQ(contar(con(), "select count(*) from USUARIO"), 0);
}

// Registers tarefas, then apontamentos, then tarefas again with another function. The run must
// call the new function first and apontamentos second, and the text "antiga" of the replaced one
// must not appear.
TEST_P(DemoTest, RegisteredStepsRunAfterTheGeneralDataInOrder)
{
    createSchema();
    EtapasDoTeste etapas;
    etapas.nomes = {"teste.tarefas", "teste.apontamentos"};
    QStringList ordem;
    // The steps hold ordem by reference, so they must not run after this test; etapas unregisters
    // them when the test ends.
    suiteRegisterDemoStep("teste.tarefas", [&](nDMConexao&, const SuiteDemoOptions&) { ordem << "antiga"; });
    suiteRegisterDemoStep("teste.apontamentos", [&](nDMConexao& c, const SuiteDemoOptions& o) {
        // The count of 12 proves that the companies are already written and visible on the
        // connection the step receives.
        ordem << QStringLiteral("apontamentos %1").arg(contar(c, "select count(*) from EMPRESA"));
        EXPECT_EQ(o.scale, 1);
    });
    // Registering a name again replaces its function and keeps its place.
    suiteRegisterDemoStep("teste.tarefas", [&](nDMConexao& c, const SuiteDemoOptions&) {
        ordem << QStringLiteral("tarefas %1").arg(contar(c, "select count(*) from ESTAB") > 0 ? "com filiais" : "vazio");
    });
    const QStringList nomes = suiteDemoSteps();
    EXPECT_LT(nomes.indexOf("teste.tarefas"), nomes.indexOf("teste.apontamentos"));

    suiteGerarEscritorioDemo(con(), {});
    // Comparing the whole list checks the order, the replacement and that each step ran exactly
    // once.
    EXPECT_EQ(ordem, QStringList({"tarefas com filiais", "apontamentos 12"}));
}

// A step that throws must undo the entire generation, general data included, and the error that
// comes out must name the step and keep its original text.
TEST_P(DemoTest, AFailingStepLeavesTheDatabaseEmpty)
{
    createSchema();
    EtapasDoTeste etapas;
    etapas.nomes = {"teste.falha"};
    suiteRegisterDemoStep("teste.falha", [](nDMConexao&, const SuiteDemoOptions&) { throw EnError("sem configuração"); });
    try {
        suiteGerarEscritorioDemo(con(), {});
        // Reached only if nothing was thrown; FAIL() then ends the test, and etapas still
        // unregisters the step on the way out.
        FAIL() << "the step's error must reach the caller";
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().contains("teste.falha"));
        EXPECT_TRUE(e.message().contains("sem configuração"));
    }
    EXPECT_FALSE(con().InTransaction());
    // The companies and holidays are general data, written before the step ran, so a count of zero
    // shows that the rollback covers them too.
    EXPECT_EQ(contar(con(), "select count(*) from EMPRESA"), 0);
    EXPECT_EQ(contar(con(), "select count(*) from FERIADO"), 0);
    // The step is removed here and not left to the destructor because the next generation must run
    // without it; clearing the list then spares a second removal.
    suiteUnRegisterDemoStep("teste.falha");
    etapas.nomes.clear();
    EXPECT_FALSE(suiteDemoSteps().contains("teste.falha"));
    // Generating again on the same connection proves the state is clean: the generator refuses a
    // database that has companies, so leftovers of the failed run would make this call throw.
    suiteGerarEscritorioDemo(con(), {});
    EXPECT_EQ(contar(con(), "select count(*) from EMPRESA"), 12);
}

// GoogleTest runs TEST_P cases only for a suite that has been instantiated with parameters; this
// line ties the DemoTest cases to them, and it has to name the fixture class.
VESC_DB_TEST_SUITE(DemoTest);
