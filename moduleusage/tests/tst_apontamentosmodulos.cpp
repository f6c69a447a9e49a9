/*
 * Tests how monthly module counts are generated, duplicated and imported, against a real database
 * but with the calculation replaced by a fake. A test sets the fake's static answers, inserts rows
 * through the fixture, runs a process created by class name, and compares the month's rows, the
 * process's messages and the questions logged by the scripted dialogs. The fixture installs the
 * dialogs and class registrations before each test and removes them afterwards, because both are
 * set through free functions and would otherwise outlast the test.
 */
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"

#include <QFile>
#include <QMutex>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

void register_moduleusage(const QString& package, bool load);

namespace {

// Stand-in for the module-usage calculation: answers the result lines and modules a test sets.
struct LinhaCalculo { int empresa, subdivisao, digit, import, autom; };
// The fields are static because the fake is created by a registered factory, so a test holds no
// object to configure. SetUp clears linhas, modulos and erro; a test that sets aoCalcular empties
// it itself.
struct CalculoFalso {
    static inline std::vector<LinhaCalculo> linhas;
    static inline QString modulos;
    static inline QString erro;
    static inline QStringList parametros;   // "alias=value" seen by the last run
    static inline std::function<void()> aoCalcular;   // runs before the lines are answered
    static inline QMutex mutex;                       // runs on several threads answer one at a time
};

// Carries the class name under which SetUp registers it, so code that creates the calculation by
// name receives this object.
class TFakeCalculo : public TnDMPowerParamGrid {
public:
    QString ClassName() const override { return QStringLiteral("TvEscDPCalculoApontamentoModulo"); }
    void DataModuleCreate() override
    {
        TnDMPowerParamGrid::DataModuleCreate();
        // pProgresso is declared so that it can be set, but Executar does not record it in
        // parametros.
        for (const char* a : {"pDataIni", "pDataFim", "pQuebra", "pCodigoCfgApont", "pDetalharEstab", "pProgresso"})
            npqPowerParam().AddParam(QString::fromLatin1(a));
    }
    void Executar() override
    {
        // The hook runs before the mutex is taken. The concurrency test makes each run wait here
        // for the other; under the lock, the first would wait forever for a run that could not get
        // in.
        if (CalculoFalso::aoCalcular)
            CalculoFalso::aoCalcular();
        QMutexLocker trava(&CalculoFalso::mutex);
        CalculoFalso::parametros.clear();
        for (const char* a : {"pDataIni", "pDataFim", "pQuebra", "pCodigoCfgApont", "pDetalharEstab"})
            CalculoFalso::parametros << QString::fromLatin1(a) + "=" + Param(QString::fromLatin1(a));
        // Thrown after the parameters are recorded and before any result column exists, so a
        // failing run can still be inspected but answers no lines.
        if (!CalculoFalso::erro.isEmpty())
            throw EnError(CalculoFalso::erro);
        auto& r = Resultado();
        r.ClearColumns();
        r.AddColumn("CodigoEmpresa", nTipoColuna::Inteiro);
        // This column receives the subdivision, not the module: the line {1, 40, 3, 1, 0} answers
        // 40 here, and folding it into a module is left to the generation under test.
        r.AddColumn("CodigoModulo", nTipoColuna::Inteiro);
        r.AddColumn("QtdadeDigit", nTipoColuna::Inteiro);
        r.AddColumn("QtdadeImport", nTipoColuna::Inteiro);
        r.AddColumn("QtdadeAutom", nTipoColuna::Inteiro);
        for (const auto& l : CalculoFalso::linhas)
            r.Append({l.empresa, l.subdivisao, l.digit, l.import, l.autom});
        // The module list travels beside the lines as one text separated by semicolons, such as
        // "2;5".
        SetResultado("rModulos", CalculoFalso::modulos);
    }
};

class ApontamentosTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so this one has to stop too
        // before it touches the connection.
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        nSetDialogs(&m_dialogs);
        suiteRegisterClasses();
        register_moduleusage("vEscCad", true);
        // register_moduleusage does not list this class, so the fixture registers it here and
        // unregisters it in TearDown.
        nRegisterClass("TvEscDPCalculoApontamentoModulo", [] { return new TFakeCalculo(); });
        CalculoFalso::linhas.clear();
        CalculoFalso::modulos.clear();
        CalculoFalso::erro.clear();
        // Only companies 1 to 3 exist; the import test relies on company 9 being unknown.
        for (int e : {1, 2, 3})
            con().exec(QString("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (%1, 'Empresa %1')").arg(e));
    }
    void TearDown() override
    {
        // m_dialogs is a member of the fixture and dies with it, so the global pointer must be
        // dropped first.
        nSetDialogs(nullptr);
        nUnRegisterClass("TvEscDPCalculoApontamentoModulo");
        register_moduleusage("vEscCad", false);
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    // Links a module to a department, which the generation demands of each module the calculation
    // names.
    void departamento(int codigo, int modulo)
    {
        con().exec(QString("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                           "values (%1, 'D%1', 10, %2)").arg(codigo).arg(modulo));
    }
    // Import and automatic counts are always zero, so a seeded row reads back as "1/2:99,0,0". The
    // month is stored as the date given, and the tests pass its first day.
    void registro(const QDate& compet, int empresa, int modulo, int digit)
    {
        con().exec(QString("insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEDIGIT, QTDADEIMPORT, QTDADEAUTOM) "
                           "values (%1, %2, %3, %4, 0, 0)")
                       .arg(ValorParaSQL(con(), compet, nTipoCampo::Data)).arg(empresa).arg(modulo).arg(digit));
    }
    // "empresa/modulo:digit,import,autom" rows of a month, in key order.
    QStringList registros(const QDate& compet)
    {
        QStringList out;
        nQuery q(con(), "select CODIGOEMPRESA, CODIGOMODULO, QTDADEDIGIT, QTDADEIMPORT, QTDADEAUTOM from CONTROLEMODULO "
                        "where COMPETCONTROLE = :c order by CODIGOEMPRESA, CODIGOMODULO");
        // The month is compared for equality, so a row saved under another day of the same month
        // would not be listed.
        q.bind("c", compet).exec();
        while (q.next())
            out << QString("%1/%2:%3,%4,%5").arg(q.asInt("CODIGOEMPRESA")).arg(q.asInt("CODIGOMODULO"))
                       .arg(q.asInt("QTDADEDIGIT")).arg(q.asInt("QTDADEIMPORT")).arg(q.asInt("QTDADEAUTOM"));
        return out;
    }
    // Creates a process by class name and hands it over as its parameter type. Ownership moves
    // from one smart pointer to the other, so the caller's pointer ends up as the sole owner.
    nDMPtr<TnDMPowerParam> processo(const QString& classe)
    {
        auto dm = CriarDM(classe);
        auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
        EXPECT_NE(p, nullptr);
        // dm must let go before p is wrapped, or both pointers would destroy the same object.
        dm.release();
        return nDMPtr<TnDMPowerParam>(p);
    }
    nResultadoProcesso gerar(const QString& compet, QStringList respostas = {})
    {
        // Assigning into the same object gives a new script and log while the address SetUp
        // installed stays valid, so nSetDialogs is not called again.
        m_dialogs = nScriptedDialogs(respostas);
        // The process is kept in the fixture so that its messages can be read after the run, even
        // when ExecutarProcesso throws.
        m_proc = processo("TvEscDPGerarApontamentosModulos");
        m_proc->SetParam("pCompet", compet);
        m_proc->SetParam("pCodigoCfgApont", "1");
        return m_proc->ExecutarProcesso();
    }
    // Reads the list of the process held in m_proc, so one must have been created first.
    QStringList mensagens() const { return m_proc->FraListaMensagem().Textos(); }

    nScriptedDialogs m_dialogs;
    nDMPtr<TnDMPowerParam> m_proc;
};

} // namespace

// Subdivisions 40, 42 and 48 count for module 5, and 1 and 5 for module 2. Company 1 has 40 with
// (3,1,0) and 48 with (2,0,5), which add up to "1/5:5,1,5". The five lines therefore become four
// records.
TEST_P(ApontamentosTest, GenerationFoldsSubdivisionsIntoModules)
{
    departamento(1, 2);
    departamento(2, 5);
    CalculoFalso::modulos = "2;5";
    CalculoFalso::linhas = {{1, 40, 3, 1, 0}, {1, 48, 2, 0, 5}, {1, 1, 10, 0, 0}, {2, 5, 0, 4, 0}, {2, 42, 1, 1, 1}};
    EXPECT_EQ(gerar("03/2025"), nResultadoProcesso::Concluido);
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:10,0,0", "1/5:5,1,5", "2/2:0,4,0", "2/5:1,1,1"}));
    // The competence "03/2025" reaches the calculation as the first and last day of that month.
    EXPECT_TRUE(CalculoFalso::parametros.contains("pDataIni=01/03/2025"));
    EXPECT_TRUE(CalculoFalso::parametros.contains("pDataFim=31/03/2025"));
    EXPECT_TRUE(CalculoFalso::parametros.contains("pQuebra=1"));
    EXPECT_TRUE(mensagens().contains("4 Apontamentos gerados"));
    EXPECT_TRUE(mensagens().last().startsWith("Operação concluída! Tempo decorrido: "));
    // The month was empty, so there was nothing to replace and no question to ask.
    EXPECT_TRUE(m_dialogs.log.isEmpty());
}

// The calculation names modules 2, 3 and 14, but only 2 has a department. Each missing link leaves
// its own error entry before a single exception ends the run.
TEST_P(ApontamentosTest, GenerationRefusesModulesWithoutDepartment)
{
    departamento(1, 2);
    registro(QDate(2025, 3, 1), 1, 2, 99);
    CalculoFalso::modulos = "2;3;14";
    CalculoFalso::linhas = {{1, 60, 3, 0, 0}};
    try {
        gerar("03/2025", {"Sim"});
        FAIL() << "accepted modules without department";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), vEscSInfoCadastroModuloDepart);
    }
    const QStringList erros = m_proc->FraListaMensagem().Textos(nTipoMsg::Erro);
    EXPECT_EQ(erros, QStringList({"Módulo Folha de Pagamento não possuí relacionamento com departamento",
                                  "Módulo Protocolo não possuí relacionamento com departamento"}));
    // "Sim" was ready as an answer, yet the old row survives: the department check comes before
    // any deletion.
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:99,0,0"}));
}

