// The process module: parameters, result table per layout, rModulos, progress, menu entries, `vesc run`.
#include "CalcFixture.h"
#include "vEscDPCalculoApontamentoModulo_U.h"

#include "nCli.h"
#include "nExceptions.h"
#include "nIProgress.h"
#include "nRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Exercises the calculation as callers reach it: a registered module created by name, given text
// parameters and run through Executar or the command line. The fixture registers the module's
// package for each test and criar returns an instance with a connection, a period and a
// configuration code. Tests then write rows and a configuration, run it and read the result table,
// the rModulos result, the progress reports or the menu actions. Gravador stands in for a progress
// display and records the calls it receives.
void register_calculation(const QString& package, bool load);

namespace {
// Only the calls the tests assert on are kept: each position with its maximum, and how often the
// display was opened and closed. The remaining overrides do nothing, so a step reported through
// them would go unnoticed.
class Gravador : public nIProgress {
public:
    void Iniciar() override { ++aberturas; }
    void Finalizar() override { ++fechamentos; }
    void ConfigurarProgressoTotal(int, const QString&) override {}
    void ConfigurarProgressoParcial(int, const QString&) override {}
    void IncProgressoTotal(int) override {}
    void IncProgressoParcial(int) override {}
    void CSLShowProgress(int posicao, int maximo) override
    {
        posicoes.push_back(posicao);
        maximos.push_back(maximo);
    }
    int aberturas = 0;
    int fechamentos = 0;
    std::vector<int> posicoes, maximos;
};

// Keeps the table's own order, so comparing the list checks the position of each column as well as
// its name.
QStringList colunas(const nIResultTable& t)
{
    QStringList c;
    for (int i = 0; i < t.ColumnCount(); ++i)
        c << t.ColumnName(i);
    return c;
}
} // namespace

class CalcProcesso : public CalcTest {
protected:
    // The package must be registered before criar, which asks for the class by name. The base
    // fixture is set up first, and TearDown undoes the two steps in reverse order.
    void SetUp() override
    {
        CalcTest::SetUp();
        register_calculation(QStringLiteral("vEscApur"), true);
    }
    void TearDown() override
    {
        register_calculation(QStringLiteral("vEscApur"), false);
        CalcTest::TearDown();
    }
    // CriarDM returns a pointer to the general module type. After the cast, ownership is released
    // from dm and handed to a typed nDMPtr, so that only one of them destroys the module. Dates
    // are passed as day/month/year text, unlike the ISO dates of the engine tests.
    nDMPtr<TvEscDPCalculoApontamentoModulo> criar()
    {
        auto dm = CriarDM(QStringLiteral("TvEscDPCalculoApontamentoModulo"));
        auto* p = dynamic_cast<TvEscDPCalculoApontamentoModulo*>(dm.get());
        EXPECT_TRUE(p);
        dm.release();
        nDMPtr<TvEscDPCalculoApontamentoModulo> r(p);
        r->setConexao(&con());
        r->SetParam(QStringLiteral("pDataIni"), QStringLiteral("01/01/2025"));
        r->SetParam(QStringLiteral("pDataFim"), QStringLiteral("31/01/2025"));
        r->SetParam(QStringLiteral("pCodigoCfgApont"), QStringLiteral("1"));
        return r;
    }
    // With establishments detailed this gives three lines: accounting in 1/1 and 1/2, and
    // automatic inventory in company 2. Not detailed, the two accounting entries merge and two
    // lines remain.
    const QStringList m_registros{"USUARIO CODIGOUSUARIO=1 NOMEUSUARIO=Ana", "LCTOCTB", "LCTOCTB CODIGOESTAB=2",
                                  "LCTOINV CODIGOEMPRESA=2 ORIGEMDADO=1"};
};

