// Benchmark of the general consultation's pages against the bare queries they run.
//
//   bench_consultageral --db URL [--empresa E] [--outra F] [--meses M] [--ano A] [--mes N] [--repeticoes R]
//
// Over an office made by "bench_calc gerar" (see bench/README.md), on one connection:
//   1. the costs page of company E (default: the one with most accounting entries) over the M months
//      (default 60) that end with N/A (default 12/2025), against the statements it runs replayed bare
//      (each text prepared once, bound, every column of every row read);
//   2. switching every page (company, billing, receivables, costs and contact history, the dated pages
//      over the same months) from company F (default: the second with most entries) to E and back,
//      against the statements of one switch replayed bare.
// Each figure is the best of R runs (default 5); page and bare runs alternate.
// The office made by "bench_calc gerar" has no time usage, print log or apportioned costs: for the two
// companies, over the M months, the benchmark adds them once (ten users' time on every weekday, five
// users' printed pages, one apportioned cost row per month and kind), so that every kind of the costs
// page reads rows.
#include "BenchComandos.h"
#include "BenchMotores.h"
#include "SuiteClasses.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nDecimal.h"
#include "nObservadorSql.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <vector>

void register_consultation(const QString& package, bool load);

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    QString db;
    int empresa = 0;
    int outra = 0;
    int meses = 60;
    int ano = 2025;
    int mes = 12;
    int repeticoes = 5;
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    benchLerOpcoes(args, {{QStringLiteral("--empresa"), &o.empresa}, {QStringLiteral("--outra"), &o.outra},
                          {QStringLiteral("--meses"), &o.meses}, {QStringLiteral("--ano"), &o.ano},
                          {QStringLiteral("--mes"), &o.mes}, {QStringLiteral("--repeticoes"), &o.repeticoes}},
                   {{QStringLiteral("--db"), &o.db}});
    if (o.db.isEmpty() || o.meses < 1 || o.repeticoes < 1)
        throw EnError(QStringLiteral("uso: bench_consultageral --db URL [--empresa E] [--outra F] [--meses M] "
                                     "[--ano A] [--mes N] [--repeticoes R]"));
    return o;
}

// Time usage, print log and apportioned costs of a company over the months from `inicio` to `fim`,
// when it has none.
void registrarUso(nDMConexao& con, int empresa, const QDate& inicio, const QDate& fim)
{
    nQuery tem(con, QStringLiteral("select count(*) N from TEMPOUSO where CODIGOEMPRESA = :pEmpresa"));
    tem.bind(QStringLiteral("pEmpresa"), empresa).exec();
    if (tem.next() && tem.asInt(QStringLiteral("N")) > 0)
        return;
    tem.finish();
    std::vector<int> usuarios;
    nQuery u(con, QStringLiteral("select CODIGOUSUARIO from USUARIO order by CODIGOUSUARIO"));
    u.exec();
    while (u.next() && usuarios.size() < 10)
        usuarios.push_back(u.asInt(QStringLiteral("CODIGOUSUARIO")));
    u.finish();
    nTransaction t(con);
    nQuery tu(con, QStringLiteral("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, "
                                  "ORIGEMDADO, TEMPOUSO) values (:pData, :pEmpresa, :pUsuario, 1, 1, :pTempo)"));
    nQuery ir(con, QStringLiteral("insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, "
                                  "CODIGOTIPOFORM, CODIGOATIVIDADE, QTDEPAGINA, NUMEROVEZIMPRESSO) "
                                  "values (:pData, :pEmpresa, :pUsuario, 'vEscRRTempoUso', 1, 0, :pPaginas, 1)"));
    nQuery tc(con, QStringLiteral("insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOTOTAL) "
                                  "values (:pEmpresa, :pData, :pTempo, :pCusto, :pCusto)"));
    nQuery ta(con, QStringLiteral("insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, "
                                  "CUSTOFIXOVARIAVEL, QTDEIMPRESSAO) values (:pEmpresa, :pData, :pTempo, :pCusto, :pCusto, :pPaginas)"));
    for (QDate m(inicio.year(), inicio.month(), 1); m <= fim; m = m.addMonths(1)) {
        const nDecimal custo = nDecimal::parse(QStringLiteral("%1.25").arg(1000 + m.month() * 10 + empresa % 7));
        tc.bind(QStringLiteral("pEmpresa"), empresa).bind(QStringLiteral("pData"), m).bind(QStringLiteral("pTempo"), 36000)
            .bind(QStringLiteral("pCusto"), custo).exec();
        ta.bind(QStringLiteral("pEmpresa"), empresa).bind(QStringLiteral("pData"), m).bind(QStringLiteral("pTempo"), 36000)
            .bind(QStringLiteral("pCusto"), custo).bind(QStringLiteral("pPaginas"), 120).exec();
        for (QDate d = m; d.month() == m.month(); d = d.addDays(1)) {
            if (d.dayOfWeek() > 5)
                continue;
            for (size_t i = 0; i < usuarios.size(); ++i) {
                tu.bind(QStringLiteral("pData"), d).bind(QStringLiteral("pEmpresa"), empresa)
                    .bind(QStringLiteral("pUsuario"), usuarios[i]).bind(QStringLiteral("pTempo"), int(600 + 60 * i)).exec();
                if (i < 5)
                    ir.bind(QStringLiteral("pData"), d).bind(QStringLiteral("pEmpresa"), empresa)
                        .bind(QStringLiteral("pUsuario"), usuarios[i]).bind(QStringLiteral("pPaginas"), int(2 + i)).exec();
            }
        }
    }
    t.commit();
}