TEST_P(ApontamentosTest, GenerationOverAnExistingMonthAsksFirst)
{
    departamento(1, 2);
    registro(QDate(2025, 3, 1), 1, 2, 99);
    CalculoFalso::modulos = "2";
    CalculoFalso::linhas = {{3, 2, 7, 0, 0}};

    // Declining still counts as a concluded run, with zero records; the duplication, by contrast,
    // returns Interrompido after a "Não".
    EXPECT_EQ(gerar("03/2025", {"Não"}), nResultadoProcesso::Concluido);
    EXPECT_EQ(m_dialogs.log, QStringList({vEscSApontCompetExiste}));
    EXPECT_TRUE(mensagens().contains("0 Apontamentos gerados"));
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:99,0,0"}));

    EXPECT_EQ(gerar("03/2025", {"Sim"}), nResultadoProcesso::Concluido);
    // The whole month is replaced, not just matching keys: company 1's row disappears although the
    // new data only mentions company 3.
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"3/2:7,0,0"}));

    // "Sim" but nothing counted: the records stay and the run stops without its completion entry.
    CalculoFalso::linhas.clear();
    EXPECT_EQ(gerar("03/2025", {"Sim"}), nResultadoProcesso::Interrompido);
    EXPECT_EQ(mensagens(), QStringList({vEscSCompetSemDados}));
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"3/2:7,0,0"}));
}

