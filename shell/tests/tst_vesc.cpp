/*
 * Drives the built program as a child process and checks its exit code, its two output streams and
 * what it leaves in the database and on disk. vesc() runs one command and returns a Saida, which
 * show() turns into the message of a failed check; importarAoMesmoTempo() starts two imports
 * together to test locking. Tests with a database prepare and inspect it through con() while the
 * child opens it through url(), and their steps build on the rows, rights and passwords left by
 * earlier steps. The data folder under home() is shared by all tests of the process.
 */
#include "DbTest.h"
#include "nAplicacao.h"
#include "nDecimal.h"
#include "nSQL.h"
#include "nSchema.h"
#include "nUsuarios.h"
#include "nDireitos.h"
#include "vEscSchema.h"
#include "Wqconsts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include <sys/stat.h>

namespace {

// The code stays -1 for a child that crashed or was killed. A program that ends normally cannot
// give that value, so such a run never passes for an expected exit code.
struct Saida {
    int code = -1;
    QString out;
    QString err;
};

QTemporaryDir& home()
{
    // Created at the first call and deleted when the test process ends. As all runs share it, a
    // file left by one test, such as the log, is still there for the next.
    static QTemporaryDir d;
    return d;
}

// Runs the program with a clean environment: no user settings, data folder in a temporary directory.
Saida vesc(const QStringList& args, const QMap<QString, QString>& env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    // The child starts from the developer's environment, so these are removed first: a database or
    // password set in the shell would otherwise change what the tests see.
    for (const char* v : {"VESC_DB", "VESC_PASSWORD", "VESC_PASSWORD_ATUAL", "VESC_LIB_DIR", "VESC_REPORTS"})
        e.remove(QString::fromLatin1(v));
    e.insert(QStringLiteral("VESC_NO_USER_SETTINGS"), QStringLiteral("1"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), home().filePath(QStringLiteral("data")));
    // The test's own variables go in last, so they win over both the inherited ones and those set
    // above.
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    // With the null device as input, a prompt for a password or a confirmation meets the end of
    // the input at once and cannot leave the test waiting.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VESC_PROGRAM), args);
    // The limit is five minutes. After a kill the second wait lets the process really end before
    // the object is destroyed, and the exit status is then a crash, which gives code -1 below.
    if (!p.waitForFinished(300000)) {
        p.kill();
        p.waitForFinished();
    }
    Saida s;
    s.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.out = QString::fromUtf8(p.readAllStandardOutput());
    s.err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

std::string show(const Saida& s)
{
    // The two streams go in through one call of arg(), which fills both places in a single pass.
    // With chained calls, a "%3" inside the program's output would be taken for a place to fill.
    return QStringLiteral("exit %1\n--- out\n%2--- err\n%3").arg(s.code).arg(s.out, s.err).toStdString();
}

// Runs two imports into the same registration at once, as two sessions would, each of a file of
// `linhas` lines under `cabecalho` made by `linha`(file, line from 1); gives the sum of their exit codes
// and everything they wrote.
std::pair<int, QString> importarAoMesmoTempo(const QString& classe, const QByteArray& cabecalho, int linhas,
                                             const std::function<QString(int, int)>& linha, const QString& url)
{
    QTemporaryDir dir;
    QStringList arquivos;
    for (int a = 0; a < 2; ++a) {
        arquivos << dir.filePath(QStringLiteral("importar%1.csv").arg(a));
        // The file object ends with each turn of the loop, which flushes and closes the file
        // before any import is started to read it.
        QFile f(arquivos.last());
        if (!f.open(QIODevice::WriteOnly))
            return {-1, QStringLiteral("cannot write ") + arquivos.last()};
        f.write(cabecalho + '\n');
        // The generator gets file 0 or 1 and a line number from 1, from which it can make codes
        // that do not clash between the two files.
        for (int i = 1; i <= linhas; ++i)
            f.write((linha(a, i) + QLatin1Char('\n')).toUtf8());
    }
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"VESC_DB", "VESC_PASSWORD", "VESC_LIB_DIR"})
        e.remove(QString::fromLatin1(v));
    e.insert(QStringLiteral("VESC_NO_USER_SETTINGS"), QStringLiteral("1"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), home().filePath(QStringLiteral("data")));
    std::vector<std::unique_ptr<QProcess>> processos;
    for (const QString& a : arquivos) {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(e);
        p->setStandardInputFile(QProcess::nullDevice());
        // Starting does not wait, so the second import is launched while the first may still be
        // running. Waiting here would run them one after the other and leave the lock untested.
        p->start(QStringLiteral(VESC_PROGRAM), {"import", classe, a, "--db", url});
        processos.push_back(std::move(p));
    }
    int codigos = 0;
    QString saidas;
    for (auto& p : processos) {
        // Returning early destroys the remaining process objects, which ends children still
        // running. The code -1 sets this failure apart from the sum of normal exit codes, which is
        // never negative.
        if (!p->waitForFinished(120000))
            return {-1, QStringLiteral("import did not finish")};
        // The sum is 0 only when both imports accepted every row. The callers need to know just
        // that at least one of them refused something, since which one does depends on timing.
        codigos += p->exitCode();
        saidas += QString::fromUtf8(p->readAllStandardOutput() + p->readAllStandardError());
    }
    return {codigos, saidas};
}

} // namespace

