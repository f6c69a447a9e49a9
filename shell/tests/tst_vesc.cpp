#include "DbTest.h"
#include "nAplicacao.h"
#include "nDecimal.h"
#include "nSQL.h"
#include "nSchema.h"
#include "nUsuarios.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Saida {
    int code = -1;
    QString out;
    QString err;
};

QTemporaryDir& home()
{
    static QTemporaryDir d;
    return d;
}

// Runs the program with a clean environment: no user settings, data folder in a temporary directory.
Saida vesc(const QStringList& args, const QMap<QString, QString>& env = {})
{
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"VESC_DB", "VESC_PASSWORD", "VESC_LIB_DIR"})
        e.remove(QString::fromLatin1(v));
    e.insert(QStringLiteral("VESC_NO_USER_SETTINGS"), QStringLiteral("1"));
    e.insert(QStringLiteral("XDG_DATA_HOME"), home().filePath(QStringLiteral("data")));
    for (auto it = env.cbegin(); it != env.cend(); ++it)
        e.insert(it.key(), it.value());
    p.setProcessEnvironment(e);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(VESC_PROGRAM), args);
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
    return QStringLiteral("exit %1\n--- out\n%2--- err\n%3").arg(s.code).arg(s.out, s.err).toStdString();
}

} // namespace

TEST(VescProgram, UsageAndUnknownCommands)
{
    struct Case { QStringList args; int code; const char* text; bool onErr; };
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
    const Saida uso = vesc({"formula"});
    EXPECT_EQ(uso.code, 2) << show(uso);
    EXPECT_TRUE(uso.err.contains("informe uma fórmula")) << show(uso);
}

class VescProgramDb : public DbTest {};

TEST_P(VescProgramDb, InitCreatesThenIsIdempotent)
{
    vescRegisterSchema();
    const QString version = QString::number(nSchema::instance().version());
    Saida s = vesc({"init", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Versão encontrada: nenhuma"))) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Versão atual: ") + version)) << show(s);

    s = vesc({"init", "--db", url()});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Versão encontrada: ") + version)) << show(s);

    // The administrator exists without a password and the standard jobs are in place.
    EXPECT_EQ(PegarValorCampo(con(), "USUARIO", "NOMEUSUARIO", "CODIGOUSUARIO = 1").toString(), QStringLiteral("Administrador"));
    EXPECT_FALSE(nUsuarioTemSenha(con(), 1));
    nQuery q(con(), QStringLiteral("select count(*) from JOBCADASTRO"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
}

TEST_P(VescProgramDb, ImportAuthenticatesTheUser)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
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
    for (const Case& c : {Case{{{"VESC_PASSWORD", "errada"}}, {}}, Case{{}, {}},
                          Case{{{"VESC_PASSWORD", "s3nh@-admin"}}, {"--user", "77"}}}) {
        const Saida s = vesc(QStringList{"import", "TClasseInexistente", csv, "--db", url()} + c.extra, c.env);
        EXPECT_EQ(s.code, 1) << show(s);
        EXPECT_TRUE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);
        EXPECT_FALSE((s.out + s.err).contains(QLatin1String("s3nh@"))) << show(s);
    }
    // The right password passes the login; the unknown class is the next error.
    const Saida s = vesc({"import", "TClasseInexistente", csv, "--db", url()}, {{"VESC_PASSWORD", "s3nh@-admin"}});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("TClasseInexistente não registrada"))) << show(s);
}