// Answers "Sim" to every question, from any thread, and counts them.
class SimParaTodos : public nDialogService {
public:
    nBotao MessageDlg(const QString&, nTipoDlg, const QList<nBotao>&) override
    {
        // Both generation threads may ask at once, so the counter is changed under the lock. The
        // test reads it only after the threads have ended.
        QMutexLocker l(&m_mutex);
        ++perguntas;
        return nBotao::Sim;
    }
    void ShowMessage(const QString&) override {}
    int perguntas = 0;

private:
    QMutex m_mutex;
};

// Two generations of the same month at once, each on its own connection, both having seen the month
// empty: the second waits for the first, finds the month written, asks as usual and replaces it. No
// duplicate key reaches anyone and the month holds one generation's records.
TEST_P(ApontamentosTest, ConcurrentGenerationsOfOneMonthAreSerialised)
{
    departamento(1, 2);
    CalculoFalso::modulos = "2";
    CalculoFalso::linhas = {{1, 2, 7, 0, 0}, {2, 2, 3, 0, 0}};
    SimParaTodos sim;
    nSetDialogs(&sim);
    // Both runs pass their calculation (and so the look for the month's records) before either writes.
    QSemaphore chegaram;
    // A meeting point for two runs: each adds one permit and then needs two, so the first blocks
    // until the second arrives. Whichever takes the two gives them back, letting the other
    // through.
    CalculoFalso::aoCalcular = [&] {
        chegaram.release();
        chegaram.acquire(2);
        chegaram.release(2);
    };
    struct Saida {
        QString erro;
        bool concluido = false;
    } saidas[2];
    const QString banco = url();
    std::vector<std::unique_ptr<QThread>> threads;
    for (Saida& s : saidas)
        threads.emplace_back(QThread::create([&s, banco, this] {
            // Exceptions are caught inside the thread and kept as text, since one escaping a
            // thread function would terminate the whole test program.
            try {
                auto outra = nDMConexao::open(banco);
                outra->setCodigoUsuario(1);
                // Declared after outra, so the process is destroyed before the connection it uses.
                nDMPtr<TnDMPowerParam> p = processo("TvEscDPGerarApontamentosModulos");
                p->setConexao(outra.get());
                p->SetParam("pCompet", "03/2025");
                p->SetParam("pCodigoCfgApont", "1");
                s.concluido = p->ExecutarProcesso() == nResultadoProcesso::Concluido;
            } catch (const EnError& e) {
                s.erro = e.message();
            } catch (const std::exception& e) {
                s.erro = QString::fromUtf8(e.what());
            }
        }));
    for (auto& t : threads)
        t->start();
    for (auto& t : threads)
        ASSERT_TRUE(t->wait(60000));
    // The hook refers to the local semaphore and the dialog pointer to the local sim, so both are
    // put back before this function returns.
    CalculoFalso::aoCalcular = {};
    nSetDialogs(&m_dialogs);
    for (const Saida& s : saidas) {
        EXPECT_TRUE(s.erro.isEmpty()) << s.erro.toStdString();
        EXPECT_TRUE(s.concluido);
    }
    EXPECT_EQ(sim.perguntas, 1) << "the run that came second asks before replacing the month";
    // Counts of 7 and 3, not 14 and 6, show that the second run replaced the first one's records
    // and did not add to them.
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:7,0,0", "2/2:3,0,0"}));
}