TEST(VescProgram, UsageAndUnknownCommands)
{
    struct Case { QStringList args; int code; const char* text; bool onErr; };
    // Code 2 marks a command line that cannot be carried out as typed, including the name of a
    // report that does not exist, and 1 a well-formed call whose database is refused. A call
    // without arguments prints the same usage text as "help" but counts as an error. The
    // PostgreSQL case has to fail because its address names no schema, with a message that does
    // not depend on a server answering on that port.
    const std::vector<Case> cases{
        {{}, 2, "Uso: vesc", false},
        {{"help"}, 0, "Uso: vesc", false},
        {{"nada"}, 2, "comando desconhecido: nada", true},
        {{"init", "--bogus"}, 2, "opção desconhecida: --bogus", true},
        {{"init", "--db"}, 2, "precisa de um valor", true},
        {{"init", "extra"}, 2, "argumento inesperado", true},
        {{"demo", "--scale", "zero"}, 2, "--scale", true},
        {{"demo", "--month", "13/2024"}, 2, "mês inválido", true},
        {{"import", "TvEscDMTarefa"}, 2, "arquivo CSV", true},
        {{"init", "--db", "mysql://x"}, 1, "não reconhecido", true},
        {{"report", "vEscRRQualquer", "--pdf", "/tmp/x.pdf"}, 2, "Relatório \"vEscRRQualquer\" não encontrado", true},
        {{"demo", "--db", "postgresql://u@127.0.0.1:1/x"}, 1, "esquema próprio", true},
        {{"run"}, 2, "vesc run", true},
    };
    for (const Case& c : cases) {
        const Saida s = vesc(c.args);
        EXPECT_EQ(s.code, c.code) << c.args.join(' ').toStdString() << "\n" << show(s);
        EXPECT_TRUE((c.onErr ? s.err : s.out).contains(QString::fromUtf8(c.text))) << show(s);
    }
}

TEST(VescProgram, FormulaEvaluatesOneWithTheLibrariesFunctions)
{
    struct Case { const char* formula; int code; const char* out; };
    // Decimals use a comma and arguments are separated by semicolons, so "1234,5" is one number. A
    // repeat count of 2,5 is cut to 2, hence "abab". An error value is a result and is printed on
    // the standard output with code 1, while a formula that cannot be parsed leaves that stream
    // empty.
    const Case cases[] = {
        {"FMTNUM(1234,5; \"9990.00\")", 0, "1234,50\n"},
        {"REPT(\"ab\"; 2,5)", 0, "abab\n"},
        {"gerEMP(5)", 0, "Emp(5)\n"},
        {"gerPAG()", 0, "Pag()\n"},
        {"FMTNUM(\"abc\"; \"0\")", 1, "#VALUE!\n"},
        {"FMTNUM(1;", 1, ""},
    };
    for (const Case& c : cases) {
        const Saida s = vesc({"formula", QString::fromUtf8(c.formula)});
        EXPECT_EQ(s.code, c.code) << c.formula << "\n" << show(s);
        EXPECT_EQ(s.out, QString::fromUtf8(c.out)) << show(s);
    }
    // A missing formula is a usage error with code 2, unlike a formula that was given and failed,
    // which ends with 1.
    const Saida uso = vesc({"formula"});
    EXPECT_EQ(uso.code, 2) << show(uso);
    EXPECT_TRUE(uso.err.contains("informe uma fórmula")) << show(uso);
}

// Each test of this class runs once per database kind of the suite. con() is the test's own
// connection to the database that url() names for the program.
class VescProgramDb : public DbTest {};

TEST_P(VescProgramDb, InitCreatesThenIsIdempotent)
{
    // The child registers the schema in its own process, so the test has to do it here as well
    // before it can ask for the version number that the program should report.
    vescRegisterSchema();
    const QString version = QString::number(nSchema::instance().version());
    Saida s = vesc({"init", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Versão encontrada: nenhuma"))) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Versão atual: ") + version)) << show(s);

    s = vesc({"init", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    // The second run has to find exactly the version the first one wrote. That line is what shows
    // that init recorded its version and did not start over.
    EXPECT_TRUE(s.out.contains(QStringLiteral("Versão encontrada: ") + version)) << show(s);

    // The administrator exists without a password and the standard jobs are in place.
    EXPECT_EQ(PegarValorCampo(con(), "USUARIO", "NOMEUSUARIO", "CODIGOUSUARIO = 1").toString(), QStringLiteral("Administrador"));
    EXPECT_FALSE(nUsuarioTemSenha(con(), 1));
    nQuery q(con(), QStringLiteral("select count(*) from JOBCADASTRO"));
    q.exec();
    ASSERT_TRUE(q.next());
    // Only the presence of jobs is checked; their number and contents belong to the test of the
    // standard jobs.
    EXPECT_GT(q.value(0).toInt(), 0);
}

TEST_P(VescProgramDb, ImportAuthenticatesTheUser)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    // The setting is on only around this one call. It lives in a shared application object of the
    // test process, so leaving it on would carry over into later tests; the child processes do not
    // see it.
    nAplicacao::instance().setConfig(QStringLiteral("senha/custoMinimo"), true);
    nDefinirPrimeiraSenha(con(), 1, QStringLiteral("s3nh@-admin"));
    nAplicacao::instance().setConfig(QStringLiteral("senha/custoMinimo"), false);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("x.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("A;B\n1;2\n");
    f.close();

    struct Case { QMap<QString, QString> env; QStringList extra; };
    // The cases are a wrong password, no password at all, and the right password for a user who
    // does not exist. All three have to give the same message, so that the answer does not tell
    // whether a user code exists.
    for (const Case& c : {Case{{{"VESC_PASSWORD", "errada"}}, {}}, Case{{}, {}},
                          Case{{{"VESC_PASSWORD", "s3nh@-admin"}}, {"--user", "77"}}}) {
        const Saida s = vesc(QStringList{"import", "TClasseInexistente", csv, "--db", url()} + c.extra, c.env);
        EXPECT_EQ(s.code, 1) << show(s);
        EXPECT_TRUE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);
        // Neither stream may repeat any part of the password, which reached the program only
        // through its environment.
        EXPECT_FALSE((s.out + s.err).contains(QLatin1String("s3nh@"))) << show(s);
    }
    // The right password passes the login; the unknown class is the next error.
    const Saida s = vesc({"import", "TClasseInexistente", csv, "--db", url()}, {{"VESC_PASSWORD", "s3nh@-admin"}});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("TClasseInexistente não registrada"))) << show(s);
}

