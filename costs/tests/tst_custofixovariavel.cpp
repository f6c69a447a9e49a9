/*
 * Checks how a month's fixed and variable office costs are divided among departments and then
 * among client companies, and how the monthly totals built on them are stored. The first fixture
 * loads one small set of plan items, splits, costs and usage counts; its tests run the analysis
 * with different parameters and compare the result tables as lines of text. The second fixture
 * reuses that data for the process that writes totals per company and month. Changing an inserted
 * amount or count shifts expected values in several tests.
 */
#include "CustoProcessoTest.h"
#include "nSQL.h"

#include <QDate>

namespace {

// Departments 1 Contábil (60 %, accounting), 2 Fiscal (0 %, fiscal: no usage), 3 Pessoal (40 %, payroll).
// Plan (mask 9.99): 1 Despesas / 1.01 Aluguel (no split) / 1.02 Sistemas (33,33 % to each department) /
// 1.03 Energia (50 % to 1, 30 % to 3) / 2 Pessoal / 2.01 Pessoal Próprio / 2.01.01 Salários (deeper than the
// mask) / 3 Sem Uso. March 2024 fixed costs: Aluguel 1000 without department and 10 in department 1,
// Sistemas 100, Energia 100, Salários 300 in department 2: departments 693,33, 333,33 and 483,34.
// Usage: accounting 600 automatic entries of company 1 and 400 typed of company 2; payroll one automatic
// entry of each of companies 1, 2, 3.
class CustoFixoVariavel : public CustoProcessoTest {
protected:
    void SetUp() override
    {
        // A skip raised in the base SetUp only leaves that function, so it is asked for here;
        // otherwise the inserts below would still run.
        CustoProcessoTest::SetUp();
        if (IsSkipped())
            return;
        // A department finds its usage through CODIGOMODULO: accounting counts module 2, payroll
        // module 3, and nothing is counted for module 5, so fiscal has no usage. March holds 600 +
        // 400 + 3 = 1003 entries; the April row must stay out of that sum and gives April usage
        // without any cost.
        const char* sql[] = {
            "insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFCUSTOESCRIT) values (1, '9.99')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Um')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Dois')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (3, 'Três')",
            "insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values (1, 10, 1.5)",
            "insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) values (1, 'Contábil', 60, 2)",
            "insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) values (2, 'Fiscal', 0, 5)",
            "insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) values (3, 'Pessoal', 40, 3)",
            "insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT) "
            "values ('2024-03-01', 1, 2, 600, 0, 0)",
            "insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT) "
            "values ('2024-03-01', 2, 2, 0, 400, 0)",
            "insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT) "
            "values ('2024-03-01', 1, 3, 1, 0, 0)",
            "insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT) "
            "values ('2024-03-01', 2, 3, 1, 0, 0)",
            "insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT) "
            "values ('2024-03-01', 3, 3, 1, 0, 0)",
            "insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT) "
            "values ('2024-04-01', 3, 3, 50, 0, 0)",
        };
        for (const char* s : sql)
            con().exec(s);
        const struct { int c, t; const char* cl; const char* d; } itens[] = {
            {1, 1, "1", "Despesas"}, {2, 2, "1.01", "Aluguel"}, {3, 2, "1.02", "Sistemas"}, {4, 2, "1.03", "Energia"},
            {5, 1, "2", "Pessoal"}, {6, 1, "2.01", "Pessoal Próprio"}, {7, 2, "2.01.01", "Salários"}, {8, 1, "3", "Sem Uso"},
        };
        nQuery item(con(), "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, "
                           "VALORCUSTO) values (:c, :t, :cl, :d, 0)");
        for (const auto& i : itens)
            item.bind("c", i.c).bind("t", i.t).bind("cl", i.cl).bind("d", QString::fromUtf8(i.d)).exec();
        // Neither split reaches 100 %: item 3 adds up to 99,99 and item 4 to 80. The missing part
        // has to land somewhere, which the expected 33,34 and the second 50 show.
        const struct { int c, d; const char* p; } rateio[] = {{3, 1, "33.33"}, {3, 2, "33.33"}, {3, 3, "33.33"}, {4, 1, "50"}, {4, 3, "30"}};
        nQuery r(con(), "insert into CUSTOESCRITDEPART (CODIGOCUSTOESCRIT, CODIGODPTOESCRIT, PERCENTUALRATEIO) values (:c, :d, :p)");
        for (const auto& x : rateio)
            r.bind("c", x.c).bind("d", x.d).bind("p", nDecimal::parse(x.p)).exec();
        const struct { int c, seq, d; const char* v; } fixos[] = {{2, 1, 0, "1000"}, {2, 2, 1, "10"}, {3, 1, 0, "100"},
                                                                 {4, 1, 0, "100"}, {7, 1, 2, "300"}};
        nQuery f(con(), "insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, VALORCUSTO) values "
                        "('2024-03-01', :c, :s, :d, :v)");
        for (const auto& x : fixos) {
            f.bind("c", x.c).bind("s", x.seq).bind("v", nDecimal::parse(x.v));
            // Department 0 in the table above means none and is stored as null; a literal 0 would
            // read as a department code.
            x.d ? f.bind("d", x.d) : f.bindNull("d");
            f.exec();
        }
        // Variable costs: company 1 on Sistemas (split), company 2 on Aluguel in department 3.
        con().exec("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, VALORUNITCUSTO, QTDECUSTO, "
                   "TOTALCUSTO) values ('2024-03-10', 1, 3, 1, 10, 1, 10)");
        // Dated on the last day of March, so the expected 5,00 only appears if the period includes
        // its final day.
        con().exec("insert into CUSTOESCRITAPONT (DATACUSTO, CODIGOEMPRESA, CODIGOCUSTOESCRIT, SEQAPONT, CODIGODPTOESCRIT, "
                   "VALORUNITCUSTO, QTDECUSTO, TOTALCUSTO) values ('2024-03-31', 2, 2, 1, 3, 5, 1, 5)");
    }

