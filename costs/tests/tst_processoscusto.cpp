/*
 * Runs the cost processes by class name against a real database and checks the outcome, the
 * messages and the rows they leave. Each test starts from the rows its fixture's SetUp inserts,
 * adds its own with the small insert helpers, gets a process from processo(), sets its parameters
 * as text and calls ExecutarProcesso(). The optional list given to processo() holds the answers to
 * the questions the process asks. The tables are then read back as compact text lines, so one
 * comparison covers keys, values and row count. ImportarPlano builds on ProcessosCusto but swaps
 * its cost items for a chart of accounts.
 */
#include "CustoProcessoTest.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QDate>

namespace {

// The seeded rows are chosen for the links the import follows: items 2 and 3 are analytic (type 2)
// and tied to accounts 4001 and 4002 of company 1, while item 1 is a title with no account.
// Department 1 owns cost centre 10 of company 1; department 2 has no cost centre.
class ProcessosCusto : public CustoProcessoTest {
protected:
    void SetUp() override
    {
        CustoProcessoTest::SetUp();
        // A skip inside the base SetUp returns from that function alone, so it has to be tested
        // here before the connection is used.
        if (IsSkipped())
            return;
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Escritório')");
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Filial')");
        const char* sql[] = {
            "insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO, CODIGOEMPRESA, "
            "CODIGOCENTROCUSTO) values (1, 'Contábil', 60, 2, 1, 10)",
            "insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
            "values (2, 'Pessoal', 40, 3)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
            "values (1, 1, '1', 'Despesas', 0)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO, "
            "CODIGOEMPRESA, CONTACTB) values (2, 2, '1.01', 'Aluguel', 0, 1, 4001)",
            "insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO, "
            "CODIGOEMPRESA, CONTACTB) values (3, 2, '1.02', 'Energia', 0, 1, 4002)",
        };
        for (const char* s : sql)
            con().exec(s);
    }
    // Dates are dd/MM/yyyy and values use a decimal comma, so "850,40" is stored as 850.40. The
    // caller chooses seq, which has to differ between rows of the same month and item for fixos()
    // to list them in a fixed order.
    void fixo(const char* compet, int custo, int seq, const char* valor, int dpto = 0)
    {
        nQuery q(con(), "insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, VALORCUSTO) "
                        "values (:c, :i, :s, :d, :v)");
        q.bind("c", QDate::fromString(compet, "dd/MM/yyyy")).bind("i", custo).bind("s", seq).bind("v", nDecimal::parse(valor));
        // Department 0 means none and is stored as null, which fixos() prints as "-".
        if (dpto)
            q.bind("d", dpto);
        else
            q.bindNull("d");
        q.exec();
    }
    // The fixed costs of a month as "item/seq dpto value" lines in key order.
    QStringList fixos(const QDate& compet)
    {
        QStringList out;
        nQuery q(con(), "select CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, VALORCUSTO from CUSTOESCRITFIXO where "
                        "COMPETCUSTO = :c order by 1, 2");
        q.bind("c", compet);
        q.exec();
        // Values print with two decimals whatever the engine returns, so item 2, sequence 1, no
        // department and 6500 give "2/1 - 6500.00" on each of them.
        while (q.next())
            out << QStringLiteral("%1/%2 %3 %4")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toInt())
                       .arg(q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString())
                       .arg(nDecimal::fromVariant(q.value(3)).toString(2));
        return out;
    }
    // Writes one accounting entry. The accounts are QVariants so that an entry can lack a side: an
    // invalid QVariant is stored as null.
    void lcto(int empresa, long long chave, const char* data, QVariant deb, QVariant cred, const char* valor)
    {
        nQuery q(con(), "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, DATALCTOCTB, CONTACTBDEB, CONTACTBCRED, VALORLCTOCTB) "
                        "values (:e, :k, :d, :db, :cr, :v)");
        q.bind("e", empresa).bind("k", chave).bind("d", QDate::fromString(data, "dd/MM/yyyy")).bind("v", nDecimal::parse(valor));
        deb.isValid() ? q.bind("db", deb) : q.bindNull("db");
        cred.isValid() ? q.bind("cr", cred) : q.bindNull("cr");
        q.exec();
    }
    // Writes the share of an entry that falls to one cost centre. empresa and chave must repeat
    // those of the lcto() row being split, and the shares of one account should add up to that
    // entry's value.
    void ger(int empresa, long long chave, long long conta, int centro, const char* valor)
    {
        nQuery q(con(), "insert into LCTOGER (CODIGOEMPRESA, CHAVELCTOCTB, CONTACTB, CODIGOCENTROCUSTO, VALORLCTOGER) values "
                        "(:e, :k, :c, :cc, :v)");
        q.bind("e", empresa).bind("k", chave).bind("c", conta).bind("cc", centro).bind("v", nDecimal::parse(valor)).exec();
    }
};