TEST_P(CalcProcesso, ResultTablePerLayout)
{
    registros(m_registros);
    configuracao("SUB=1;80 DET=1");
    auto p = criar();
    EXPECT_EQ(p->Caption(), QStringLiteral("Calcular Apontamentos Módulos"));
    // The layout is left at its initial 0 for the first run: rModulos must be filled even though
    // no table is opened.
    EXPECT_EQ(p->Param(QStringLiteral("pQuebra")), QStringLiteral("0")) << "initial layout";
    p->Executar();
    EXPECT_EQ(p->Resultados().value(QStringLiteral("rModulos")), QStringLiteral("2;4"));
    EXPECT_EQ(p->Resultado().ColumnCount(), 0) << "layout 0 leaves the table closed";

    // The same instance runs again, so the new layout has to replace the table state left by the
    // previous run.
    p->SetParam(QStringLiteral("pQuebra"), QStringLiteral("1"));
    p->Executar();
    const nResultTable& r = p->Resultado();
    EXPECT_EQ(colunas(r), QStringList({"CodigoEmpresa", "CodigoUsuario", "NomeUsuario", "CodigoModulo", "NomeModulo",
                                       "QtdadeDigit", "QtdadeImport", "QtdadeAutom", "CodigoEstab", "CodigoServicoEscrit",
                                       "NomeModuloOrigem"}));
    // The two accounting rows differ only in establishment and company 2 comes last, which fixes
    // the row index of every check below.
    ASSERT_EQ(r.RowCount(), 3);
    // Key order: company, establishment, subdivision, user, origin.
    EXPECT_EQ(r.AsInteger(0, "CodigoEstab"), 1);
    EXPECT_EQ(r.AsInteger(1, "CodigoEstab"), 2);
    EXPECT_EQ(r.AsString(1, "NomeUsuario"), QStringLiteral("Ana"));
    EXPECT_EQ(r.AsString(1, "NomeModulo"), QStringLiteral("Contabilidade"));
    EXPECT_EQ(r.AsString(1, "NomeModuloOrigem"), QStringLiteral("5"));
    EXPECT_EQ(r.AsInteger(2, "CodigoEmpresa"), 2);
    EXPECT_EQ(r.AsInteger(2, "CodigoModulo"), 80);
    EXPECT_EQ(r.AsInteger(2, "QtdadeAutom"), 1);

    // The caller's override: no establishments; layout 2 without company and establishment.
    p->SetParam(QStringLiteral("pQuebra"), QStringLiteral("2"));
    p->SetParam(QStringLiteral("pDetalharEstab"), QStringLiteral("0"));
    p->Executar();
    EXPECT_EQ(colunas(p->Resultado()),
              QStringList({"CodigoUsuario", "NomeUsuario", "CodigoModulo", "NomeModulo", "QtdadeDigit", "QtdadeImport",
                           "QtdadeAutom", "CodigoServicoEscrit", "NomeModuloOrigem"}));
    // Without establishments the two accounting entries fall into one row with 2 typed, and the
    // inventory row of company 2 follows. The column list is shorter by two: company and
    // establishment.
    ASSERT_EQ(p->Resultado().RowCount(), 2);
    EXPECT_EQ(p->Resultado().AsInteger(0, "QtdadeDigit"), 2);
}

TEST_P(CalcProcesso, RefusedParameters)
{
    configuracao("SUB=80");
    auto p = criar();
    p->SetParam(QStringLiteral("pCodigoCfgApont"), QStringLiteral("9"));
    // A plain EXPECT_THROW would not show the alias and message, so the exception is caught by
    // hand here.
    try {
        p->Executar();
        FAIL() << "accepted";
    } catch (const EnParam& e) {
        EXPECT_EQ(e.alias(), QStringLiteral("pCodigoCfgApont"));
        EXPECT_EQ(e.message(), QStringLiteral("Configuração dos apontamentos não encontrada."));
    }
    // The valid code is put back first, so that the empty initial date is the only thing left to
    // refuse.
    p->SetParam(QStringLiteral("pCodigoCfgApont"), QStringLiteral("1"));
    p->SetParam(QStringLiteral("pDataIni"), QString());
    EXPECT_THROW(p->Executar(), EnParam);
}

