#include "DbTest.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nCli.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

// A tiny process: asks before writing one row into CLITESTE, refuses negative quantities, can stop
// silently and fills a result table.
class TTesteCli : public TnDMPowerParamGrid {
public:
    TTesteCli()
    {
        setCaption(QStringLiteral("Teste de Linha de Comando"));
        auto& s = npqPowerParam();
        s.AddParam(QStringLiteral("pData"), nParType::Date, QStringLiteral("Data Inicial")).setRequerid(true);
        s.AddParam(QStringLiteral("pQtd"), nParType::Integer, QStringLiteral("Quantidade")).SetAsInteger(1);
        s.AddParam(QStringLiteral("pPeriodo"), nParType::String, QStringLiteral("Período"))
            .setCtrlType(nCtrlType::CheckList)
            .setCtrlNameValues(QStringLiteral("Semanal=1;Mensal=4"));
        s.AddParam(QStringLiteral("pParar"), nParType::Boolean);
        s.AddParam(QStringLiteral("rGravados")).setVisible(false);
    }
    QString ClassName() const override { return QStringLiteral("TTesteCli"); }
    void DepoisConfigurar(nIForm* form) override
    {
        TnDMPowerParamGrid::DepoisConfigurar(form);
        CriarListaMensagem(form);
        ++g_configurados;
    }
    void Executar() override
    {
        TnDMPowerParamGrid::Executar();
        const long long qtd = ParamItem(QStringLiteral("pQtd")).GetAsInteger();
        if (qtd < 0)
            throw EnParam(QStringLiteral("pQtd"), QStringLiteral("Quantidade negativa não é permitida"));
        AddMensagem(nTipoMsg::Informacao, QStringLiteral("Período: ") + Param(QStringLiteral("pPeriodo")));
        if (Param(QStringLiteral("pParar")) == QLatin1String("1")) {
            AddMensagem(nTipoMsg::Informacao, QStringLiteral("Nada a fazer"));
            nAbort();
        }
        int gravados = 0;
        if (nMessageDlg(QStringLiteral("Gravar %1 registro(s)?").arg(qtd), nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) ==
            nBotao::Sim) {
            nQuery ins(conexao(), QStringLiteral("insert into CLITESTE (DATA, QTD, USUARIO) values (:d, :q, :u)"));
            for (long long i = 0; i < qtd; ++i) {
                ins.bind(QStringLiteral("d"), ParamItem(QStringLiteral("pData")).GetAsDate())
                    .bind(QStringLiteral("q"), int(i))
                    .bind(QStringLiteral("u"), conexao().CodigoUsuario())
                    .exec();
                ++gravados;
            }
        }
        AddMensagem(nTipoMsg::Informacao, QStringLiteral("Gravados: %1\nsegunda linha").arg(gravados));
        SetResultado(QStringLiteral("rGravados"), QString::number(gravados));
        Resultado().ClearColumns();
        Resultado().AddColumn(QStringLiteral("CODIGO"), nTipoColuna::Inteiro);
        Resultado().AddColumn(QStringLiteral("VALOR"), nTipoColuna::Decimal);
        Resultado().AddColumn(QStringLiteral("DATA"), nTipoColuna::Data);
        Resultado().Append({7, QVariant::fromValue(nDecimal::parse(QStringLiteral("1234,56"))), QDate(2025, 3, 31)});
        Resultado().Append({8, QVariant(), QVariant()});
    }
    static int g_configurados;
};
int TTesteCli::g_configurados = 0;

class NaoProcesso : public TnDataModule {
public:
    QString ClassName() const override { return QStringLiteral("TNaoProcesso"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
};

struct Saida {
    int code = -1;
    QString out;
    QString err;
};

class CliTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        con().exec(QStringLiteral("create table CLITESTE (DATA date, QTD integer, USUARIO integer)"));
        nRegisterClass(QStringLiteral("TTesteCli"), [] { return new TTesteCli; });
        nRegisterClass(QStringLiteral("TNaoProcesso"), [] { return new NaoProcesso; });
    }
    void TearDown() override
    {
        nUnRegisterClass(QStringLiteral("TTesteCli"));
        nUnRegisterClass(QStringLiteral("TNaoProcesso"));
        DbTest::TearDown();
    }
    Saida run(QStringList args, bool comDb = true)
    {
        if (comDb)
            args << QStringLiteral("--db") << url();
        Saida s;
        QTextStream out(&s.out);
        QTextStream err(&s.err);
        s.code = nCliRun(args, out, err);
        out.flush();
        err.flush();
        return s;
    }
    int linhas()
    {
        nQuery q(con(), QStringLiteral("select count(*) from CLITESTE"));
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }
};

} // namespace