// The copy is checked with gaps in it on purpose: item 2 has two sequences, one of them without a
// department, so a copy that renumbered rows or filled in departments would show.
TEST_P(ProcessosCusto, DuplicarCustosFixosCopiaOMesComSequenciasEDepartamentos)
{
    fixo("01/01/2024", 2, 1, "6500", 2);
    fixo("01/01/2024", 2, 2, "100");
    fixo("01/01/2024", 3, 1, "850,40", 1);
    TnDMPowerParam& p = processo("TvEscDPGerarCustosFixos");
    p.SetParam("CompetOrig", "01/2024");
    EXPECT_EQ(p.Param("CompetDest"), "02/2024");   // the month after is proposed
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    const QStringList janeiro{"2/1 2 6500.00", "2/2 - 100.00", "3/1 1 850.40"};
    EXPECT_EQ(fixos(QDate(2024, 2, 1)), janeiro);
    EXPECT_TRUE(mensagens().contains("Quantidade de custos fixos gerados: 3"));

    // An occupied destination is replaced only on "Sim".
    fixo("01/03/2024", 3, 1, "1");
    // Same source month as before, now with one row waiting in March. Its value of 1.00 differs
    // from January's 850.40 for the same key 3/1, which tells a kept row from a replaced one.
    TnDMPowerParam& nao = processo("TvEscDPGerarCustosFixos", {"Não"});
    nao.SetParam("CompetOrig", "01/2024");
    nao.SetParam("CompetDest", "03/2024");
    EXPECT_EQ(nao.ExecutarProcesso(), nResultadoProcesso::Interrompido);
    EXPECT_EQ(fixos(QDate(2024, 3, 1)), QStringList{"3/1 - 1.00"});
    TnDMPowerParam& sim = processo("TvEscDPGerarCustosFixos", {"Sim"});
    sim.SetParam("CompetOrig", "01/2024");
    sim.SetParam("CompetDest", "03/2024");
    EXPECT_EQ(sim.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // The old 3/1 of 1.00 is gone and January's three rows stand in its place, so the destination
    // is emptied first and not merged.
    EXPECT_EQ(fixos(QDate(2024, 3, 1)), janeiro);
}

// With source and destination equal, clearing the destination would delete the very rows to be
// copied. "Sim" is supplied so that a process that did ask would go ahead, and the loss would show
// in the final comparison.
TEST_P(ProcessosCusto, DuplicarParaOMesmoMesERecusadoSemApagarNada)
{
    fixo("01/01/2024", 2, 1, "6500");
    TnDMPowerParam& p = processo("TvEscDPGerarCustosFixos", {"Sim"});
    p.SetParam("CompetOrig", "01/2024");
    p.SetParam("CompetDest", "01/2024");
    try {
        p.ExecutarProcesso();
        // Without this line a normal return would skip the catch block, and the missing refusal
        // would go unnoticed.
        ADD_FAILURE() << "accepted";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.message(), vEscSCompetOrigemIgualDestino);
    }
    EXPECT_EQ(fixos(QDate(2024, 1, 1)), QStringList{"2/1 - 6500.00"});
    EXPECT_TRUE(m_dialogs.log.isEmpty());   // refused before any question
}