    // Runs the analysis and returns the process for its output parameters. The name=value entries
    // are applied after the March default, so a pCompet among them replaces it. The check is an
    // EXPECT because a fatal assertion cannot be used in a function that returns a value; after a
    // failed run the caller still goes on.
    TnDMPowerParam& analise(const QStringList& params)
    {
        TnDMPowerParam& p = processo("TvEscDPCustoFixoCustoVariavel");
        p.SetParam("pCompet", "03/2024");
        for (const QString& kv : params)
            p.SetParam(kv.section('=', 0, 0), kv.section('=', 1));
        EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
        return p;
    }
    const nIResultTable& tabela(const QString& nome)
    {
        for (const auto& [n, t] : m_proc->TabelasResultado())
            if (n == nome)
                return *t;
        ADD_FAILURE() << "no table " << nome.toStdString();
        // Static, so the returned reference stays valid after the call; the caller sees a table
        // without rows, and the failure is already recorded.
        static nResultTable vazia;
        return vazia;
    }
    // A result table as lines of its columns (those named), values joined by blanks, nulls as "-".
    QStringList linhas(const QString& nome, const QStringList& cols)
    {
        const nIResultTable& t = tabela(nome);
        QStringList out;
        for (int r = 0; r < t.RowCount(); ++r) {
            QStringList v;
            for (const QString& c : cols) {
                int k = -1;
                for (int i = 0; i < t.ColumnCount(); ++i)
                    if (t.ColumnName(i).compare(c, Qt::CaseInsensitive) == 0)
                        k = i;
                EXPECT_GE(k, 0) << c.toStdString();
                const QVariant x = k >= 0 ? t.Value(r, k) : QVariant();
                // Only a variant that really holds an nDecimal gets two fixed places; canConvert
                // alone would also accept types that merely convert to it. Codes keep their own
                // form: company 1 with 600 entries reads "1 600.00".
                v << (x.isNull() ? QStringLiteral("-")
                                 : x.canConvert<nDecimal>() && x.userType() == qMetaTypeId<nDecimal>() ? x.value<nDecimal>().toString(2)
                                                                                                      : x.toString());
            }
            out << v.join(' ');
        }
        return out;
    }
};

// A fixed cost goes to its own department, else by the item's split, else by the departments'
// percentages. What rounding or an incomplete split leaves over goes to the last department, so
// 693,33 + 333,33 + 483,34 is still 1510,00.
TEST_P(CustoFixoVariavel, CustosFixosPorDepartamentoComORestoNoUltimo)
{
    TnDMPowerParam& p = analise({"pQuebra=0"});
    EXPECT_EQ(linhas("cdsCustoFixo", {"CodigoDptoEscrit", "CodigoCustoEscrit", "ValorCusto"}),
              (QStringList{"1 2 610.00", "1 3 33.33", "1 4 50.00",      // no split: 60 % of 1000 plus its own 10
                           "2 3 33.33", "2 7 300.00",                    // the 0 % department only by the item's split
                           "3 2 400.00", "3 3 33.34", "3 4 50.00"}));    // 33,33 % x 3: the last takes 33,34; 50/30: 50
    EXPECT_EQ(linhas("cdsDptoFixo", {"CodigoDptoEscrit", "DescrDptoEscrit", "ValorCusto"}),
              (QStringList{"1 Contábil 693.33", "2 Fiscal 333.33", "3 Pessoal 483.34"}));
    EXPECT_EQ(linhas("cdsCustoEscritFixo", {"CodigoCustoEscrit", "ValorCusto"}),
              (QStringList{"2 1010.00", "3 100.00", "4 100.00", "7 300.00"}));
    EXPECT_EQ(p.Param("pTotalCustoFixo"), "1510,00");
    // Cost of one entry: 693,33 / 1000 and 483,34 / 3; the department without usage costs 0 per entry.
    EXPECT_EQ(linhas("cdsCustoDptoConModFixo", {"CodigoDptoEscrit", "ValorCustoDpto", "ValorControleModulo", "ValorLancamento"}),
              (QStringList{"1 693.33 1000.00 0.69", "2 333.33 0.00 0.00", "3 483.34 3.00 161.11"}));
    EXPECT_EQ(p.Param("pTotalLancamento"), "1003");
    // Without pQuebra=1 the company table exists but stays empty; a missing table would fail in
    // tabela().
    EXPECT_TRUE(linhas("cdsCustoDptoConModFixoEmp", {"CodigoEmpresa"}).isEmpty());

    // April has usage but no costs: the run must still conclude, with a total of 0,00 and not an
    // empty text.
    TnDMPowerParam& abril = analise({"pQuebra=1", "pCompet=04/2024"});
    EXPECT_TRUE(linhas("cdsCustoFixo", {"ValorCusto"}).isEmpty());
    EXPECT_EQ(abril.Param("pTotalCustoFixo"), "0,00");
}

// Each department's cost is divided among the companies by their usage of its module, each share
// rounded to the cent and the last company taking what is left.
TEST_P(CustoFixoVariavel, PartesDasEmpresasSomamOCustoDeCadaDepartamento)
{
    TnDMPowerParam& p = analise({"pQuebra=1", "pComplexidade=2"});
    // Payroll shows the rest: 483,34 / 3 is 161,113, so two companies get 161,11 and the third
    // 161,12. For fiscal, 333,33 x 601 / 1003 gives 199,73 and 333,33 x 401 / 1003 gives 133,27,
    // leaving 0,33. Company 3 has no accounting entries and so no accounting row.
    EXPECT_EQ(linhas("cdsCustoDptoConModFixoEmp", {"CodigoEmpresa", "CodigoDptoEscrit", "ValorControleModulo", "ValorLancamento"}),
              (QStringList{// Contábil by usage 600/400: 416,00 and the rest 277,33.
                           "1 1 600.00 416.00", "1 2 0.00 199.73", "1 3 1.00 161.11",
                           // Fiscal has no usage: spread by each company's whole usage (601, 401, 1 of 1003).
                           "2 1 400.00 277.33", "2 2 0.00 133.27", "2 3 1.00 161.11",
                           "3 2 0.00 0.33", "3 3 1.00 161.12"}));
    EXPECT_EQ(linhas("cdsModuloEmp", {"CodigoEmpresa", "Qtdade"}), (QStringList{"1 601.00", "2 401.00", "3 1.00"}));
    // Company totals add up, to the cent, to the month's fixed cost; complexity 1,5 only for company 1.
    EXPECT_EQ(linhas("cdsEmpresaDptoFixo", {"CodigoEmpresa", "CustoFixoDpto", "CustoFixoDptoComplexidade", "Complexidade"}),
              (QStringList{"1 776.84 1165.26 1.50", "2 571.71 - -", "3 161.45 - -"}));
    EXPECT_EQ(p.Param("pTotalValorComplexidadeFixo"), "1165,26");

    // Only typed entries: company 2 alone has usage, so every department falls on it.
    analise({"pQuebra=1", "pDigitImport=2", "pComplexidade=3"});
    // Accounting follows the 400 typed entries; payroll now counts none, so it is spread by whole
    // usage just as fiscal is.
    EXPECT_EQ(linhas("cdsEmpresaDptoFixo", {"CodigoEmpresa", "CustoFixoDpto"}), QStringList{"2 1510.00"});
    // Payroll keeps its row with a count of 0, because its usage records exist; fiscal has no
    // record and so no row.
    EXPECT_EQ(linhas("cdsModulo", {"CodigoDptoEscrit", "Qtdade"}), (QStringList{"1 400.00", "3 0.00"}));
}

// The company breakdown must not alter the department figures, so both runs are held against one
// list: Sistemas 10 splits into 3,33, 3,33 and 3,34, and Aluguel 5 stays in department 3.
TEST_P(CustoFixoVariavel, CustosVariaveisIguaisComESemQuebraPorCliente)
{
    const QStringList esperado{"1 3 3.33", "2 3 3.33", "3 2 5.00", "3 3 3.34"};
    analise({"pQuebra=0"});
    EXPECT_EQ(linhas("cdsCustoVariavel", {"CodigoDptoEscrit", "CodigoCustoEscrit", "TotalCusto"}), esperado);
    TnDMPowerParam& p = analise({"pQuebra=1", "pComplexidade=2"});
    EXPECT_EQ(linhas("cdsCustoVariavel", {"CodigoDptoEscrit", "CodigoCustoEscrit", "TotalCusto"}), esperado);
    // The company's own split keeps the remainder too: 10,00 in full.
    EXPECT_EQ(linhas("cdsCustoVariavelEmp", {"CodigoEmpresa", "CodigoDptoEscrit", "CodigoCustoEscrit", "TotalCusto"}),
              (QStringList{"1 1 3 3.33", "1 2 3 3.33", "1 3 3 3.34", "2 3 2 5.00"}));
    EXPECT_EQ(linhas("cdsCustoDptoConModVariavelEmp", {"CodigoEmpresa", "CodigoDptoEscrit", "ValorCustoDpto", "ValorControleModulo"}),
              (QStringList{"1 1 3.33 600.00", "1 2 3.33 0.00", "1 3 3.34 1.00", "2 3 5.00 1.00"}));
    EXPECT_EQ(linhas("cdsEmpresaDptoVariavel", {"CodigoEmpresa", "CustoVariavelDpto", "CustoVariavelDptoComplexidade"}),
              (QStringList{"1 10.00 15.00", "2 5.00 -"}));
    // The two totals agree only by coincidence of the data: the first is 10 + 5 over both
    // companies, the second 10 x 1,5 for company 1 alone.
    EXPECT_EQ(p.Param("pTotalCustoVariavel"), "15,00");
    EXPECT_EQ(p.Param("pTotalValorComplexidadeVariavel"), "15,00");
}

// In the filter a semicolon separates entries and two dots give a range; 2;3..5 mixes both and
// reaches past the last company without an error. The filter narrows the rows per company, not the
// counts or the department totals.
TEST_P(CustoFixoVariavel, FiltroDeEmpresasSoNosDadosPorEmpresa)
{
    const struct {
        const char* filtro;
        QStringList empresas;
    } casos[] = {{"1;3", {"1", "3"}}, {"1..2", {"1", "2"}}, {"2;3..5", {"2", "3"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.filtro);
        analise({"pQuebra=1", QStringLiteral("pCodigoEmpresa=") + c.filtro});
        QStringList vistas = linhas("cdsCustoDptoConModFixoEmp", {"CodigoEmpresa"});
        vistas.removeDuplicates();
        EXPECT_EQ(vistas, c.empresas);
        // Only containment is checked, since company 3 has no variable cost and would be absent
        // from an exact list.
        for (const QString& e : linhas("cdsCustoDptoConModVariavelEmp", {"CodigoEmpresa"}))
            EXPECT_TRUE(c.empresas.contains(e));
        // Departments and counts still cover every company.
        EXPECT_EQ(linhas("cdsModuloEmp", {"CodigoEmpresa"}).size(), 3);
        EXPECT_EQ(linhas("cdsDptoFixo", {"ValorCusto"}), (QStringList{"693.33", "333.33", "483.34"}));
    }
}

TEST_P(CustoFixoVariavel, DemonstrativoClassificadoComSubtotaisPorNivel)
{
    // With pQuebraTotDpto=1 each plan code is totalled over the whole office; with 2 the tree is
    // repeated inside each department.
    analise({"pOrdenar=3", "pQuebraTotDpto=1"});
    // Each item once, whatever number of cost rows reached it; the title with nothing under it is left out;
    // the item deeper than the mask gets its subtotal.
    EXPECT_EQ(linhas("cdsCustoDptoTotalFixo", {"ClassifCustoEscrit", "TipoCustoEscrit", "ValorCusto"}),
              (QStringList{"1 1 1210.00", "1.01 2 1010.00", "1.02 2 100.00", "1.03 2 100.00", "2 1 300.00", "2.01 1 300.00",
                           "2.01.01 2 300.00"}));
    // The plan: one row per (department, item) pair, then every title.
    EXPECT_EQ(linhas("cdsCustoFixoClassif", {"ClassifCustoEscrit", "CodigoDptoEscrit", "ValorCusto"}).mid(0, 3),
              (QStringList{"1.01 1 610.00", "1.02 1 33.33", "1.03 1 50.00"}));
    analise({"pOrdenar=3", "pQuebraTotDpto=2"});
    EXPECT_EQ(linhas("cdsCustoDptoTotalFixo", {"CodigoDptoEscrit", "ClassifCustoEscrit", "ValorCusto"}),
              (QStringList{"1 1 693.33", "1 1.01 610.00", "1 1.02 33.33", "1 1.03 50.00",
                           "2 1 33.33", "2 1.02 33.33", "2 2 300.00", "2 2.01 300.00", "2 2.01.01 300.00",
                           "3 1 483.34", "3 1.01 400.00", "3 1.02 33.34", "3 1.03 50.00"}));
    EXPECT_EQ(linhas("cdsCustoDptoTotalVariavel", {"CodigoDptoEscrit", "ClassifCustoEscrit", "ValorCusto"}),
              (QStringList{"1 1 3.33", "1 1.02 3.33", "2 1 3.33", "2 1.02 3.33", "3 1 8.34", "3 1.01 5.00", "3 1.02 3.34"}));
}

// Two users of company 1, one of them on the last day of March, are joined in one row: 3600 + 60 =
// 3660. The 999 of 1 April must be left out.
TEST_P(CustoFixoVariavel, TempoEPaginasPorEmpresa)
{
    con().exec("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) values "
               "('2024-03-05', 1, 1, 1, 1, 3600)");
    con().exec("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) values "
               "('2024-03-31', 1, 2, 1, 1, 60)");
    con().exec("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) values "
               "('2024-04-01', 1, 2, 1, 1, 999)");
    con().exec("insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
               "NUMEROVEZIMPRESSO) "
               "values ('2024-03-07', 2, 1, 'vEscRRTempoUso', 1, 12, 1)");
    analise({"pQuebra=1", "pDemonstrar=1"});
    EXPECT_EQ(linhas("cdsTempoUso", {"CODIGOEMPRESA", "NOMEEMPRESA", "TEMPOUSO"}), QStringList{"1 Um 3660"});
    EXPECT_EQ(linhas("cdsImpressaoRelat", {"CODIGOEMPRESA", "QTDEPAGINA"}), QStringList{"2 12"});
}
} // namespace

VESC_DB_TEST_SUITE(CustoFixoVariavel);

namespace {
// Inherits the data and helpers but not the tests: those belong to the other suite and are not run
// again here.
class ApurarCustoModulo : public CustoFixoVariavel {
protected:
    // Only prepares the run; the caller executes it, since one case expects an exception. An empty
    // company list means every company.
    TnDMPowerParam& apurar(const QString& ini, const QString& fim, const QString& empresas = {})
    {
        TnDMPowerParam& p = processo("TvEscDPApurarCustoModulo");
        p.SetParam("pDataInicial", ini);
        p.SetParam("pDataFinal", fim);
        p.SetParam("pCodigoEmpresa", empresas);
        return p;
    }
};

TEST_P(ApurarCustoModulo, GravaOsTotaisImpressosDeCadaEmpresaEMes)
{
    con().exec("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) values "
               "('2024-03-05', 1, 1, 1, 1, 3725)");
    con().exec("insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
               "NUMEROVEZIMPRESSO) values ('2024-03-07', 2, 1, 'vEscRRTempoUso', 1, 12, 1)");
    // The fifth value of a stored line adds the variable cost to the fixed one: 776,84 + 10 =
    // 786,84 and 571,71 + 5 = 576,71; company 3 has none.
    TnDMPowerParam& p = apurar("03/2024", "05/2024");
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // March: the fixed shares add up to 1510,00; the variable costs are the companies' own. April (usage
    // but no costs) and May print no company and leave no rows.
    EXPECT_EQ(totaisApont(), (QStringList{"1 03/2024 3725 776.84 786.84 0", "2 03/2024 0 571.71 576.71 12", "3 03/2024 0 161.45 161.45 0"}));
    EXPECT_TRUE(p.FraListaMensagem().Textos().contains("Mes: 05/2024 - Não há dados para imprimir."))
        << p.FraListaMensagem().Textos().join("|").toStdString();

    // One company replaces only its own rows; a failure in the middle keeps everything.
    con().exec("update TOTALCUSTOAPONT set QTDEIMPRESSAO = 99");
    // The 99 written above marks the stored rows: afterwards company 2 is back to 12 pages while
    // the others keep 99. Its share is still 571,71, so the costs are divided by every company's
    // usage and not just the selected one's.
    TnDMPowerParam& uma = apurar("03/2024", "03/2024", "2");
    EXPECT_EQ(uma.ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(totaisApont(), (QStringList{"1 03/2024 3725 776.84 786.84 99", "2 03/2024 0 571.71 576.71 12", "3 03/2024 0 161.45 161.45 99"}));
    const QStringList antes = totaisApont();
    nUnRegisterClass("TvEscDPCustoFixoCustoVariavel");
    TnDMPowerParam& falha = apurar("03/2024", "04/2024");
    EXPECT_ANY_THROW(falha.ExecutarProcesso());
    EXPECT_TRUE(falha.FraListaMensagem().Textos().contains("Tudo cancelado"));
    // The 99 marks make this strict: March rows written again would carry the real page counts.
    EXPECT_EQ(totaisApont(), antes);
}
} // namespace

VESC_DB_TEST_SUITE(ApurarCustoModulo);