// Two imports into the departments at once: each checks the 100 % limit against what is saved, under the
// table's lock, so that together they cannot pass it.
TEST_P(VescProgramDb, ImportsSimultaneosNaoPassamDoLimite)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    // 240 x 0,25 = 60 % in each file.
    const auto [codigos, saidas] = importarAoMesmoTempo(
        "TvEscDMDepartamentoEscrit", "CODIGODPTOESCRIT;DESCRDPTOESCRIT;PERCENTUALRATEIO", 240,
        [](int a, int i) { return QStringLiteral("%1;Departamento %1;0,25").arg(a * 1000 + i); }, url());
    nQuery q(con(), QStringLiteral("select count(*) N, sum(PERCENTUALRATEIO) S from DEPARTAMENTOESCRIT"));
    q.exec();
    ASSERT_TRUE(q.next());
    // Both files together hold 480 rows of 0,25, which would make 120 %. Exactly 400 of them make
    // 100 %, so 80 are refused, however the two imports take turns. The generator's codes run from
    // 1 to 240 and from 1001 to 1240, so no row is lost to a duplicate key.
    EXPECT_EQ(q.asDecimal("S"), nDecimal(100)) << saidas.toStdString();
    EXPECT_EQ(q.asInt("N"), 400);
    // The rows over the limit were refused: at least one of the imports reports them.
    EXPECT_GE(codigos, 1) << saidas.toStdString();
    EXPECT_TRUE(saidas.contains(vEscSPercentualRateioInvalido)) << saidas.toStdString();
}

// The same for the department split of one cost item.
TEST_P(VescProgramDb, RateiosSimultaneosDeUmCustoNaoPassamDoLimite)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    con().exec("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, VALORCUSTO) "
               "values (1, 2, '1', 'Sistemas', 0)");
    // The departments get a share of 0, so that the limit on the departments themselves plays no
    // part and only the split of the cost item is tested.
    nQuery dpto(con(), "insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO) "
                       "values (:c, :d, 0, -1)");
    for (int d = 1; d <= 400; ++d)
        dpto.bind("c", d).bind("d", QStringLiteral("Departamento %1").arg(d)).exec();
    // 200 x 0,30 = 60 % of the same item in each file.
    const auto [codigos, saidas] = importarAoMesmoTempo(
        "TvEscDMCustoEscritDepart", "CODIGOCUSTOESCRIT;CODIGODPTOESCRIT;PERCENTUALRATEIO", 200,
        [](int a, int i) { return QStringLiteral("1;%1;0,30").arg(a * 200 + i); }, url());
    // The files use departments 1 to 200 and 201 to 400, so their keys do not meet. Of the 400
    // rows of 0,30, 333 make 99,90 %, and one more would make 100,20 %; the total therefore has to
    // stop at 99.90 and not at 100.
    nQuery q(con(), QStringLiteral("select count(*) N, sum(PERCENTUALRATEIO) S from CUSTOESCRITDEPART where CODIGOCUSTOESCRIT = 1"));
    q.exec();
    ASSERT_TRUE(q.next());
    // Without the lock both imports read 0 % saved at the start of each check and both pass: 120 %.
    // (SQLite sums the stored decimals as floating point.)
    EXPECT_EQ(q.asDecimal("S").rounded(2), nDecimal::parse("99.90")) << saidas.toStdString();
    EXPECT_GE(codigos, 1) << saidas.toStdString();
    EXPECT_TRUE(saidas.contains(vEscSPercentualRateioInvalido)) << saidas.toStdString();
}

TEST_P(VescProgramDb, ImportIntoARealRegistration)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("departamentos.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second row lacks its required description and the third has a word in place of a number;
    // the other two are good. One bad row must not stop the import, so the row after them has to
    // be saved.
    f.write("CODIGODPTOESCRIT;DESCRDPTOESCRIT;PERCENTUALRATEIO\n"
            "1;Contábil;40,50\n"
            "2;;10,00\n"
            "3;Fiscal;quarenta\n"
            "4;Pessoal;20\n");
    f.close();
    const Saida s = vesc({"import", "TvEscDMDepartamentoEscrit", csv, "--db", url()});
    EXPECT_EQ(s.code, 1) << show(s);   // some rows were refused
    EXPECT_TRUE(s.out.contains(QStringLiteral("4 linhas lidas, 2 aceitas, 2 rejeitadas"))) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("linha 3, campo DESCRDPTOESCRIT: "))) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("linha 4, campo PERCENTUALRATEIO: "))) << show(s);
    // The refused rows go to a file beside the input, named after it with ".rejeitados" before the
    // extension.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("departamentos.rejeitados.csv"))));
    EXPECT_EQ(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "DESCRDPTOESCRIT", "CODIGODPTOESCRIT = 1").toString(),
              QStringLiteral("Contábil"));
    EXPECT_EQ(nDecimal::fromVariant(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "PERCENTUALRATEIO", "CODIGODPTOESCRIT = 1")),
              nDecimal::parse("40,50"));
    EXPECT_FALSE(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "DESCRDPTOESCRIT", "CODIGODPTOESCRIT = 5").isValid());

    // A user without the registration's right is refused before anything is read.
    con().exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Maria')"));
    // Maria has no password and none is given, so she gets past the login. What stops her is the
    // missing right, which is the message checked below.
    const Saida refused = vesc({"import", "TvEscDMDepartamentoEscrit", csv, "--db", url(), "--user", "2"});
    EXPECT_EQ(refused.code, 1) << show(refused);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("não tem permissão"))) << show(refused);
}

TEST_P(VescProgramDb, RunLogsTheUserIn)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    nAplicacao::instance().setConfig(QStringLiteral("senha/custoMinimo"), true);
    nDefinirPrimeiraSenha(con(), 1, QStringLiteral("adm-pw"));
    nAplicacao::instance().setConfig(QStringLiteral("senha/custoMinimo"), false);
    const QStringList args{"run", "TvEscDPGerarApontamentosModulos", "--db", url()};
    Saida s = vesc(args, {{"VESC_PASSWORD", "errada"}});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);
    s = vesc(args);   // no password given and no terminal
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);
    // An unknown class ends run with 2, while import gives 1 for the same mistake. The right
    // password is supplied so that the login cannot be the reason.
    s = vesc(QStringList{"run", "TClasseInexistente", "--db", url()}, {{"VESC_PASSWORD", "adm-pw"}});
    EXPECT_EQ(s.code, 2) << show(s);
    // The right password gets past the login: what follows is the process's own business.
    s = vesc(args, {{"VESC_PASSWORD", "adm-pw"}});
    EXPECT_FALSE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);
    // Only the login and the command line are judged here: the process may still fail for want of
    // data, so code 0 is not demanded.
    EXPECT_NE(s.code, 2) << show(s);
}