// Each entry stands for one rule of the import: sign by side, split by cost centre, and the
// filters by account, company and date. Only entries 1, 2 and 3 may reach the fixed costs.
TEST_P(ProcessosCusto, ImportarDaContabilidadeDebitosCreditosECentrosDeCusto)
{
    lcto(1, 1, "05/03/2024", 4001, 1001, "6500");          // rent: debit
    lcto(1, 2, "10/03/2024", 1001, 4002, "120,50");        // energy: a credit (refund)
    lcto(1, 3, "12/03/2024", 4002, 1001, "900");           // energy split over two cost centres
    ger(1, 3, 4002, 10, "600");
    ger(1, 3, 4002, 99, "300");                            // centre without department
    lcto(1, 4, "15/03/2024", 4003, 1001, "77");            // an account of no cost item
    lcto(2, 5, "15/03/2024", 4001, 1001, "88");            // same account, another company
    lcto(1, 6, "01/04/2024", 4001, 1001, "1");             // outside the dates
    TnDMPowerParam& p = processo("TvEscDPImportarCustoEscritFixo");
    p.SetParam("pCompet", "03/2024");
    p.SetParam("pDataIni", "01/03/2024");
    p.SetParam("pDataFim", "31/03/2024");
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // Entry 1 gives 2/1. Entry 2 credits the account, so its 120.50 turns negative as 3/1. Entry 3
    // comes in as its two shares, 600 for centre 10 (department 1) and 300 for centre 99 (no
    // department, hence the warning), and not also as 900. Sequences count per item, so item 3
    // reaches 3.
    EXPECT_EQ(fixos(QDate(2024, 3, 1)), (QStringList{"2/1 - 6500.00", "3/1 - -120.50", "3/2 1 600.00", "3/3 - 300.00"}));
    EXPECT_TRUE(mensagens().contains("Empresa - 0001 / Centro de Custo - 0099 Não possuí relacionamento com departamento"));
    EXPECT_TRUE(mensagens().contains("Custos Fixos gerados: 4"));
}

// The rows are not reset between the answers, so each case starts from what the one before it
// left.
TEST_P(ProcessosCusto, ImportarSobreMesComDadosPerguntaTresVezes)
{
    lcto(1, 1, "05/03/2024", 4001, 1001, "6500");
    fixo("01/03/2024", 2, 1, "10");
    struct Caso {
        const char* resposta;
        nResultadoProcesso resultado;
        QStringList esperado;
    };
    // The order matters: "Cancelar" must find the single row of 10.00, "Não" adds 2/2 after it,
    // and "Sim" must then clear both and write 6500.00 as 2/1 again. Moving a case changes the
    // expected rows of those after it.
    const Caso casos[] = {
        {"Cancelar", nResultadoProcesso::Interrompido, {"2/1 - 10.00"}},
        {"Não", nResultadoProcesso::Concluido, {"2/1 - 10.00", "2/2 - 6500.00"}},   // kept and added to
        {"Sim", nResultadoProcesso::Concluido, {"2/1 - 6500.00"}},                   // replaced
    };
    for (const Caso& c : casos) {
        // Names the answer in a failure message, since the three cases share the same assertions.
        SCOPED_TRACE(c.resposta);
        TnDMPowerParam& p = processo("TvEscDPImportarCustoEscritFixo", {c.resposta});
        p.SetParam("pCompet", "03/2024");
        p.SetParam("pDataIni", "01/03/2024");
        p.SetParam("pDataFim", "31/03/2024");
        EXPECT_EQ(p.ExecutarProcesso(), c.resultado);
        EXPECT_EQ(fixos(QDate(2024, 3, 1)), c.esperado);
    }
}