// An error thrown by the calculation does not reach the caller: the process turns it into its only
// message and returns Interrompido. A missing department, by contrast, is thrown out of the run.
TEST_P(ApontamentosTest, CalculationFailureTouchesNothing)
{
    departamento(1, 2);
    registro(QDate(2025, 3, 1), 1, 2, 99);
    CalculoFalso::erro = "Configuração dos apontamentos não encontrada.";
    EXPECT_EQ(gerar("03/2025", {"Sim"}), nResultadoProcesso::Interrompido);
    EXPECT_EQ(mensagens(), QStringList({"Configuração dos apontamentos não encontrada."}));
    EXPECT_EQ(m_proc->FraListaMensagem().Item(0).tipo, nTipoMsg::Erro);
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:99,0,0"}));
}

// With only module 2 chosen, April's 1/2 goes from 1 to 10 and 2/2 is added with 30. Row 1/5 keeps
// its 2 although March holds 20, so the deletion is limited to the chosen modules as well.
TEST_P(ApontamentosTest, DuplicationCopiesOnlyTheChosenModules)
{
    registro(QDate(2025, 3, 1), 1, 2, 10);
    registro(QDate(2025, 3, 1), 1, 5, 20);
    registro(QDate(2025, 3, 1), 2, 2, 30);
    registro(QDate(2025, 4, 1), 1, 2, 1);
    registro(QDate(2025, 4, 1), 1, 5, 2);
    m_dialogs = nScriptedDialogs({"Sim"});
    m_proc = processo("TvEscDPDuplicarApontamentosModulos");
    m_proc->SetParam("pCompetOrig", "03/2025");
    // Setting the origin fills in the following month as destination.
    EXPECT_EQ(m_proc->Param("pCompetDest"), "04/2025");
    m_proc->SetParam("pModulo", "2");
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(registros(QDate(2025, 4, 1)), QStringList({"1/2:10,0,0", "1/5:2,0,0", "2/2:30,0,0"}));
    EXPECT_TRUE(mensagens().contains("Quantidade de apontamentos gerados: 2"));
    EXPECT_EQ(m_dialogs.log.size(), 1);

    // Destination occupied and the answer is "Não": nothing changes.
    m_dialogs = nScriptedDialogs({"Não"});
    m_proc = processo("TvEscDPDuplicarApontamentosModulos");
    m_proc->SetParam("pCompetOrig", "03/2025");
    m_proc->SetParam("pModulo", "2;5");
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Interrompido);
    EXPECT_EQ(registros(QDate(2025, 4, 1)), QStringList({"1/2:10,0,0", "1/5:2,0,0", "2/2:30,0,0"}));
}