nDMPtr<TnDMPowerParam> pagina(const QString& classe, nDMConexao& con)
{
    nDMPtr<TnDataModule> dm = CriarDM(classe);
    auto* p = qobject_cast<TnDMPowerParam*>(dm.get());
    if (!p)
        throw EnError(classe + QStringLiteral(" não é um processo"));
    dm.release();
    p->setConexao(&con);
    return nDMPtr<TnDMPowerParam>(p);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        Opcoes o = lerOpcoes(app.arguments());
        suiteRegisterClasses();
        vescRegisterSchema();
        register_consultation(QStringLiteral("vEscApur"), true);
        auto con = nDMConexao::open(o.db, nCriarEsquema::Nao);
        nAplicacao::instance().setConexao(con.get());
        if (o.empresa == 0 || o.outra == 0) {
            nQuery q(*con, QStringLiteral("select CODIGOEMPRESA, count(*) N from LCTOCTB group by CODIGOEMPRESA "
                                          "order by N desc, CODIGOEMPRESA"));
            q.exec();
            if (q.next() && o.empresa == 0)
                o.empresa = q.asInt(QStringLiteral("CODIGOEMPRESA"));
            if (q.next() && o.outra == 0)
                o.outra = q.asInt(QStringLiteral("CODIGOEMPRESA"));
        }
        const QDate fim = QDate(o.ano, o.mes, 1).addMonths(1).addDays(-1);
        const QDate inicio = QDate(o.ano, o.mes, 1).addMonths(1 - o.meses);
        registrarUso(*con, o.empresa, inicio, fim);
        registrarUso(*con, o.outra, inicio, fim);
        out() << "empresa " << o.empresa << " (outra " << o.outra << "), " << o.meses << " meses de "
              << inicio.toString(QStringLiteral("dd/MM/yyyy")) << " a " << fim.toString(QStringLiteral("dd/MM/yyyy"))
              << Qt::endl;

        std::vector<nDMPtr<TnDMPowerParam>> paginas;
        for (const char* c : {"TvEscDPConsultaGeralEmpresa", "TvEscDPConsultaGeralFaturamento", "TvEscDPConsultaGeralFinanceiro",
                              "TvEscDPConsultaGeralCustos", "TvEscDPConsultaGeralHistCont"}) {
            paginas.push_back(pagina(QString::fromLatin1(c), *con));
            TnDMPowerParam& p = *paginas.back();
            if (p.npqPowerParam().HasParam(QStringLiteral("pDataInicial"))) {
                p.ParamItem(QStringLiteral("pDataInicial")).SetAsDate(inicio);
                p.ParamItem(QStringLiteral("pDataFinal")).SetAsDate(fim);
            }
        }
        auto mostrar = [&](int empresa) {
            for (auto& p : paginas) {
                p->ParamItem(QStringLiteral("pCodigoEmpresa")).SetAsInteger(empresa);
                p->ExecutarProcesso();
            }
        };
        TnDMPowerParam& custos = *paginas[3];
        auto executarCustos = [&] { custos.ExecutarProcesso(); };
        custos.ParamItem(QStringLiteral("pCodigoEmpresa")).SetAsInteger(o.empresa);
        const std::vector<Comando> cmdCustos = gravar(executarCustos);
        std::vector<double> t;
        melhor(o.repeticoes, {executarCustos, [&] { repetir(*con, cmdCustos); }}, t);
        out() << "custos: " << cmdCustos.size() << " comandos; página " << t[0] << " s, consultas " << t[1] << " s, razão "
              << t[0] / t[1] << Qt::endl;

        mostrar(o.outra);
        const std::vector<Comando> cmdTroca = gravar([&] { mostrar(o.empresa); });
        int atual = o.empresa;
        auto trocar = [&] {
            atual = atual == o.empresa ? o.outra : o.empresa;
            mostrar(atual);
        };
        melhor(o.repeticoes, {trocar, [&] { repetir(*con, cmdTroca); }}, t);
        out() << "troca de empresa: " << cmdTroca.size() << " comandos; páginas " << t[0] << " s, consultas " << t[1]
              << " s, razão " << t[0] / t[1] << Qt::endl;
        paginas.clear();
        nAplicacao::instance().reset();
        register_consultation(QStringLiteral("vEscApur"), false);
        return 0;
    } catch (const EnError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
}