QString escrever(const QTemporaryDir& dir, const QString& nome, const QByteArray& conteudo)
{
    // An empty path comes back when the file cannot be opened. Otherwise the file is closed on
    // return, so its content is on disk before the program is started.
    const QString caminho = dir.filePath(nome);
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(conteudo);
    return caminho;
}

// The administrator grants and denies rights from the command line; the user then runs what was
// granted, and only that. Each change is in DIREITOUSUARIO.
TEST_P(VescProgramDb, RightsGrantedOnTheCommandLineOpenTheProcess)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    con().exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Maria')"));
    con().exec(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Empresa Um')"));
    QTemporaryDir dir;
    const QString arquivo = escrever(dir, QStringLiteral("apont.txt"), " 01/03/2025    1    2        10         0\n");
    // The same arguments are used for every run of this test, so that only the change of rights in
    // between can explain a different outcome. The answer is given in advance because the child
    // has no input from which to read a reply.
    const QStringList run{"run", "TvEscDPImportarControleModulo", "-p", "pArquivo=" + arquivo, "--answer", "Sim", "--db", url(), "--user", "2"};

    Saida s = vesc(run);
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não tem permissão"))) << show(s);

    s = vesc({"direitos", "2", "--conceder", "actTvEscDPImportarControleModulo", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    // A grant given for the action's name is stored under that name with the value 56, the same
    // value the demo test looks for.
    EXPECT_EQ(PegarValorCampo(con(), "DIREITOUSUARIO", "DIREITO", "CODIGOUSUARIO = 2 and NOMEACAO = 'actTvEscDPImportarControleModulo'").toInt(), 56);
    s = vesc({"direitos", "2", "--listar", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("[x] actTvEscDPImportarControleModulo"))) << show(s);
    // The list also shows the rights that the user does not have, with an empty mark, so it serves
    // to find the names that can be granted.
    EXPECT_TRUE(s.out.contains(QStringLiteral("[ ] AlterarTempoUsoOutroUsuario"))) << "the module's extra rights are listed\n" << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("[ ] actDireitoAgendaCompromisso"))) << show(s);

    s = vesc(run);
    EXPECT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Operação concluída!"))) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não tem senha"))) << "a user without a password is warned\n" << show(s);
    // The 10 of the input line arrives as the typed count of company 1, which shows that the run
    // did its work and did not merely end without an error.
    EXPECT_EQ(PegarValorCampo(con(), "CONTROLEMODULO", "QTDADEDIGIT", "CODIGOEMPRESA = 1").toInt(), 10);

    // Denied again (by the class name this time): refused again.
    ASSERT_EQ(vesc({"direitos", "2", "--negar", "tvescdpimportarcontrolemodulo", "--db", url()}).code, 0);
    // Denying does not delete the row: it stays with the value 2. Code that reads rights therefore
    // has to look at the value, not at whether a row exists.
    EXPECT_EQ(PegarValorCampo(con(), "DIREITOUSUARIO", "DIREITO", "CODIGOUSUARIO = 2 and NOMEACAO = 'actTvEscDPImportarControleModulo'").toInt(), 2);
    EXPECT_EQ(vesc(run).code, 1);

    struct Caso { QStringList args; int code; const char* texto; };
    // Code 1 stands for a request that was understood but refused, such as an unknown right, an
    // unknown user, a change made by someone other than the administrator or a denial aimed at the
    // administrator. Code 2 stands for a command line that is incomplete, contradictory or has no
    // valid user code.
    const std::vector<Caso> casos{
        {{"direitos", "2", "--conceder", "actNaoExiste"}, 1, "Direito desconhecido: actNaoExiste"},
        {{"direitos", "2", "--conceder", "actTvEscDMTarefa", "--user", "2"}, 1, "Somente o administrador"},
        {{"direitos", "77", "--listar"}, 1, "Usuário 77 não cadastrado"},
        {{"direitos", "1", "--negar", "actTvEscDMTarefa"}, 1, "todos os direitos"},
        {{"direitos", "2", "--conceder"}, 2, "informe os nomes"},
        {{"direitos", "2", "--conceder", "--negar", "actTvEscDMTarefa"}, 2, "só uma"},
        {{"direitos", "dois"}, 2, "código de usuário inválido"},
    };
    for (const Caso& c : casos) {
        s = vesc(c.args + QStringList{"--db", url()});
        EXPECT_EQ(s.code, c.code) << c.args.join(' ').toStdString() << "\n" << show(s);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.texto))) << show(s);
    }
    // Two of the cases above named this right for user 2, and neither may have left a trace of it.
    EXPECT_EQ(PegarValorCampo(con(), "DIREITOUSUARIO", "DIREITO", "CODIGOUSUARIO = 2 and NOMEACAO = 'actTvEscDMTarefa'").isNull(), true);
}