TEST_P(CliTest, RunPrintsMessagesAndWritesAfterConfirmation)
{
    const Saida s = run({QStringLiteral("run"), QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025"),
                         QStringLiteral("-ppQtd=2"), QStringLiteral("--param=pPeriodo=Mensal;1"), QStringLiteral("--answer"),
                         QStringLiteral("Sim"), QStringLiteral("--user"), QStringLiteral("3")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    const QStringList l = s.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(l.size(), 4) << s.out.toStdString();
    EXPECT_EQ(l[0], QStringLiteral("4\tPeríodo: 1;4"));
    EXPECT_EQ(l[1], QStringLiteral("4\tGravados: 2"));
    EXPECT_EQ(l[2], QStringLiteral("\tsegunda linha"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^1\tOperação concluída! Tempo decorrido: \\d\\d:\\d\\d:\\d\\d$")).match(l[3]).hasMatch())
        << l[3].toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("Gravar 2 registro(s)? -> Sim"))) << s.err.toStdString();
    EXPECT_EQ(linhas(), 2);
    nQuery q(con(), QStringLiteral("select DATA, USUARIO from CLITESTE"));
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asDate(QStringLiteral("DATA")), QDate(2025, 3, 1));
    EXPECT_EQ(q.asInt(QStringLiteral("USUARIO")), 3) << "the run's user is the one given";
    EXPECT_EQ(nAplicacao::instance().conexao(), nullptr) << "the application's state is put back";
}

TEST_P(CliTest, NoAnswerRefusesAndSilentStopExitsThree)
{
    Saida s = run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.contains(QStringLiteral("4\tGravados: 0"))) << s.out.toStdString();
    EXPECT_TRUE(s.err.contains(QStringLiteral("-> Não")));
    EXPECT_EQ(linhas(), 0);

    s = run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025"), QStringLiteral("-p"),
             QStringLiteral("pParar=sim"), QStringLiteral("--answer"), QStringLiteral("s")});
    ASSERT_EQ(s.code, 3) << "a run that stops early is not a success\n" << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("4\tPeríodo: \n4\tNada a fazer\n")) << "no completion entry after a silent stop";
    EXPECT_EQ(linhas(), 0);
}

TEST_P(CliTest, FailuresExitOneWithTheMessageOnStandardError)
{
    struct C { QStringList args; const char* msg; };
    const C cases[] = {
        {{QStringLiteral("TTesteCli")}, "\"Data Inicial\""},
        {{QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=31/02/2025")}, "31/02/2025"},
        {{QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025"), QStringLiteral("-p"),
          QStringLiteral("pQtd=-1"), QStringLiteral("--answer"), QStringLiteral("Sim")},
         "Quantidade negativa"},
    };
    for (const auto& c : cases) {
        const Saida s = run(c.args);
        EXPECT_EQ(s.code, 1) << c.msg;
        EXPECT_TRUE(s.err.contains(QString::fromUtf8(c.msg))) << s.err.toStdString();
    }
    EXPECT_EQ(linhas(), 0);
    // A database that cannot be opened.
    const Saida s = run({QStringLiteral("TTesteCli"), QStringLiteral("--db"), QStringLiteral("mysql://x")}, false);
    EXPECT_EQ(s.code, 1);
    EXPECT_FALSE(s.err.isEmpty());
}

TEST_P(CliTest, BadUsageExitsTwo)
{
    const QStringList cases[] = {
        {QStringLiteral("run")},
        {QStringLiteral("run"), QStringLiteral("--json")},
        {QStringLiteral("TTesteCli"), QStringLiteral("--prolixo")},
        {QStringLiteral("TTesteCli"), QStringLiteral("--periodo"), QStringLiteral("01/03/2025")},
        {QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData")},
        {QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("=01/03/2025")},
        {QStringLiteral("TTesteCli"), QStringLiteral("-p")},
        {QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pNada=1")},
        {QStringLiteral("TTesteCli"), QStringLiteral("--answer"), QStringLiteral("talvez")},
        {QStringLiteral("TTesteCli"), QStringLiteral("--user"), QStringLiteral("admin")},
        {QStringLiteral("TTesteCli"), QStringLiteral("extra")},
        {QStringLiteral("TClasseInexistente")},
        {QStringLiteral("TNaoProcesso")},
    };
    for (const QStringList& args : cases) {
        const Saida s = run(args);
        EXPECT_EQ(s.code, 2) << args.join(' ').toStdString() << ": " << s.err.toStdString();
        EXPECT_FALSE(s.err.isEmpty()) << args.join(' ').toStdString();
        EXPECT_TRUE(s.out.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_TRUE(run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pNada=1")})
                    .err.contains(QStringLiteral("pData")))
        << "the known aliases are listed";
}

TEST_P(CliTest, JsonCarriesMessagesOutputsAndTables)
{
    const Saida s = run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025"),
                         QStringLiteral("--answer"), QStringLiteral("Sim"), QStringLiteral("--json")});
    ASSERT_EQ(s.code, 0) << s.err.toStdString();
    QJsonParseError pe;
    const QJsonObject o = QJsonDocument::fromJson(s.out.toUtf8(), &pe).object();
    ASSERT_EQ(pe.error, QJsonParseError::NoError) << s.out.toStdString();
    EXPECT_EQ(o.value(QStringLiteral("status")).toString(), QStringLiteral("concluido"));
    const QJsonArray msgs = o.value(QStringLiteral("mensagens")).toArray();
    ASSERT_EQ(msgs.size(), 3);
    EXPECT_EQ(msgs[1].toObject().value(QStringLiteral("texto")).toString(), QStringLiteral("Gravados: 1\nsegunda linha"));
    EXPECT_EQ(msgs[2].toObject().value(QStringLiteral("tipo")).toInt(), 1);
    EXPECT_EQ(o.value(QStringLiteral("resultados")).toObject().value(QStringLiteral("rGravados")).toString(), QStringLiteral("1"));
    EXPECT_EQ(o.value(QStringLiteral("parametros")).toObject().value(QStringLiteral("pData")).toString(), QStringLiteral("01/03/2025"));
    const QJsonObject t = o.value(QStringLiteral("tabelas")).toObject().value(QStringLiteral("nClientDataSet")).toObject();
    EXPECT_EQ(t.value(QStringLiteral("colunas")).toArray(), (QJsonArray{"CODIGO", "VALOR", "DATA"}));
    const QJsonArray linhas = t.value(QStringLiteral("linhas")).toArray();
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0].toArray(), (QJsonArray{7, "1234.56", "2025-03-31"}));
    EXPECT_TRUE(linhas[1].toArray()[1].isNull());

    // An error still gives a readable document, and the message on standard error.
    const Saida e = run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025"), QStringLiteral("-p"),
                         QStringLiteral("pQtd=-1"), QStringLiteral("--json")});
    EXPECT_EQ(e.code, 1);
    const QJsonObject eo = QJsonDocument::fromJson(e.out.toUtf8()).object();
    EXPECT_EQ(eo.value(QStringLiteral("status")).toString(), QStringLiteral("erro"));
    EXPECT_TRUE(eo.value(QStringLiteral("erro")).toString().contains(QStringLiteral("negativa")));
    EXPECT_TRUE(e.err.contains(QStringLiteral("negativa")));
}

