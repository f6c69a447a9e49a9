// Benchmark of the usage-time booking and of "Verificar Total Horas".
//
//   bench_tempo [--linhas N] [--entradas E] [--repeticoes R] [--motor sqlite|pg|ambos]
//               [--concorrentes P] [--segundos S]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database holding N rows of TEMPOUSO (default 1,000,000: an office of 30 users over a
// year, 90 company/activity pairs per user and day):
//   1. a flush of E entries (default 200) through the booking of the print and time control, against a
//      bare loop of the same prepared update-or-insert on the same connection, in one transaction:
//      entries that find their row (update) and entries of a new day (insert), best of R runs
//      (default 30), the runs of both alternating;
//   2. "Verificar Total Horas" for one user over the year, against the bare grouped query of the same
//      rows read whole, best of R/5 runs;
//   3. PostgreSQL only: P processes (default 10) book for S seconds (default 60) into the same
//      (day, company, user, activity) keys at once, each with its own connection, its own usage-time
//      manager and a clock of whole seconds; the seconds in TEMPOUSO must equal the seconds counted.
#include "BenchMotores.h"
#include "TnGerenteTempo.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nResultTable.h"
#include "nSQL.h"
#include "nSchema.h"
#include "vEscDPControlesTempoImpressao_U.h"
#include "vEscDPVerificarTotalHoras_U.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <algorithm>
#include <random>

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int linhas = 1000000;
    int entradas = 200;
    int repeticoes = 30;
    int concorrentes = 10;
    int segundos = 60;
    QString motor = QStringLiteral("ambos");
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    benchLerOpcoes(args, {{QStringLiteral("--linhas"), &o.linhas}, {QStringLiteral("--entradas"), &o.entradas},
                          {QStringLiteral("--repeticoes"), &o.repeticoes}, {QStringLiteral("--concorrentes"), &o.concorrentes},
                          {QStringLiteral("--segundos"), &o.segundos}},
                   {{QStringLiteral("--motor"), &o.motor}});
    return o;
}

constexpr int kUsuarios = 30;
constexpr int kPares = 90;   // company/activity pairs per user and day: 45 companies x 2 activities
const QDate kInicio(2024, 1, 1);

void popular(nDMConexao& con, int linhas)
{
    con.exec(QStringLiteral("delete from TEMPOUSO"));
    for (int u = 1; u <= kUsuarios; ++u)
        con.exec(QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, HORADIARIA) values (%1, 'Usuário %1', 480)").arg(u));
    nTransaction tx(con);
    QStringList valores;
    auto gravar = [&] {
        if (valores.isEmpty())
            return;
        con.exec(QStringLiteral("insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, "
                                "TEMPOUSO) values ") + valores.join(QLatin1Char(',')));
        valores.clear();
    };
    for (int i = 0; i < linhas; ++i) {
        const int par = i % kPares;
        const int u = (i / kPares) % kUsuarios + 1;
        const QDate d = kInicio.addDays(i / (kPares * kUsuarios));
        valores << QStringLiteral("(%1, %2, %3, %4, 1, %5)")
                       .arg(ValorParaSQL(con, d, nTipoCampo::Data))
                       .arg(par / 2 + 1)
                       .arg(u)
                       .arg(par % 2 + 1)
                       .arg(60 + (i * 7919) % 1800);
        if (valores.size() == 500)
            gravar();
    }
    gravar();
    tx.commit();
}

std::vector<nEntradaTempo> lote(int n)
{
    std::vector<nEntradaTempo> e;
    for (int i = 0; i < n; ++i)
        e.push_back({i / 2 + 1, i % 2 + 1, 61000 + i * 1000, 0});
    return e;
}

// The bare loop: the same prepared update (one row of origin 1) and insert, on the same connection.
qint64 lacoPuro(nDMConexao& con, nQuery& upd, nQuery& ins, const QDate& dia, int usuario, const std::vector<nEntradaTempo>& e)
{
    QElapsedTimer t;
    t.start();
    nTransaction tx(con);
    for (const nEntradaTempo& x : e) {
        const long long s = (x.ms + 500) / 1000;
        upd.bind(QStringLiteral("T"), s).bind(QStringLiteral("E"), x.codigoEmpresa).bind(QStringLiteral("D"), dia)
            .bind(QStringLiteral("U"), usuario).bind(QStringLiteral("A"), x.codigoAtividade).exec();
        if (upd.numRowsAffected() == 0)
            ins.bind(QStringLiteral("T"), s).bind(QStringLiteral("E"), x.codigoEmpresa).bind(QStringLiteral("D"), dia)
                .bind(QStringLiteral("U"), usuario).bind(QStringLiteral("A"), x.codigoAtividade).exec();
    }
    tx.commit();
    return t.nsecsElapsed();
}

QString us(qint64 ns, int n) { return QString::number(double(ns) / 1000.0 / n, 'f', 1) + QStringLiteral(" µs"); }
QString razao(qint64 a, qint64 b) { return b > 0 ? QString::number(double(a) / double(b), 'f', 2) : QStringLiteral("-"); }