// The class typed in another case or with blanks is the same class, and so is its right; a report of
// a class needs the class's right.
TEST_P(VescProgramDb, ImportAndReportCheckTheRightOfTheResolvedClass)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    con().exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (5, 'Pedro')"));
    QTemporaryDir dir;
    const QString csv = escrever(dir, QStringLiteral("d.csv"), "CODIGODPTOESCRIT;DESCRDPTOESCRIT;PERCENTUALRATEIO\n1;Contábil;40\n");
    for (const QString& classe : {QStringLiteral("tvescdmdepartamentoescrit"), QStringLiteral(" TvEscDMDepartamentoEscrit"),
                                  QStringLiteral("TVESCDMDEPARTAMENTOESCRIT ")}) {
        // User 5 has no rights and no password, so each spelling has to reach the check of the
        // right and be refused there, not fail as an unknown class.
        const Saida s = vesc({"import", classe, csv, "--db", url(), "--user", "5"});
        EXPECT_EQ(s.code, 1) << classe.toStdString() << "\n" << show(s);
        EXPECT_TRUE(s.err.contains(QStringLiteral("não tem permissão"))) << show(s);
    }
    EXPECT_FALSE(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "DESCRDPTOESCRIT", "CODIGODPTOESCRIT = 1").isValid());
    // Without --user the command runs as user 1, the administrator, who needs no granted right.
    // The lower-case name works for the import itself and not just for the check.
    const Saida ok = vesc({"import", "tvescdmdepartamentoescrit", csv, "--db", url()});
    EXPECT_EQ(ok.code, 0) << show(ok);
    EXPECT_EQ(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "DESCRDPTOESCRIT", "CODIGODPTOESCRIT = 1").toString(), QStringLiteral("Contábil"));

    const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
    Saida s = vesc({"report", "vEscRRDepartamentoEscrit", "--pdf", pdf, "--db", url(), "--user", "5"});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não tem permissão"))) << show(s);
    // The refusal has to come before the output is opened, so not even an empty PDF may be left.
    EXPECT_FALSE(QFile::exists(pdf));
    // The right is named after the registration's class with "act" in front, not after the report.
    // Granting that one right is enough to open the report.
    nConcederDireito(con(), 5, QStringLiteral("actTvEscDMDepartamentoEscrit"));
    s = vesc({"report", "vEscRRDepartamentoEscrit", "--pdf", pdf, "--db", url(), "--user", "5"});
    EXPECT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(QFile::exists(pdf));
}