// Even with "Sim" ready for the replace question, an import that finds no entries must not clear
// the month first: the row of 10.00 has to survive.
TEST_P(ProcessosCusto, ImportarSemLancamentosAvisaENaoMexe)
{
    fixo("01/03/2024", 2, 1, "10");
    TnDMPowerParam& p = processo("TvEscDPImportarCustoEscritFixo", {"Sim"});
    p.SetParam("pCompet", "03/2024");
    p.SetParam("pDataIni", "01/03/2024");
    p.SetParam("pDataFim", "31/03/2024");
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Interrompido);
    EXPECT_TRUE(mensagens().contains("Não foram encontrados registros na contabilidade para importação"));
    EXPECT_EQ(fixos(QDate(2024, 3, 1)), QStringList{"2/1 - 10.00"});
}
// The refused run comes first and the accepted one second on the same plan, so the second also
// shows that the refusal left nothing half done.
TEST_P(ProcessosCusto, AlterarEstruturaReformataOPlanoTudoOuNada)
{
    con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFCUSTOESCRIT) values (1, '9.99')");
    // Leaves a gap after 1.01. Item 3 must become 1.005; a process that renumbered the children
    // would give 1.002.
    con().exec("update CUSTOESCRIT set CLASSIFCUSTOESCRIT = '1.05' where CODIGOCUSTOESCRIT = 3");
    // Reads the database on each call, so the same lambda serves before and after a run.
    auto classif = [&](int c) {
        return PegarValorCampo(con(), "CUSTOESCRIT", "CLASSIFCUSTOESCRIT", "CODIGOCUSTOESCRIT = " + QString::number(c)).toString();
    };
    auto mascara = [&] { return PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFCUSTOESCRIT").toString(); };

    // A mask that drops a level stops with the format error and changes nothing.
    TnDMPowerParam& recusa = processo("TvEscDPAlterarClassifCustoEscrit", {"Sim"});
    recusa.SetParam("pNewMasc", "9");
    try {
        recusa.ExecutarProcesso();
        ADD_FAILURE() << "accepted";
    } catch (const EnError& e) {
        // Only the fixed beginning is compared, because the message goes on after it.
        EXPECT_TRUE(e.message().startsWith(vEscSAlterarEstrPCustoEscritErroFinal)) << e.message().toStdString();
    }
    EXPECT_EQ(classif(3), "1.05");
    EXPECT_EQ(mascara(), "9.99");

    TnDMPowerParam& p = processo("TvEscDPAlterarClassifCustoEscrit", {"Sim"});
    // Called by hand here, with no window; the mask in force is expected in pMascAtual after it.
    p.DepoisConfigurar(nullptr);
    EXPECT_EQ(p.Param("pMascAtual"), "9.99");
    // The second level grows from two digits to three, so 1.01 is padded to 1.001 while the
    // one-digit first level stays as it is. Item 1 keeps the text "1" but still counts among the
    // three altered items.
    p.SetParam("pNewMasc", "9.999");
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(classif(1), "1");
    EXPECT_EQ(classif(2), "1.001");
    EXPECT_EQ(classif(3), "1.005");
    EXPECT_EQ(mascara(), "9.999");
    EXPECT_EQ(p.Param("pMascAtual"), "9.999");
    EXPECT_TRUE(mensagens().contains("3 custo(s) alterado(s)."));
}