void medirGravacao(nDMConexao& con, const Opcoes& o)
{
    TvEscDPControlesTempoImpressao ctrl;
    ctrl.setConexao(&con);
    ctrl.DataModuleCreate();
    nDMConexao& propria = ctrl.conexaoPropria();
    nQuery upd(propria, QStringLiteral("update TEMPOUSO set TEMPOUSO = TEMPOUSO + :T where CODIGOEMPRESA = :E and DATAUSO = :D "
                                       "and CODIGOUSUARIO = :U and CODIGOATIVIDADE = :A and ORIGEMDADO = 1"));
    nQuery ins(propria, QStringLiteral("insert into TEMPOUSO (CODIGOEMPRESA, DATAUSO, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, "
                                       "TEMPOUSO) values (:E, :D, :U, :A, 1, :T)"));
    const int usuario = con.CodigoUsuario();
    const QDate existente = kInicio.addDays(10);   // rows of every pair exist on this day
    qint64 modAlt = LLONG_MAX, purAlt = LLONG_MAX, modIns = LLONG_MAX, purIns = LLONG_MAX;
    QDate novo = kInicio.addDays(2000);
    for (int r = 0; r < o.repeticoes; ++r) {
        std::vector<nEntradaTempo> e = lote(o.entradas);
        ctrl.setDataReferencia(existente);
        QElapsedTimer t;
        t.start();
        ctrl.GravarTempo(e);
        modAlt = std::min(modAlt, t.nsecsElapsed());
        purAlt = std::min(purAlt, lacoPuro(propria, upd, ins, existente, usuario, lote(o.entradas)));
        e = lote(o.entradas);
        ctrl.setDataReferencia(novo);
        t.start();
        ctrl.GravarTempo(e);
        modIns = std::min(modIns, t.nsecsElapsed());
        novo = novo.addDays(1);
        purIns = std::min(purIns, lacoPuro(propria, upd, ins, novo, usuario, lote(o.entradas)));
        novo = novo.addDays(1);
    }
    out() << "  gravação de " << o.entradas << " entradas (melhor de " << o.repeticoes << "):\n";
    out() << "    linhas existentes: módulo " << us(modAlt, o.entradas) << "/entrada, laço puro " << us(purAlt, o.entradas)
          << "/entrada, razão " << razao(modAlt, purAlt) << "\n";
    out() << "    dia novo (insere): módulo " << us(modIns, o.entradas) << "/entrada, laço puro " << us(purIns, o.entradas)
          << "/entrada, razão " << razao(modIns, purIns) << "\n";
}

void medirTotalHoras(nDMConexao& con, const Opcoes& o)
{
    const int r = std::max(1, o.repeticoes / 5);
    qint64 proc = LLONG_MAX, puro = LLONG_MAX;
    int linhasProc = 0, linhasPuro = 0;
    for (int i = 0; i < r; ++i) {
        TvEscDPVerificarTotalHoras p;
        p.setConexao(&con);
        p.DataModuleCreate();
        p.SetParam(QStringLiteral("pDataInicial"), QStringLiteral("01/01/2024"));
        p.SetParam(QStringLiteral("pDataFim"), QStringLiteral("31/12/2024"));
        p.SetParam(QStringLiteral("pCodigoUsuario"), QStringLiteral("7"));
        QElapsedTimer t;
        t.start();
        p.ExecutarProcesso();
        proc = std::min(proc, t.nsecsElapsed());
        linhasProc = p.Resultado().RowCount();

        t.start();
        nQuery q(con, QStringLiteral(" select DATAUSO,CODIGOEMPRESA,CODIGOATIVIDADE , sum(TEMPOUSO) TEMPOUSO ,ORIGEMDADO from TEMPOUSO "
                                     "where CODIGOUSUARIO = 7 and DATAUSO between ") +
                          ValorParaSQL(con, QDate(2024, 1, 1), nTipoCampo::Data) + QStringLiteral(" and ") +
                          ValorParaSQL(con, QDate(2024, 12, 31), nTipoCampo::Data) +
                          QStringLiteral(" group by DATAUSO,CODIGOEMPRESA,CODIGOATIVIDADE,ORIGEMDADO order by DATAUSO,CODIGOEMPRESA"));
        q.exec();
        linhasPuro = 0;
        long long soma = 0;
        while (q.next()) {
            for (int c = 0; c < 5; ++c)
                soma += q.value(c).toString().size();
            ++linhasPuro;
        }
        puro = std::min(puro, t.nsecsElapsed());
    }
    out() << "  Verificar Total Horas, um usuário num ano (melhor de " << r << "): processo "
          << QString::number(proc / 1e6, 'f', 1) << " ms (" << linhasProc << " linhas), consulta agrupada pura "
          << QString::number(puro / 1e6, 'f', 1) << " ms (" << linhasPuro << " linhas), razão " << razao(proc, puro) << "\n";
}