// Permission bits of a file (-1 when it cannot be read).
int modo(const QString& caminho)
{
    struct stat st {};
    // The mask leaves out the file type bits, so the result can be compared directly with an octal
    // mode such as 0600. The path is converted to the file system's encoding for the system call.
    return ::stat(QFile::encodeName(caminho).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Exit codes: 3 when a run stops early, 1 when an input line is refused, and the files the program
// creates are for their owner only.
TEST_P(VescProgramDb, ExitCodesAndPrivateFiles)
{
    QTemporaryDir dir;
    // The database of the test is already there: a new SQLite file shows the mode it is created with.
    if (!isPg()) {
        const QString novo = dir.filePath(QStringLiteral("novo.db"));
        ASSERT_EQ(vesc({"init", "--db", "sqlite:" + novo}).code, 0);
        EXPECT_EQ(modo(novo), 0600);
        // SQLite normally removes these two files when the last connection closes, so they are
        // checked only if they are there.
        for (const char* suf : {"-wal", "-shm"})
            if (QFile::exists(novo + suf))
                EXPECT_EQ(modo(novo + suf), 0600) << suf;
    }
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);

    // No answer is given and the input is empty, so the confirmation counts as refused. Code 3
    // keeps this apart from a failure, which would be 1.
    Saida s = vesc({"run", "TvEscDPLimparTarefaMovim", "-p", "pDataInicial=01/03/2025", "-p", "pDataFinal=31/03/2025", "--db", url()});
    EXPECT_EQ(s.code, 3) << "a refused confirmation stops the run\n" << show(s);
    s = vesc({"run", "TvEscDPLimparTarefaMovim", "-p", "pDataInicial=01/03/2025", "-p", "pDataFinal=31/03/2025", "--json", "--db", url()});
    EXPECT_EQ(s.code, 3) << show(s);
    // With --json the exit code stays 3 and the result also says that the run was interrupted, so
    // a script can rely on either.
    EXPECT_TRUE(s.out.contains(QStringLiteral("\"interrompido\""))) << show(s);

    // A readable text file in another format serves as input. The complaint about its layout is
    // expected on the standard output, with the run's results, and not among the errors.
    s = vesc({"run", "TvEscDPImportarControleModulo", "-p", "pArquivo=/etc/passwd", "--db", url()});
    EXPECT_EQ(s.code, 1) << "every line of a file that is not an import file is refused\n" << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("leiaute"))) << show(s);

    // The row has no description, which is required, so it is refused and the program has to
    // create the rejects file whose mode is checked below.
    const QString csv = escrever(dir, QStringLiteral("d.csv"), "CODIGODPTOESCRIT;DESCRDPTOESCRIT;PERCENTUALRATEIO\n1;;40\n");
    s = vesc({"import", "TvEscDMDepartamentoEscrit", csv, "--db", url()});
    EXPECT_EQ(s.code, 1) << show(s);
    const QString rejeitados = dir.filePath(QStringLiteral("d.rejeitados.csv"));
    ASSERT_TRUE(QFile::exists(rejeitados)) << show(s);
    EXPECT_EQ(modo(rejeitados), 0600);

    const QString pdf = dir.filePath(QStringLiteral("d.pdf"));
    s = vesc({"report", "vEscRRDepartamentoEscrit", "--pdf", pdf, "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_EQ(modo(pdf), 0600);
}

// A database failure reaches the user as a sentence naming the table; its SQL only with --verbose and in
// the log of the data folder.
// The monthly cost follow-up headless: its grid as a result table of the run, its report as PDF.
TEST_P(VescProgramDb, CostFollowUpRunsAndPrintsHeadless)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    con().exec(QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (10234, 'Gama')"));
    // The two costs differ on purpose: finding 7.77 in the output shows that the grid takes the
    // combined fixed and variable cost of the month, not the fixed cost of 5.
    con().exec(QStringLiteral("insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, "
                              "QTDEIMPRESSAO) values (10234, '2025-02-01', 0, 5, 7.77, 0)"));
    // Each parameter takes two entries of the list, which the shortened list further down depends
    // on. The period is given as months here, while the report below takes full dates.
    const QStringList periodo{"-p", "pDataInicial=01/2025", "-p", "pDataFinal=02/2025", "-p", "pListar=3", "--db", url()};
    Saida s = vesc(QStringList{"run", "TvEscDPConsultaTabelaCustosAcompMensal", "--json"} + periodo);
    ASSERT_EQ(s.code, 0) << show(s);
    for (const char* t : {"\"nClientDataSet\"", "\"022025\"", "\"Gama\"", "\"7.77\"", "\"cdsAcimaHonorario\""})
        EXPECT_TRUE(s.out.contains(QString::fromUtf8(t))) << t << "\n" << show(s);
    // mid(0, 4) keeps the two dates and drops both pListar=3 and the database, so the database is
    // added again. This leaves pListar=0 as the only choice, which this process has to refuse.
    s = vesc(QStringList{"run", "TvEscDPConsultaTabelaCustosAcompMensal", "-p", "pListar=0"} + periodo.mid(0, 4) + QStringList{"--db", url()});
    EXPECT_NE(s.code, 0) << "hours belong to the time analysis\n" << show(s);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("acomp.pdf"));
    s = vesc({"report", "vEscRRTabelaCustosAcompMensal", "-p", "pDataInicial=01/01/2025", "-p", "pDataFinal=28/02/2025", "-p",
              "pListar=3", "--pdf", pdf, "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    // The size only rules out an empty or barely started file; what is printed on the pages is not
    // checked.
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}

TEST_P(VescProgramDb, DatabaseErrorsAreReadableWithTheSqlKeptAside)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    // The table is dropped after init, and run does not bring the schema up to date again, so the
    // first statement on it fails in the way the messages below expect.
    con().exec(QStringLiteral("drop table CONTROLEMODULO"));
    QTemporaryDir dir;
    const QString arquivo = escrever(dir, QStringLiteral("a.txt"), " 01/03/2025    1    2        10         0\n");
    const QStringList run{"run", "TvEscDPImportarControleModulo", "-p", "pArquivo=" + arquivo, "--db", url()};
    // The data folder is shared with the other tests, so an older log is removed first; its lines
    // could otherwise satisfy the checks at the end.
    QFile::remove(home().filePath(QStringLiteral("data/vesc/vesc.log")));
    Saida s = vesc(run);
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Não foi possível excluir registros de CONTROLEMODULO: a tabela não existe"))) << show(s);
    // Both streams are searched, without regard to case, so the statement cannot slip out through
    // the normal output either.
    EXPECT_FALSE((s.out + s.err).contains(QStringLiteral("delete from"), Qt::CaseInsensitive)) << show(s);
    s = vesc(run + QStringList{"--verbose"});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("SQL: "))) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("delete from CONTROLEMODULO"), Qt::CaseInsensitive)) << show(s);
    QFile log(home().filePath(QStringLiteral("data/vesc/vesc.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << "the log of database errors";
    const QString texto = QString::fromUtf8(log.readAll());
    // The log has to hold both the table and the statement. It was removed before the two runs, so
    // its content comes from them.
    EXPECT_TRUE(texto.contains(QStringLiteral("CONTROLEMODULO")) && texto.contains(QStringLiteral("SQL: "))) << texto.toStdString();
    EXPECT_EQ(modo(log.fileName()), 0600);
}

// The command line tells what there is and what a process takes.
TEST_P(VescProgramDb, ClassesAndProcessHelp)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    Saida s = vesc({"classes"});
    ASSERT_EQ(s.code, 0) << show(s);
    // The output starts with a header line and separates its columns by tabs, which lets other
    // programs split it; the checks below rely on the tabs to pin a value to its column.
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("CLASSE\tTIPO\tTÍTULO\tMENU\tBIBLIOTECA\n"))) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("TvEscDMDepartamentoEscrit\tcadastro\t"))) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("TvEscDPGerarApontamentosModulos\tprocesso\tGerar Apontamentos Módulos\t"))) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Movimentos > Custos e Produtividade > Importar Apontamentos Módulos\tvEscCad"))) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("\tvEscSet\n"))) << show(s);

    // The name is typed in lower case, while the help has to open with the spelling under which
    // the class is registered.
    s = vesc({"run", "tvescdpgerartarefamovim", "--ajuda", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.startsWith(QStringLiteral("TvEscDPGerarTarefaMovim - "))) << show(s);
    for (const char* t : {"  pDataInicial\n      Data Inicial; data (dd/mm/aaaa); opcional\n",
                          "Período; valores marcados separados por \";\"; obrigatório\n", "valores: 0 (Indefinido), 1 (Semanal)"})
        EXPECT_TRUE(s.out.contains(QString::fromUtf8(t))) << t << "\n" << show(s);
    EXPECT_TRUE(PegarValorCampo(con(), "TAREFAMOVIM", "CODIGOTAREFA").isNull()) << "help runs nothing";

    // A parameter without a caption of its own is named by its dictionary entry, never by its alias.
    s = vesc({"run", "TvEscDPApurarCusto", "--ajuda", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("  pCodigoEmpresa\n      Empresa; lista de códigos"))) << show(s);
}