// Specific chart of company 1: groups 1 and 2 share a mask, group 3 has another one. Titles 12000 and
// 20000 are past the cost codes; the analytic account 3 comes after them in the import's order.
class ImportarPlano : public ProcessosCusto {
protected:
    void SetUp() override
    {
        ProcessosCusto::SetUp();
        if (IsSkipped())
            return;
        // The import refuses a cost plan that has items, so the three rows of the base fixture
        // have to go.
        con().exec("delete from CUSTOESCRIT");
        con().exec("insert into CFGPLANOESPEC (CODIGOEMPRESA, MASCGRUPO1, MASCGRUPO2, MASCGRUPO3) values "
                   "(1, '9.9.99', '9.9.99', '9.99.99')");
        // Columns are account, type (1 title, 2 analytic), classification and description. The
        // first digit of the classification is the group, and each group has a title of its own at
        // that level, such as account 30 for group 3.
        const struct { long long conta; int tipo; const char* classif; const char* descr; } contas[] = {
            {1, 1, "1", "Ativo"},         {12000, 1, "1.1", "Circulante"}, {150, 2, "1.1.01", "Caixa"},
            {2, 1, "2", "Passivo"},       {20000, 1, "2.1", "Fornecedores"}, {3, 2, "2.1.01", "Fornecedor A"},
            {30, 1, "3", "Receitas"},     {31, 2, "3.01.01", "Serviços"},
        };
        // One query serves all the accounts: the loop binds the four varying values again and
        // executes it once per row.
        nQuery ins(con(), "insert into PLANOESPEC (CODIGOEMPRESA, CONTACTB, TIPOCONTA, CLASSIFCONTA, DESCRCONTA, NATURSALDO) "
                          "values (1, :c, :t, :cl, :d, 1)");
        for (const auto& c : contas)
            ins.bind("c", c.conta).bind("t", c.tipo).bind("cl", c.classif).bind("d", QString::fromUtf8(c.descr)).exec();
    }
    // The cost plan as "code type classification description account" lines in code order.
    QStringList plano()
    {
        QStringList out;
        nQuery q(con(), "select CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, CONTACTB, "
                        "CODIGOEMPRESA, VALORCUSTO, CODIGODPTOESCRIT from CUSTOESCRIT order by 1");
        q.exec();
        while (q.next()) {
            // These three expectations hold for every imported item: company 1, value zero, no
            // department. They make plano() unfit for rows inserted by hand without a company.
            EXPECT_EQ(q.value(5).toInt(), 1);
            EXPECT_EQ(nDecimal::fromVariant(q.value(6)), nDecimal());
            EXPECT_TRUE(q.value(7).isNull());
            out << QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toInt()).arg(q.value(1).toInt())
                       .arg(q.value(2).toString(), q.value(3).toString()).arg(q.value(4).toLongLong());
        }
        return out;
    }
    QString mascara() { return PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFCUSTOESCRIT").toString(); }
};

TEST_P(ImportarPlano, GruposDeMesmaMascaraReservandoOsCodigosAbaixoDe10000)
{
    TnDMPowerParam& p = processo("TvEscDPImportarPlanoEspec");
    p.SetParam("pCodigoEmpresa", "1");
    // The quoted form of the list; the other tests pass plain digits such as "1;3", and both have
    // to be understood.
    p.SetParam("pClassifConta", "'1';'2'");
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Concluido);
    // 150 and 3 keep their numbers; the titles past 9999 take the codes after the highest reserved one
    // (without the reservation 12000 would take 3 and the account 3 would collide).
    EXPECT_EQ(plano(), (QStringList{"1 1 1 Ativo 1", "2 1 2 Passivo 2", "3 2 2.1.01 Fornecedor A 3",
                                    "150 2 1.1.01 Caixa 150", "151 1 1.1 Circulante 12000", "152 1 2.1 Fornecedores 20000"}));
    EXPECT_EQ(mascara(), "9.9.99");
    // Three accounts from group 1 and three from group 2; the two of group 3 stay out because it
    // was not chosen. The codes under 10000 are 1, 2, 3 and 150, so 12000 becomes 151 and 20000
    // becomes 152.
    EXPECT_TRUE(mensagens().contains("Custos importados: 6"));
}