TEST_P(ApontamentosTest, DuplicationRefusesABadModuleList)
{
    m_proc = processo("TvEscDPDuplicarApontamentosModulos");
    m_proc->SetParam("pCompetOrig", "03/2025");
    // The list is checked when the parameter is set, so a value that is not a list of module
    // numbers never gets as far as a run.
    EXPECT_THROW(m_proc->SetParam("pModulo", "2 or 1=1"), EnParam);
}

TEST_P(ApontamentosTest, ImportReplacesPerCompetenceAndModule)
{
    registro(QDate(2025, 3, 1), 1, 2, 500);
    registro(QDate(2025, 3, 1), 1, 5, 600);
    // Builds one fixed-width line: a space, the date in 10 characters, company and module in 5
    // each, the typed count in 10. That makes 31 characters, or 41 with the import count; -1
    // leaves that column out, and it is then stored as 0.
    auto l = [](const char* compet, int emp, int mod, int dig, int imp = -1) {
        QString s = QString(" ") + compet + QString::number(emp).rightJustified(5) + QString::number(mod).rightJustified(5)
            + QString::number(dig).rightJustified(10);
        if (imp >= 0)
            s += QString::number(imp).rightJustified(10);
        return s;
    };
    const QStringList linhas{
        l("01/03/2025", 2, 2, 20),             // 1: module 2 group, scattered
        l("01/03/2025", 1, 5, 11, 4),          // 2: module 5 group
        QString(30, 'x'),                      // 3: bad layout
        l("01/03/2025", 3, 2, 30),             // 4
        l("01/03/2025", 1, 193, 1),            // 5: bad module
        l("31/02/2025", 1, 4, 1),              // 6: bad date, silent
        l("01/03/2025", 9, 4, 1),              // 7: company 9 does not exist
        l("01/04/2025", 1, 2, 7),              // 8: a month without records
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("apont.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Lines end in CR LF here, while the other import tests use a bare LF, so both endings are
        // covered.
        f.write(linhas.join("\r\n").toUtf8());
    }
    // Answers in group order after sorting: 03/2025 module 2 -> "Não", module 5 -> "Sim".
    m_dialogs = nScriptedDialogs({"Não", "Sim"});
    m_proc = processo("TvEscDPImportarControleModulo");
    m_proc->SetParam("pArquivo", path);
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Concluido);

    // "Não" keeps the 500 of module 2 and discards both of its new lines; "Sim" swaps the 600 of
    // module 5 for 11 and 4.
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:500,0,0", "1/5:11,4,0"}));
    EXPECT_EQ(registros(QDate(2025, 4, 1)), QStringList({"1/2:7,0,0"}));
    // April held no records for module 2, so its line is imported without a third question.
    ASSERT_EQ(m_dialogs.log.size(), 2);
    EXPECT_EQ(m_dialogs.log[0], "Excluir Registros existentes na competência 01/03/2025 do módulo     2 - Contabilidade?");
    const QStringList erros = m_proc->FraListaMensagem().Textos(nTipoMsg::Erro);
    // The bad line is third in the file but reported as 8: numbers refer to the sorted lines, and
    // "x" sorts after the space that begins each of the other seven.
    EXPECT_TRUE(erros.contains("Problema na linha 8, registro não está compatível com o leiaute")) << erros.join("\n").toStdString();
    bool moduloRecusado = false, empresaRecusada = false;
    for (const QString& e : erros) {
        moduloRecusado |= e.startsWith("  193 - Código do Módulo inexistente - Linha ");
        empresaRecusada |= e.contains("do arquivo de importação") && e.contains("9");
    }
    EXPECT_TRUE(moduloRecusado);
    EXPECT_TRUE(empresaRecusada);
}