// --periodo is the selection a window sets: here a report whose dates default to the selection.
TEST_P(VescProgramDb, PeriodOnTheCommandLineIsTheSelection)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    con().exec(QStringLiteral("insert into TABELAFERIADO (CODIGOTABFERIADO, DESCRTABFERIADO) values (1, 'Nacional')"));
    // Two holidays fall in March and one in April, so the number of rows tells which period was
    // really applied.
    for (const char* d : {"2025-03-05", "2025-03-20", "2025-04-10"})
        con().exec(QStringLiteral("insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO, DESCRFERIADO) values (1, '%1', 'F')").arg(QString::fromLatin1(d)));
    QTemporaryDir dir;
    // Neither date is passed as a parameter: both take their default from a variable of the
    // selection. The detail band is 250 high, and an A4 page has 297 mm, so two bands cannot share
    // a page and the page count equals the number of holidays found.
    escrever(dir, QStringLiteral("vEscRRTestePeriodo.json"), R"({
  "format": "vesc-report/1", "name": "vEscRRTestePeriodo", "title": "Feriados do período",
  "page": { "size": "A4", "orientation": "portrait", "margins": [15, 12, 15, 12] },
  "params": [ { "name": "PINI", "type": "Date", "caption": "Início", "fromVar": "gDATATAREFA_MAIORIGUAL" },
              { "name": "PFIM", "type": "Date", "caption": "Fim", "fromVar": "gDATAUSO_MENORIGUAL" } ],
  "datasets": [ { "name": "F", "sql": "select DATAFERIADO from FERIADO where DATAFERIADO >= :PINI and DATAFERIADO <= :PFIM order by DATAFERIADO" } ],
  "bands": [ { "kind": "detail", "height": 250,
               "objects": [ { "name": "data", "type": "field", "field": "DATAFERIADO", "x": 0, "y": 0, "w": 40, "h": 5 } ] } ]
})");
    // The program looks for report definitions in this folder. The variable is passed to each
    // report call because vesc() removes any value inherited from the shell.
    const QMap<QString, QString> env{{"VESC_REPORTS", dir.path()}};
    const QString pdf = dir.filePath(QStringLiteral("p.pdf"));
    Saida s = vesc({"report", "vEscRRTestePeriodo", "--pdf", pdf, "--periodo", "01/03/2025..31/03/2025", "--db", url()}, env);
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("2 página(s)"))) << "one page per holiday of March\n" << show(s);
    // Extending the end to 30 April adds the one holiday of that month, so the count goes from two
    // to three.
    s = vesc({"report", "vEscRRTestePeriodo", "--pdf", pdf, "--periodo", "01/03/2025..30/04/2025", "--db", url()}, env);
    EXPECT_TRUE(s.out.contains(QStringLiteral("3 página(s)"))) << show(s);

    struct Caso { QStringList args; const char* texto; };
    // The period is refused when its end comes before its start, when it is a single date and when
    // a day does not exist. Each case is tried on report and on run, and both have to treat it as
    // a usage error.
    for (const Caso& c : {Caso{{"--periodo", "31/03/2025..01/03/2025"}, "Período"}, Caso{{"--periodo", "01/03/2025"}, "dd/mm/aaaa..dd/mm/aaaa"},
                          Caso{{"--periodo", "32/03/2025..01/04/2025"}, "data inválida"}}) {
        s = vesc(QStringList{"report", "vEscRRTestePeriodo", "--pdf", pdf, "--db", url()} + c.args, env);
        EXPECT_EQ(s.code, 2) << show(s);
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.texto))) << show(s);
        s = vesc(QStringList{"run", "TvEscDPLimparTarefaMovim", "--db", url()} + c.args);
        EXPECT_EQ(s.code, 2) << show(s);
    }
}

// A password is set from the terminal or VESC_PASSWORD, never from the arguments; a user without one
// enters only with an empty password.
TEST_P(VescProgramDb, PasswordsFromTheEnvironmentOnly)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    con().exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Maria')"));
    // With --ajuda the process logs the user in and then only prints its help, so the exit code
    // shows whether the login worked and no data is changed.
    const QStringList run{"run", "TvEscDPLimparTarefaMovim", "--ajuda", "--db", url(), "--user", "2"};
    Saida s = vesc(run, {{"VESC_PASSWORD", "qualquer"}});
    EXPECT_EQ(s.code, 1) << "no password: only an empty one enters\n" << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);

    // A password typed as an argument is rejected as a usage error, and the check further down
    // confirms that it was not set.
    s = vesc({"senha", "2", "segredo", "--db", url()});
    EXPECT_EQ(s.code, 2) << show(s);
    s = vesc({"senha", "2", "--db", url()});
    // With no variable and no terminal there is nowhere to read a password from. The command has
    // to fail and not store an empty one.
    EXPECT_EQ(s.code, 1) << "no terminal and no VESC_PASSWORD\n" << show(s);
    EXPECT_FALSE(nUsuarioTemSenha(con(), 2));
    s = vesc({"senha", "2", "--db", url()}, {{"VESC_PASSWORD", "m4ria-nova"}});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_FALSE((s.out + s.err).contains(QStringLiteral("m4ria"))) << show(s);
    // The column holds a hash, so the test verifies the new password against it and does not
    // compare texts.
    EXPECT_TRUE(nVerificarSenha(PegarValorCampo(con(), "USUARIO", "PASSWORDHASH", "CODIGOUSUARIO = 2").toString(), QStringLiteral("m4ria-nova")));

    EXPECT_EQ(vesc(run, {{"VESC_PASSWORD", "m4ria-nova"}}).code, 0);
    EXPECT_EQ(vesc(run).code, 1);
    // Changing it again needs the current one; another user's needs the administrator.
    EXPECT_EQ(vesc({"senha", "2", "--db", url()}, {{"VESC_PASSWORD", "outra"}}).code, 1);
    // The new password and the current one come in separate variables. With only the new one, the
    // call before this is refused, so the password is still the old one here.
    EXPECT_EQ(vesc({"senha", "2", "--db", url()}, {{"VESC_PASSWORD", "outra"}, {"VESC_PASSWORD_ATUAL", "m4ria-nova"}}).code, 0);
    // User 2 gives the correct current password, "outra", so the refusal can only come from the
    // missing role and not from a failed login.
    s = vesc({"senha", "1", "--user", "2", "--db", url()}, {{"VESC_PASSWORD", "x"}, {"VESC_PASSWORD_ATUAL", "outra"}});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Somente o administrador"))) << show(s);
}