// Goes through the refusals one cause at a time. The setup for each must pass the other checks, or
// the wrong refusal would satisfy the test.
TEST_P(ImportarPlano, RecusasAntesDeQualquerMudanca)
{
    // Groups 1 and 3 differ in mask (9.9.99 against 9.99.99). "12" and "A" are not a single group
    // digit, and "4" is one but has no mask, which gets its own message naming the group.
    const struct {
        const char* grupos;
        QString erro;
    } casos[] = {
        {"1;3", vEscSGruposCtbMascaraDiferente},
        {"", vEscSGruposCtbMascaraDiferente},    // all nine groups: 3 differs, 4-9 have no mask
        {"12", vEscSApenasClassifInicial},
        {"A", vEscSApenasClassifInicial},
        {"4", nFormat(vEscSPlanoEspecSemMascara, {"4"})},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.grupos);
        TnDMPowerParam& p = processo("TvEscDPImportarPlanoEspec");
        p.SetParam("pCodigoEmpresa", "1");
        p.SetParam("pClassifConta", c.grupos);
        try {
            p.ExecutarProcesso();
            ADD_FAILURE() << "accepted";
        } catch (const EnError& e) {
            EXPECT_EQ(e.message(), c.erro);
        }
        // Inside the loop, so that rows left by a refused run are reported under the input that
        // caused them.
        EXPECT_TRUE(plano().isEmpty());
    }
    // A group whose own account is analytic.
    con().exec("update PLANOESPEC set TIPOCONTA = 2 where CONTACTB = 30");
    // Gives group 3 the mask of group 1; otherwise "1;3" would be refused for differing masks and
    // the type of account 30 would go untested.
    con().exec("update CFGPLANOESPEC set MASCGRUPO3 = '9.9.99'");
    TnDMPowerParam& a = processo("TvEscDPImportarPlanoEspec");
    a.SetParam("pCodigoEmpresa", "1");
    a.SetParam("pClassifConta", "1;3");
    EXPECT_THROW(a.ExecutarProcesso(), EnError);
    // A cost plan that has items is never imported over.
    con().exec("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
               "values (1, 1, '1', 'Despesas', 0)");
    TnDMPowerParam& cheio = processo("TvEscDPImportarPlanoEspec");
    cheio.SetParam("pCodigoEmpresa", "1");
    cheio.SetParam("pClassifConta", "1");
    try {
        cheio.ExecutarProcesso();
        ADD_FAILURE() << "accepted";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), vEscSCustoEscritComDados);
    }
    // plano() cannot be used here, as it expects company 1 on each row and this item has none. The
    // next line looks for any other code; null means that nothing was added.
    EXPECT_EQ(PegarValorCampo(con(), "CUSTOESCRIT", "DESCRCUSTOESCRIT", "CODIGOCUSTOESCRIT = 1").toString(), "Despesas");
    EXPECT_TRUE(PegarValorCampo(con(), "CUSTOESCRIT", "CODIGOCUSTOESCRIT", "CODIGOCUSTOESCRIT <> 1").isNull());
}

TEST_P(ImportarPlano, EmpresaSemPlanoAvisaENaoMexe)
{
    // Company 2 gets a mask but no accounts, so the run gets past the missing-mask refusal and
    // reaches the check for an empty chart.
    con().exec("insert into CFGPLANOESPEC (CODIGOEMPRESA, MASCGRUPO1) values (2, '9.99')");
    TnDMPowerParam& p = processo("TvEscDPImportarPlanoEspec");
    p.SetParam("pCodigoEmpresa", "2");
    p.SetParam("pClassifConta", "1");
    EXPECT_EQ(p.ExecutarProcesso(), nResultadoProcesso::Interrompido);
    EXPECT_TRUE(mensagens().contains("A empresa '0002 - Filial' não possuí plano de contas específico cadastrado"));
    EXPECT_TRUE(plano().isEmpty());
}

// Shows that the items and the mask are saved together. The old mask 9.99 is stored first because
// it differs from group 1's 9.9.99, so a mask saved in spite of the failure would be seen.
TEST_P(ImportarPlano, FalhaAoGravarDesfazPlanoEMascara)
{
    con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFCUSTOESCRIT) values (1, '9.99')");
    // An account without description cannot be a cost item: its insert, the last one, fails.
    con().exec("update PLANOESPEC set DESCRCONTA = null where CONTACTB = 150");
    TnDMPowerParam& p = processo("TvEscDPImportarPlanoEspec");
    p.SetParam("pCodigoEmpresa", "1");
    p.SetParam("pClassifConta", "1");
    // Any exception type is accepted; what counts is that the failure reaches the caller after the
    // message is issued.
    EXPECT_ANY_THROW(p.ExecutarProcesso());
    EXPECT_TRUE(mensagens().contains("Ocorreu erro no processamento, processo cancelado!"));
    EXPECT_TRUE(plano().isEmpty());
    EXPECT_EQ(mascara(), "9.99");
}
} // namespace

VESC_DB_TEST_SUITE(ProcessosCusto);
// Deriving from ProcessosCusto is not enough: googletest instantiates TEST_P tests by suite name,
// so each fixture needs its own line.
VESC_DB_TEST_SUITE(ImportarPlano);