TEST_P(CliTest, AuthenticationHookDecidesTheUser)
{
    const auto antes = nCliAuthenticate;
    QList<int> chamadas;
    nCliAuthenticate = [&](nDMConexao& c, int user) {
        chamadas << user;
        if (user == 9)
            throw EnError(QStringLiteral("Senha inválida"));
        c.setCodigoUsuario(user);
    };
    const int configuradosAntes = TTesteCli::g_configurados;
    Saida s = run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025"), QStringLiteral("--user=9")});
    EXPECT_EQ(s.code, 1);
    EXPECT_TRUE(s.err.contains(QStringLiteral("Senha inválida")));
    EXPECT_EQ(TTesteCli::g_configurados, configuradosAntes) << "nothing created before the login";
    s = run({QStringLiteral("TTesteCli"), QStringLiteral("-p"), QStringLiteral("pData=01/03/2025")});
    EXPECT_EQ(s.code, 0);
    nCliAuthenticate = antes;
    EXPECT_EQ(chamadas, (QList<int>{9, 1})) << "the administrator by default";
    EXPECT_EQ(TTesteCli::g_configurados, configuradosAntes + 1) << "window hooks run headless";
}

VESC_DB_TEST_SUITE(CliTest);

TEST(CliProgress, TerminalLine)
{
    QString texto;
    QTextStream out(&texto);
    nCliProgress p(out);
    p.Iniciar();
    p.ConfigurarProgressoTotal(40, QStringLiteral("Gerando Movimento de Tarefas... "));
    EXPECT_EQ(p.linha(), QStringLiteral("Gerando Movimento de Tarefas...  0/40"));
    p.IncProgressoTotal(12);
    p.ConfigurarProgressoParcial(10, QStringLiteral("Tarefas"));
    p.IncProgressoParcial(3);
    p.Descarregar();   // steps shown at most every 200 ms; shown now
    EXPECT_EQ(p.linha(), QStringLiteral("Gerando Movimento de Tarefas...  12/40 | Tarefas 3/10"));
    p.Iniciar();   // a nested frame does not end the line
    p.Finalizar();
    out.flush();
    EXPECT_FALSE(texto.endsWith(QLatin1Char('\n')));
    p.Finalizar();
    out.flush();
    EXPECT_TRUE(texto.endsWith(QStringLiteral("12/40 | Tarefas 3/10\n"))) << texto.toStdString();
}