TEST_P(VescProgramDb, DemoFillsTheDatabase)
{
    // PostgreSQL: the test's own schema is dropped and created again. SQLite: a file of its own, since the
    // demo replaces the file that the test holds open.
    QTemporaryDir dir;
    const QString db = isPg() ? url() : QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("d.db"));
    const Saida s = vesc({"demo", "--db", db, "--month", "06/2025"});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("12 meses até 06/2025"))) << show(s);
    // The test opens the database itself, after the demo has finished, because on SQLite it is not
    // the file that con() has open.
    auto other = nDMConexao::open(db);
    nQuery q(*other, QStringLiteral("select count(*) from EMPRESA"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Empresas: %1\n").arg(q.value(0).toInt()))) << show(s);

    // The staff have rights by their role: the manager everything, the others no costs every time.
    auto direito = [&](int usuario, const char* nome) {
        // 56 is the value that a grant stores. A missing row gives null, which converts to 0, so a
        // right that was never granted and one that was denied both count as false.
        return PegarValorCampo(*other, "DIREITOUSUARIO", "DIREITO",
                               QStringLiteral("CODIGOUSUARIO = %1 and NOMEACAO = '%2'").arg(usuario).arg(QLatin1String(nome)))
                   .toInt() == 56;
    };
    EXPECT_TRUE(direito(2, "actTvEscDPGerarApontamentosModulos"));
    EXPECT_TRUE(direito(2, "AlterarTempoUsoOutroUsuario"));
    EXPECT_TRUE(direito(4, "actTvEscDMTarefa"));
    EXPECT_FALSE(direito(4, "actTvEscDPGerarApontamentosModulos"));
    EXPECT_FALSE(direito(4, "AlterarTempoUsoOutroUsuario"));
    // The connection is closed before the next command, so that the program does not share the
    // SQLite file with the test.
    other.reset();
    // The input is not an import file, so its lines need not be accepted. The run only has to get
    // past the check of the right and reach its end.
    const Saida run = vesc({"run", "TvEscDPImportarControleModulo", "-p", "pArquivo=/etc/hostname", "--db", db, "--user", "2"});
    EXPECT_FALSE(run.err.contains(QStringLiteral("não tem permissão"))) << show(run);
    EXPECT_TRUE(run.out.contains(QStringLiteral("Operação concluída"))) << show(run);
}

// The demo replaces only a database it made itself; an office's tables survive it, and public always does.
TEST_P(VescProgramDb, DemoNaoApagaUmBancoQueNaoCriou)
{
    QTemporaryDir dir;
    QString db = url();
    if (!isPg()) {
        db = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("escritorio.db"));
        nDMConexao::open(db)->exec("create table CLIENTES (CODIGO integer)");
    } else {
        con().exec("create table CLIENTES (CODIGO integer)");
    }
    // A new connection is opened for each question. The demo can replace the whole database, and a
    // connection kept from before could still be looking at the old one.
    auto clientesExiste = [&] { return nDMConexao::open(db)->tableExists("CLIENTES"); };
    // Without --substituir the demo has to stop, name the option that would allow it and leave the
    // table where it was.
    Saida s = vesc({"demo", "--db", db});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não foi criado pela demonstração"))) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("--substituir"))) << show(s);
    EXPECT_TRUE(clientesExiste());

    if (isPg()) {
        // public never, not even when asked to replace.
        QString base = qEnvironmentVariable("VESC_TEST_PG_URL");
        // The schema is added with "&" when the address already has parameters and with "?" when
        // it has none.
        base += (base.contains('?') ? "&" : "?") + QStringLiteral("schema=public");
        // The process number makes the table's name unique, so test runs on the same server at the
        // same time do not disturb each other.
        const QString marca = QStringLiteral("demo_guarda_%1").arg(QCoreApplication::applicationPid());
        nDMConexao::open(base)->exec("create table " + marca + " (A integer)");
        for (const QStringList& extra : {QStringList{}, QStringList{"--substituir"}}) {
            s = vesc(QStringList{"demo", "--db", base} + extra);
            EXPECT_EQ(s.code, 1) << show(s);
            EXPECT_TRUE(s.err.contains(QStringLiteral("public"))) << show(s);
            EXPECT_TRUE(nDMConexao::open(base)->tableExists(marca));
        }
        // The public schema outlives the test, so its table has to be removed by hand. The checks
        // in the loop do not end the test when they fail, which lets this line be reached.
        nDMConexao::open(base)->exec("drop table " + marca);
    } else {
        // A file that is not a database at all is not replaced either.
        const QString texto = dir.filePath(QStringLiteral("notas.txt"));
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anotações do escritório\n");
        f.close();
        s = vesc({"demo", "--db", QStringLiteral("sqlite:") + texto});
        EXPECT_EQ(s.code, 1) << show(s);
        // The length is counted in bytes, as strlen does for UTF-8 text, where each accented
        // letter takes more than one; that makes it comparable with the file size.
        EXPECT_EQ(QFileInfo(texto).size(), qint64(strlen("anotações do escritório\n")));
    }

    // Asked to replace, the demo does; what it made it may replace again without asking.
    s = vesc({"demo", "--db", db, "--substituir", "--scale", "1"});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_FALSE(clientesExiste());
    // This call has no --substituir: the database now comes from the demo itself, and that is
    // enough for it to be replaced.
    s = vesc({"demo", "--db", db, "--scale", "1"});
    EXPECT_EQ(s.code, 0) << show(s);
}

VESC_DB_TEST_SUITE(VescProgramDb);

TEST(VescProgram, DemoReplacesItsDatabaseAndPrintsTheSummary)
{
    QTemporaryDir dir;
    const QString db = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("demo.db"));
    QString first;
    // Both runs use the same file and no option to replace it, so the second one also depends on
    // the demo recognizing its own database.
    for (int run = 0; run < 2; ++run) {
        const Saida s = vesc({"demo", "--db", db});
        ASSERT_EQ(s.code, 0) << show(s);
        for (const char* text : {"Empresas: ", "Estabelecimentos: ", "Usuários: ", "Linhas por tabela", "USUARIO"})
            EXPECT_TRUE(s.out.contains(QString::fromUtf8(text))) << text << "\n" << show(s);
        // The second run starts over: the same office, not twice as much.
        const QString counts = s.out.section(QStringLiteral("Linhas por tabela"), 1);
        // Only the text after the heading of the table counts is compared, so lines printed before
        // it may differ between the runs.
        if (run == 0)
            first = counts;
        else
            EXPECT_EQ(counts, first);
    }
    // Without --db the demo lands in the data folder.
    const Saida s = vesc({"demo"});
    ASSERT_EQ(s.code, 0) << show(s);
    // The path follows from the XDG_DATA_HOME that vesc() sets, with a folder named after the
    // application below it.
    EXPECT_TRUE(QFile::exists(home().filePath(QStringLiteral("data/vesc/demo.db")))) << show(s);
}