TEST_P(CalcProcesso, ProgressGoesToTheCallersSinkOrToItsOwn)
{
    registros(m_registros);
    configuracao("SUB=1;80");
    Gravador chamador;
    auto p = criar();
    p->SetParam(QStringLiteral("pQuebra"), QStringLiteral("1"));
    // The sink travels as a number in a text parameter, so chamador must stay alive for as long as
    // the module may report to it.
    p->SetParam(QStringLiteral("pProgresso"), QString::number(nProgressHandle(&chamador)));
    p->Executar();
    // Two entries, one inventory group.
    EXPECT_EQ(chamador.posicoes, std::vector<int>({6, 7, 8}));
    EXPECT_EQ(chamador.maximos, std::vector<int>(3, 100));
    EXPECT_EQ(chamador.aberturas, 0) << "the caller's frame is the caller's";

    Gravador aplicacao;
    nSetProgressSink(&aplicacao);
    // With an empty pProgresso the module reports to the application's sink instead, and then it
    // has to open and close the display itself, once each.
    p->SetParam(QStringLiteral("pProgresso"), QString());
    p->Executar();
    // The sink is a local variable of this test, so the global pointer must be cleared before it
    // goes out of scope.
    nSetProgressSink(nullptr);
    EXPECT_EQ(aplicacao.posicoes.size(), 3u);
    EXPECT_EQ(aplicacao.aberturas, 1);
    EXPECT_EQ(aplicacao.fechamentos, 1);
}

TEST_P(CalcProcesso, MenuEntries)
{
    auto p = criar();
    TnActionList acoes;
    nModulos modulos;
    // Two module codes must give two actions, one per code and in the same order; they differ only
    // in Modulo among the fields checked here.
    modulos.codes = {nModulos::vEsc, 1};
    p->GerarPrincAction(acoes, modulos);
    ASSERT_EQ(acoes.size(), 2u);
    for (const auto& a : acoes) {
        EXPECT_EQ(a->Category, QStringLiteral("02 Movimentos\\25 Custos e Produtividade"));
        EXPECT_EQ(a->Caption, QStringLiteral("Calculo Apontamentos Módulos"));
        EXPECT_EQ(a->Name, QStringLiteral("actTvEscDPCalculoApontamentoModulo"));
        EXPECT_FALSE(a->CriarMenu);
        EXPECT_FALSE(a->ControlaDireito);
    }
    EXPECT_EQ(acoes[0]->Modulo, nModulos::vEsc);
    EXPECT_EQ(acoes[1]->Modulo, 1);
}

TEST_P(CalcProcesso, RunFromTheCommandLine)
{
    registros(m_registros);
    configuracao("SUB=1;80");
    QString out, err;
    {
        QTextStream o(&out), e(&err);
        // The process is named by its class and each parameter follows its own -p. The exit code
        // is 0 on success, and the error text is shown if it is not.
        const int code = nCliRun({"run", "TvEscDPCalculoApontamentoModulo", "--db", url(), "-p", "pDataIni=01/01/2025", "-p",
                                  "pDataFim=31/01/2025", "-p", "pCodigoCfgApont=1", "-p", "pQuebra=1", "--json"},
                                 o, e);
        o.flush();
        e.flush();
        ASSERT_EQ(code, 0) << err.toStdString();
    }
    const QJsonObject j = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(j.value("status").toString(), QStringLiteral("concluido"));
    EXPECT_EQ(j.value("resultados").toObject().value("rModulos").toString(), QStringLiteral("2;4"));
    const QJsonObject t = j.value("tabelas").toObject().value("nClientDataSet").toObject();
    EXPECT_EQ(t.value("colunas").toArray().size(), 11);
    const QJsonArray linhas = t.value("linhas").toArray();
    // DET is not set this time, so the fixture's rows give two lines instead of three.
    ASSERT_EQ(linhas.size(), 2) << out.toStdString();
    // Rows are plain arrays in column order, and in layout 1 index 5 is QtdadeDigit; a change in
    // the column order would break this check.
    EXPECT_EQ(linhas[0].toArray()[5].toVariant().toInt(), 2) << "two typed entries merged under establishment 1";

    QString out2, err2;
    QTextStream o2(&out2), e2(&err2);
    // Here the class name comes first, without "run", and it still reaches the module.
    // Configuration 7 does not exist, so the refusal must give exit code 1 and its message must
    // appear on the error stream.
    EXPECT_EQ(nCliRun({"TvEscDPCalculoApontamentoModulo", "--db", url(), "-p", "pDataIni=01/01/2025", "-p",
                       "pDataFim=31/01/2025", "-p", "pCodigoCfgApont=7"},
                      o2, e2),
              1);
    e2.flush();
    EXPECT_TRUE(err2.contains(QStringLiteral("Configuração dos apontamentos não encontrada."))) << err2.toStdString();
}

VESC_DB_TEST_SUITE(CalcProcesso);