TEST_P(ApontamentosTest, DuplicationOntoTheSameMonthIsRefusedBeforeAnythingIsDeleted)
{
    registro(QDate(2025, 3, 1), 1, 2, 10);
    registro(QDate(2025, 3, 1), 2, 5, 20);
    m_dialogs = nScriptedDialogs({"Sim"});
    m_proc = processo("TvEscDPDuplicarApontamentosModulos");
    m_proc->SetParam("pCompetOrig", "03/2025");
    // Set after the origin, because setting the origin fills in 04/2025. The equal month is
    // accepted here and refused only when the process runs.
    m_proc->SetParam("pCompetDest", "03/2025");
    m_proc->SetParam("pModulo", "2;5");
    try {
        m_proc->ExecutarProcesso();
        FAIL() << "duplicated a month onto itself";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), "pCompetDest");
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_TRUE(m_dialogs.log.isEmpty()) << "refused before asking";
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:10,0,0", "2/5:20,0,0"}));
}

// Each confirmation of the three processes waits with no transaction open: a user who leaves the
// question on screen blocks nobody.
class RespostasSemTransacao : public nScriptedDialogs {
public:
    RespostasSemTransacao(nDMConexao& con, QStringList r) : nScriptedDialogs(std::move(r)), m_con(con) {}
    nBotao MessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons) override
    {
        // Notes the transaction state before answering, one entry per question, so the list also
        // shows how many questions were asked.
        emTransacao << m_con.InTransaction();
        return nScriptedDialogs::MessageDlg(text, tipo, buttons);
    }
    QList<bool> emTransacao;

private:
    nDMConexao& m_con;
};

namespace {
// Company and module are taken as text so that a test can write leading zeros, such as "02". The
// import count is left out.
QString linhaImportacao(const char* compet, const QString& emp, const QString& mod, int dig)
{
    return QString(" ") + compet + emp.rightJustified(5) + mod.rightJustified(5) + QString::number(dig).rightJustified(10);
}
} // namespace