TEST_P(VescProgramDb, ImportIntoARealRegistration)
{
    ASSERT_EQ(vesc({"init", "--db", url()}).code, 0);
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("departamentos.csv"));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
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
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("departamentos.rejeitados.csv"))));
    EXPECT_EQ(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "DESCRDPTOESCRIT", "CODIGODPTOESCRIT = 1").toString(),
              QStringLiteral("Contábil"));
    EXPECT_EQ(nDecimal::fromVariant(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "PERCENTUALRATEIO", "CODIGODPTOESCRIT = 1")),
              nDecimal::parse("40,50"));
    EXPECT_FALSE(PegarValorCampo(con(), "DEPARTAMENTOESCRIT", "DESCRDPTOESCRIT", "CODIGODPTOESCRIT = 5").isValid());

    // A user without the registration's right is refused before anything is read.
    con().exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Maria')"));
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
    s = vesc(QStringList{"run", "TClasseInexistente", "--db", url()}, {{"VESC_PASSWORD", "adm-pw"}});
    EXPECT_EQ(s.code, 2) << show(s);
    // The right password gets past the login: what follows is the process's own business.
    s = vesc(args, {{"VESC_PASSWORD", "adm-pw"}});
    EXPECT_FALSE(s.err.contains(QStringLiteral("Usuário ou senha inválidos"))) << show(s);
    EXPECT_NE(s.code, 2) << show(s);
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
    auto other = nDMConexao::open(db);
    nQuery q(*other, QStringLiteral("select count(*) from EMPRESA"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_GT(q.value(0).toInt(), 0);
    EXPECT_TRUE(s.out.contains(QStringLiteral("Empresas: %1\n").arg(q.value(0).toInt()))) << show(s);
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
    auto clientesExiste = [&] { return nDMConexao::open(db)->tableExists("CLIENTES"); };
    Saida s = vesc({"demo", "--db", db});
    EXPECT_EQ(s.code, 1) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("não foi criado pela demonstração"))) << show(s);
    EXPECT_TRUE(s.err.contains(QStringLiteral("--substituir"))) << show(s);
    EXPECT_TRUE(clientesExiste());

    if (isPg()) {
        // public never, not even when asked to replace.
        QString base = qEnvironmentVariable("VESC_TEST_PG_URL");
        base += (base.contains('?') ? "&" : "?") + QStringLiteral("schema=public");
        const QString marca = QStringLiteral("demo_guarda_%1").arg(QCoreApplication::applicationPid());
        nDMConexao::open(base)->exec("create table " + marca + " (A integer)");
        for (const QStringList& extra : {QStringList{}, QStringList{"--substituir"}}) {
            s = vesc(QStringList{"demo", "--db", base} + extra);
            EXPECT_EQ(s.code, 1) << show(s);
            EXPECT_TRUE(s.err.contains(QStringLiteral("public"))) << show(s);
            EXPECT_TRUE(nDMConexao::open(base)->tableExists(marca));
        }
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
        EXPECT_EQ(QFileInfo(texto).size(), qint64(strlen("anotações do escritório\n")));
    }

    // Asked to replace, the demo does; what it made it may replace again without asking.
    s = vesc({"demo", "--db", db, "--substituir", "--scale", "1"});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_FALSE(clientesExiste());
    s = vesc({"demo", "--db", db, "--scale", "1"});
    EXPECT_EQ(s.code, 0) << show(s);
}

VESC_DB_TEST_SUITE(VescProgramDb);

TEST(VescProgram, DemoReplacesItsDatabaseAndPrintsTheSummary)
{
    QTemporaryDir dir;
    const QString db = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("demo.db"));
    QString first;
    for (int run = 0; run < 2; ++run) {
        const Saida s = vesc({"demo", "--db", db});
        ASSERT_EQ(s.code, 0) << show(s);
        for (const char* text : {"Empresas: ", "Estabelecimentos: ", "Usuários: ", "Linhas por tabela", "USUARIO"})
            EXPECT_TRUE(s.out.contains(QString::fromUtf8(text))) << text << "\n" << show(s);
        // The second run starts over: the same office, not twice as much.
        const QString counts = s.out.section(QStringLiteral("Linhas por tabela"), 1);
        if (run == 0)
            first = counts;
        else
            EXPECT_EQ(counts, first);
    }
    // Without --db the demo lands in the data folder.
    const Saida s = vesc({"demo"});
    ASSERT_EQ(s.code, 0) << show(s);
    EXPECT_TRUE(QFile::exists(home().filePath(QStringLiteral("data/vesc/demo.db")))) << show(s);
}
