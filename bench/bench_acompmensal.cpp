// Benchmark of the monthly cost follow-up against the bare queries it needs.
//
//   bench_acompmensal [--empresas N] [--meses M] [--repeticoes R] [--motor sqlite|pg|ambos]
//
// On each engine an office of N client companies (default 500), each with a client, a contract and a row
// of the apportionment by module usage (TOTALCUSTOAPONT) in every month of M months (default 60), half of
// them with a profit margin. "Demonstrativo de Custos - Acompanhamento Mensal" over the M months, fixed
// plus variable with margin (its heaviest listing), against the statements it ran replayed bare (prepared,
// bound and every column of every row read). Each figure is the best of R runs (default 5), the
// consultation and the bare queries alternated.
#include "BenchComandos.h"
#include "BenchMotores.h"
#include "SuiteClasses.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSchema.h"
#include "nSQL.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QDate>
#include <QTextStream>

void register_costs(const QString& package, bool load);

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int empresas = 500;
    int meses = 60;
    int repeticoes = 5;
    QString motor = QStringLiteral("ambos");
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    benchLerOpcoes(args, {{QStringLiteral("--empresas"), &o.empresas}, {QStringLiteral("--meses"), &o.meses},
                          {QStringLiteral("--repeticoes"), &o.repeticoes}},
                   {{QStringLiteral("--motor"), &o.motor}});
    if (o.empresas < 1 || o.meses < 1 || o.repeticoes < 1 ||
        (o.motor != QLatin1String("sqlite") && o.motor != QLatin1String("pg") && o.motor != QLatin1String("ambos")))
        throw EnError(QStringLiteral("uso: bench_acompmensal [--empresas N] [--meses M] [--repeticoes R] "
                                     "[--motor sqlite|pg|ambos]"));
    return o;
}

const QDate kPrimeiroMes(2021, 1, 1);

void popular(nDMConexao& con, const Opcoes& o)
{
    nTransaction tx(con);
    con.exec(QStringLiteral("insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT) "
                            "values (1, 'Honorários', 900)"));
    Lote emp(con, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values "));
    Lote cfg(con, QStringLiteral("insert into CFGEMPRESAORG (CODIGOEMPRESA, MARGEMLUCRO, COMPLEXIDADE) values "));
    Lote cli(con, QStringLiteral("insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values "));
    Lote contr(con, QStringLiteral("insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, "
                                   "QTDADESERVICO, VALORSERVICO) values "));
    Lote apont(con, QStringLiteral("insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, TEMPOUSO, CUSTOFIXO, CUSTOFIXOVARIAVEL, "
                                   "QTDEIMPRESSAO) values "));
    for (int e = 1; e <= o.empresas; ++e) {
        emp.add(QStringLiteral("(%1, 'Empresa %1')").arg(e));
        if (e % 2 == 0)
            cfg.add(QStringLiteral("(%1, 12.5, 1)").arg(e));
        cli.add(QStringLiteral("(%1, 'Cliente %1', %1, 1)").arg(e));
        contr.add(QStringLiteral("(1, %1, 1, 1, %2)").arg(e).arg(400 + (e * 37) % 900));
        for (int m = 0; m < o.meses; ++m) {
            const int fixo = 300 + (e * 13 + m * 7) % 1200;
            apont.add(QStringLiteral("(%1, %2, %3, %4.%5, %6.%7, %8)")
                          .arg(e)
                          .arg(ValorParaSQL(con, kPrimeiroMes.addMonths(m), nTipoCampo::Data))
                          .arg(3600 + (e + m) % 7200)
                          .arg(fixo)
                          .arg((e + m) % 100, 2, 10, QLatin1Char('0'))
                          .arg(fixo + (e * 3 + m) % 150)
                          .arg((e * 7 + m) % 100, 2, 10, QLatin1Char('0'))
                          .arg((e + m) % 40));
        }
    }
    for (Lote* l : {&emp, &cfg, &cli, &contr, &apont})
        l->gravar();
    tx.commit();
}

void medir(const Opcoes& o, const QString& nome, const QString& url)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nAplicacao::instance().setConexao(con.get());
    popular(*con, o);
    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDPConsultaTabelaCustosAcompMensal"));
    auto* p = qobject_cast<TnDMPowerParam*>(dm.get());
    if (!p)
        throw EnError(QStringLiteral("consulta não registrada"));
    p->setConexao(con.get());
    p->SetParam(QStringLiteral("pDataInicial"), kPrimeiroMes.toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pDataFinal"), kPrimeiroMes.addMonths(o.meses - 1).toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pListar"), QStringLiteral("4"));
    auto consultar = [&] { p->ExecutarProcesso(); };
    const std::vector<Comando> cmds = gravar(consultar);
    std::vector<double> t;
    melhor(o.repeticoes, {consultar, [&] { repetir(*con, cmds); }}, t);
    out() << nome << ": " << o.empresas << " empresas x " << o.meses << " meses (" << o.empresas * o.meses
          << " linhas), " << cmds.size() << " comandos; consulta " << t[0] << " s, consultas puras " << t[1]
          << " s, razão " << t[0] / t[1] << Qt::endl;
    dm.reset();
    nAplicacao::instance().setConexao(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        const Opcoes o = lerOpcoes(app.arguments());
        suiteRegisterClasses();
        vescRegisterSchema();
        register_costs(QStringLiteral("vEscCad"), true);
        benchEmCadaMotor(QStringLiteral("bench_acompmensal"), o.motor,
                         [&](const QString& nome, const QString& url) { medir(o, nome, url); });
    } catch (const EnError& e) {
        QTextStream(stderr) << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