// Needs exactly four answers: one for the generation, one for the duplication, and two for the
// import, whose file touches modules 2 and 5 in May. The steps build on each other: the 3/2:7
// generated in March is what the duplication copies to April.
TEST_P(ApontamentosTest, ConfirmationsWaitOutsideATransaction)
{
    departamento(1, 2);
    registro(QDate(2025, 3, 1), 1, 2, 99);
    registro(QDate(2025, 4, 1), 1, 2, 1);
    registro(QDate(2025, 5, 1), 1, 2, 5);
    registro(QDate(2025, 5, 1), 1, 5, 6);
    CalculoFalso::modulos = "2";
    CalculoFalso::linhas = {{3, 2, 7, 0, 0}};
    RespostasSemTransacao respostas(con(), {"Sim", "Sim", "Sim", "Sim"});
    nSetDialogs(&respostas);

    m_proc = processo("TvEscDPGerarApontamentosModulos");
    m_proc->SetParam("pCompet", "03/2025");
    m_proc->SetParam("pCodigoCfgApont", "1");
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"3/2:7,0,0"}));

    m_proc = processo("TvEscDPDuplicarApontamentosModulos");
    m_proc->SetParam("pCompetOrig", "03/2025");
    m_proc->SetParam("pModulo", "2");
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(registros(QDate(2025, 4, 1)), QStringList({"3/2:7,0,0"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("apont.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((linhaImportacao("01/05/2025", "1", "2", 8) + "\n" + linhaImportacao("01/05/2025", "2", "5", 9)).toUtf8());
    }
    m_proc = processo("TvEscDPImportarControleModulo");
    m_proc->SetParam("pArquivo", path);
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(registros(QDate(2025, 5, 1)), QStringList({"1/2:8,0,0", "2/5:9,0,0"}));
    // respostas is local, so the fixture's dialogs are reinstalled before it goes away.
    nSetDialogs(&m_dialogs);

    EXPECT_EQ(respostas.emTransacao, (QList<bool>{false, false, false, false}));
}

// "    2" and "   02" are the same module: one group, one question, and nothing the run imported
// is deleted by it.
TEST_P(ApontamentosTest, ImportGroupsModuleCodesAsNumbers)
{
    // As text, "    9" sorts between "    2" and "   02", because a space comes before a zero.
    // Grouping by text would split module 2, and a later group would ask again and delete the row
    // just imported for company 1.
    registro(QDate(2025, 3, 1), 1, 2, 500);
    const QStringList linhas{
        linhaImportacao("01/03/2025", "1", "2", 10),
        linhaImportacao("01/03/2025", "2", "9", 90),
        linhaImportacao("01/03/2025", "2", "02", 20),
        linhaImportacao("01/03/2025", "03", "002", 30),
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("apont.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linhas.join("\n").toUtf8());
    }
    // Spare answers are supplied so that an unwanted second question gets a reply and shows up in
    // the log count below.
    m_dialogs = nScriptedDialogs({"Sim", "Sim", "Sim"});
    m_proc = processo("TvEscDPImportarControleModulo");
    m_proc->SetParam("pArquivo", path);
    EXPECT_EQ(m_proc->ExecutarProcesso(), nResultadoProcesso::Concluido);
    EXPECT_EQ(m_dialogs.log.size(), 1) << m_dialogs.log.join("\n").toStdString();
    // Company "03" with module "002" is stored as 3/2, and module 9 had no records to ask about.
    EXPECT_EQ(registros(QDate(2025, 3, 1)), QStringList({"1/2:10,0,0", "2/2:20,0,0", "2/9:90,0,0", "3/2:30,0,0"}));
}

TEST_P(ApontamentosTest, ImportRefusesFilesThatAreNotText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bin.dat");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the text starts with a zero byte; without it QByteArray
        // would stop there and the file would be empty.
        f.write(QByteArray("\x00\x01\x02 binary", 10));
    }
    // Covers a binary file, a missing file and a directory. Setting the path succeeds for each;
    // the refusal is an exception from the run, not an entry in the message list.
    for (const QString& arquivo : {path, dir.filePath("nao-existe.txt"), dir.path()}) {
        m_proc = processo("TvEscDPImportarControleModulo");
        m_proc->SetParam("pArquivo", arquivo);
        EXPECT_THROW(m_proc->ExecutarProcesso(), EnError) << arquivo.toStdString();
    }
}

VESC_DB_TEST_SUITE(ApontamentosTest);