// One workstation of the concurrency run: books for `segundos` of wall time; prints the seconds it counted.
int filho(const QString& url, int segundos, int semente)
{
    nScriptedDialogs dialogos;
    nSetDialogs(&dialogos);
    auto con = nDMConexao::open(url);
    con->setCodigoUsuario(1);
    nAplicacao::instance().setConexao(con.get());
    qint64 relogio = 0;
    qint64 contado = 0;
    int falhas = 0;
    {
        TvEscDPControlesTempoImpressao ctrl;
        ctrl.setConexao(con.get());
        ctrl.DataModuleCreate();
        ctrl.setDataReferencia(QDate(2026, 1, 5));
        TnGerenteTempo& g = *nAplicacao::instance().gerenteTempo();
        g.setRelogio([&] { return relogio; });
        g.setIntervaloGravacao(0);
        g.setModo(nModoContagemTempo::ContaSempre);
        std::mt19937 rnd(semente);
        struct J : TnDataModule {
            QString ClassName() const override { return QStringLiteral("TvEscDMTarefaMovim"); }
            nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
        } janela;
        QElapsedTimer fim;
        fim.start();
        int n = 0;
        while (fim.elapsed() < segundos * 1000LL) {
            g.ativarJanela(&janela, int(rnd() % 3) + 1);   // three companies shared by every workstation
            relogio += 1000 * (1 + rnd() % 20);
            if (++n % 5 == 0) {
                // As the program's timer does: a booking that fails keeps its time for the next one.
                try {
                    g.Gravar();
                } catch (const EnError& e) {
                    ++falhas;
                    QTextStream(stderr) << e.message() << "\n";
                }
            }
        }
        g.desativarJanela(&janela);
        contado = g.TotalContado();
        for (int t = 0; t < 10 && g.TemEntradas(); ++t) {
            try {
                g.Gravar();
            } catch (const EnError&) {
                ++falhas;
            }
        }
        for (const nEntradaTempo& e : g.Entradas())
            if (e.ms != 0)
                QTextStream(stderr) << "sobrou " << e.ms << " ms\n";
        out() << "contado " << contado / 1000 << " erros " << dialogos.log.size() + falhas << " gravacoes " << n / 5 << Qt::endl;
    }
    nAplicacao::instance().reset();
    return 0;
}

void medirConcorrencia(nDMConexao& con, const QString& url, const Opcoes& o)
{
    con.exec(QStringLiteral("delete from TEMPOUSO where DATAUSO = ") + ValorParaSQL(con, QDate(2026, 1, 5), nTipoCampo::Data));
    std::vector<std::unique_ptr<QProcess>> ps;
    for (int i = 0; i < o.concorrentes; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--filho"), url, QString::number(o.segundos), QString::number(1000 + i)});
        ps.push_back(std::move(p));
    }
    long long contado = 0;
    int erros = 0, gravacoes = 0;
    for (auto& p : ps) {
        p->waitForFinished(-1);
        const QString s = QString::fromUtf8(p->readAllStandardOutput()).trimmed();
        const QStringList w = s.split(QLatin1Char(' '));
        if (p->exitCode() != 0 || w.size() < 6)
            throw EnError(QStringLiteral("processo de gravação falhou: %1 %2").arg(s, QString::fromUtf8(p->readAllStandardError())));
        contado += w[1].toLongLong();
        erros += w[3].toInt();
        gravacoes += w[5].toInt();
    }
    nQuery q(con, QStringLiteral("select sum(TEMPOUSO) S, count(*) N from TEMPOUSO where DATAUSO = :D"));
    q.bind(QStringLiteral("D"), QDate(2026, 1, 5)).exec();
    q.next();
    const long long gravado = q.asLongLong(QStringLiteral("S"));
    const int linhas = q.asInt(QStringLiteral("N"));
    out() << "  " << o.concorrentes << " processos gravando por " << o.segundos << " s nas mesmas chaves: " << gravacoes
          << " gravações, contado " << contado << " s, gravado " << gravado << " s em " << linhas << " linhas, avisos "
          << erros << (contado == gravado ? " — exato\n" : " — DIFERENTE\n");
}

void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nAplicacao::instance().setConexao(con.get());
    QElapsedTimer t;
    t.start();
    popular(*con, o.linhas);
    out() << "\n== " << nome << " ==\n  dados: " << o.linhas << " linhas de TEMPOUSO (" << t.elapsed() / 1000.0 << " s)\n";
    out().flush();
    medirGravacao(*con, o);
    out().flush();
    medirTotalHoras(*con, o);
    out().flush();
    if (con->PegarTipoCon() == TipoCon::PostgreSQL && o.concorrentes > 0)
        medirConcorrencia(*con, url, o);
    nAplicacao::instance().reset();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        vescRegisterSchema();
        const QStringList args = app.arguments();
        if (args.size() == 5 && args[1] == QLatin1String("--filho"))
            return filho(args[2], args[3].toInt(), args[4].toInt());
        const Opcoes o = lerOpcoes(args);
        benchEmCadaMotor(QStringLiteral("bench_tempo"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_tempo: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
