// Benchmark of the agenda.
//
//   bench_agenda [--compromissos N] [--usuarios U] [--repeticoes R] [--motor sqlite|pg|ambos]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), on a fresh database holding N appointments (default 150,000) of U users (default 30) over the five
// years 2022-2026, 5 % of them recurring series (daily, weekly, monthly and yearly, with and without an
// end, some with removed and changed occurrences), measured "now" being 15/06/2026 10:00, the best of R
// alternating runs (default 7) of:
// - opening a week: the agenda registration, already open for a user, moved to the week of 15/06/2026 as
//   the window does it (the period's rows read again, the week's appointments computed, series
//   expanded), against its query run bare (the same text and parameters, every column of every row read);
// - the warning check of every user (the main window's timer asks it every minute on each workstation),
//   against the bare indexed query of each user's open appointments that have started, every row read;
// - a daily series over the five years expanded by the agenda's recurrence layer, against libical's own
//   iterator walking the same rule over the same years.
#include "BenchMotores.h"
#include "TnDMSelecao.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nFusoHorario.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"
#include "SuiteClasses.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscRecorrencia_U.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTextStream>
#include <libical/ical.h>

void register_agenda(const QString& package, bool load);

namespace {

struct Opcoes {
    int compromissos = 150000;
    int usuarios = 30;
    int repeticoes = 7;
    QString motor = QStringLiteral("ambos");
};

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

const QDateTime kAgora(QDate(2026, 6, 15), QTime(10, 0));
const QDate kInicio(2022, 1, 1);
constexpr int kDias = 5 * 365 + 1;

struct Contagem {
    int simples = 0, series = 0, excecoes = 0;
};

// The appointments: per user the same mix. Plain ones on working hours of working days, 30 minutes to
// two hours (one in a hundred over several days); those before now concluded but for one in thirty.
// One row in twenty is a series begun on a random day: 30 % daily, 40 % weekly on one or two days,
// 20 % monthly, 10 % yearly; 70 % end on a date one to twelve months on, 20 % after 5 to 44 occurrences,
// 10 % run on; a series that ended before now is concluded. A third of the series have one to four exception rows
// (removed or changed occurrences among their first ones), concluded when in the past.
Contagem popular(nDMConexao& con, const Opcoes& o)
{
    QRandomGenerator rnd(20260615);
    nTransaction tx(con);
    nQuery usu(con, QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, NOMEUSUARIOCOMPL) values (:u, :n, :c)"));
    for (int u = 1; u <= o.usuarios; ++u)
        usu.bind(QStringLiteral("u"), u).bind(QStringLiteral("n"), QStringLiteral("USU%1").arg(u))
            .bind(QStringLiteral("c"), QStringLiteral("Usuário %1").arg(u)).exec();
    nQuery ins(con, QStringLiteral(
        "insert into AGENDAUSUARIO (CODIGOUSUARIOORIG, SEQAGENDA, CODIGOUSUARIODEST, SEQAGENDAPAI, TIPOTAREFA, DATAHORAINICIO, "
        "DATAHORAFIM, OPCAOTAREFA, TITULOTAREFA, INDICERECORRENCIATAREFA, INFORECORRENCIATAREFA, LOCALIZACAOTAREFA, "
        "MENSAGEMTAREFA, ESTADOTAREFA, LABELCOR, CONCLUIDA) values (:o, :s, :d, :p, :t, :i, :f, 0, :ti, :ix, :r, :l, :m, 2, :c, :cc)"));
    int seq = 0;
    Contagem n;
    auto gravar = [&](int u, QVariant pai, int tipo, const QDateTime& ini, const QDateTime& fim, const QString& titulo, int indice,
                      const QVariant& regra, bool concluida) {
        ins.bind(QStringLiteral("o"), u).bind(QStringLiteral("s"), ++seq).bind(QStringLiteral("d"), u).bind(QStringLiteral("p"), pai)
            .bind(QStringLiteral("t"), tipo).bind(QStringLiteral("i"), ini).bind(QStringLiteral("f"), fim)
            .bind(QStringLiteral("ti"), titulo).bind(QStringLiteral("ix"), indice).bind(QStringLiteral("r"), regra)
            .bind(QStringLiteral("l"), QStringLiteral("Sala %1").arg(1 + seq % 5))
            .bind(QStringLiteral("m"), QStringLiteral("Compromisso %1 do usuário %2").arg(seq).arg(u))
            .bind(QStringLiteral("c"), concluida ? 0x0000FFFF : 0x20000000)
            .bind(QStringLiteral("cc"), concluida ? QStringLiteral("1") : QStringLiteral("0")).exec();
        return seq;
    };
    const char* const dias[] = {"MO", "TU", "WE", "TH", "FR"};
    const int porUsuario = o.compromissos / o.usuarios;
    for (int u = 1; u <= o.usuarios; ++u) {
        int linhas = 0;
        while (linhas < porUsuario) {
            QDate dia = kInicio.addDays(rnd.bounded(kDias));
            while (dia.dayOfWeek() > 5)
                dia = dia.addDays(1);
            const QDateTime ini(dia, QTime(8 + rnd.bounded(10), rnd.bounded(4) * 15));
            if (rnd.bounded(20) != 0) {
                const QDateTime fim = rnd.bounded(100) == 0 ? ini.addDays(1 + rnd.bounded(20)) : ini.addSecs(1800 * (1 + rnd.bounded(4)));
                gravar(u, {}, 0, ini, fim, QStringLiteral("Atendimento %1").arg(seq + 1), 0, {},
                       fim < kAgora && rnd.bounded(30) != 0);
                ++linhas;
                ++n.simples;
                continue;
            }
            // A series.
            const int f = rnd.bounded(10);
            QString regra = f < 3 ? QStringLiteral("FREQ=DAILY")
                            : f < 7 ? QStringLiteral("FREQ=WEEKLY;BYDAY=%1").arg(QLatin1String(dias[dia.dayOfWeek() - 1]))
                            : f < 9 ? QStringLiteral("FREQ=MONTHLY")
                                    : QStringLiteral("FREQ=YEARLY");
            if (f >= 3 && f < 7 && rnd.bounded(2) == 0)
                regra += QStringLiteral(",") + QLatin1String(dias[(dia.dayOfWeek() + 1) % 5]);
            const int fimSerie = rnd.bounded(10);
            QDateTime ultimo;   // the end of a series with an end
            if (fimSerie < 7) {
                const QDate ate = dia.addMonths(1 + rnd.bounded(12));
                regra += QStringLiteral(";UNTIL=") + ate.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("T235959");
                ultimo = QDateTime(ate, QTime(23, 59));
            } else if (fimSerie < 9) {
                const int vezes = 5 + rnd.bounded(40);
                regra += QStringLiteral(";COUNT=%1").arg(vezes);
                const TvEscRecorrencia r(regra, ini, ini.addSecs(3600));
                if (const auto o2 = r.Ocorrencia(vezes - 1))
                    ultimo = o2->inicio;
            }
            const bool terminou = ultimo.isValid() && ultimo < kAgora;
            const int pai = gravar(u, {}, 1, ini, ini.addSecs(3600), QStringLiteral("Série %1").arg(seq + 1), 0, regra, terminou);
            ++linhas;
            ++n.series;
            if (rnd.bounded(3) != 0)
                continue;
            const TvEscRecorrencia r(regra, ini, ini.addSecs(3600));
            const int k = 1 + rnd.bounded(4);
            for (int e = 0; e < k && linhas < porUsuario; ++e) {
                const auto oc = r.Ocorrencia(e * 2 + rnd.bounded(2));
                if (!oc)
                    break;
                const bool removida = rnd.bounded(2) == 0;
                const QDateTime i2 = removida ? oc->inicio : oc->inicio.addSecs(3600);
                gravar(u, pai, removida ? 3 : 4, i2, i2.addSecs(3600), QStringLiteral("Série %1").arg(pai), oc->indice, {},
                       i2 < kAgora);
                ++linhas;
                ++n.excecoes;
            }
        }
    }
    tx.commit();
    return n;
}

template <typename F>
qint64 tempo(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed();
}

// Every column of every row of a query read, as a bare caller would.
int lerTudo(nQuery& q)
{
    int linhas = 0;
    int colunas = -1;   // the record's description once (the PostgreSQL driver builds it anew on each ask)
    while (q.next()) {
        if (colunas < 0)
            colunas = q.columnCount();
        for (int i = 0; i < colunas; ++i)
            (void)q.value(i);
        ++linhas;
    }
    return linhas;
}

QString ms(qint64 ns)
{
    return QString::number(ns / 1e6, 'f', 2) + QStringLiteral(" ms");
}

QString razao(qint64 a, qint64 b)
{
    return QString::number(double(a) / double(b), 'f', 2) + QStringLiteral("×");
}

void linha(const QString& nome, qint64 medido, qint64 puro, const QString& extra, double meta)
{
    out() << "  " << nome << ": " << ms(medido) << " contra " << ms(puro) << " puro, razão " << razao(medido, puro)
          << " (meta ≤ " << meta << "×)" << extra << "\n";
    out().flush();
}

void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nScriptedDialogs dialogos;
    nAplicacao::instance().reset();
    nAplicacao::instance().setConexao(con.get());
    nSetDialogs(&dialogos);
    QElapsedTimer g;
    g.start();
    const Contagem n = popular(*con, o);
    con->exec(QStringLiteral("analyze"));
    out() << "\n== " << nome << " ==\n  " << (n.simples + n.series + n.excecoes) << " compromissos de " << o.usuarios
          << " usuários: " << n.simples << " simples, " << n.series << " séries, " << n.excecoes << " exceções (gerados em "
          << QString::number(g.elapsed() / 1000.0, 'f', 1) << " s)\n";
    out().flush();

    // The week as the window opens it: a period selection, the registration open for user 1.
    TnDMSelecao selecao;
    nAplicacao::instance().setSelecao(&selecao);
    con->setCodigoUsuario(1);
    nDMPtr<TnDataModule> m = CriarDM(QStringLiteral("TvEscDMAgendaUsuario"));
    auto* dm = static_cast<TvEscDMAgendaUsuario*>(m.get());
    dm->setConexao(con.get());
    dm->Open();
    const QDateTime de(QDate(2026, 6, 15), QTime(0, 0)), ate(QDate(2026, 6, 22), QTime(0, 0));
    const QDateTime outroDe(QDate(2026, 6, 8), QTime(0, 0)), outroAte(QDate(2026, 6, 15), QTime(0, 0));
    int mostrados = 0, lidos = 0, linhasPuras = 0;
    qint64 mLeitura = -1;   // of the week's best run: reading the rows into the registration
    auto semana = [&] {
        // From another week, as navigating does; only the move to the measured week is timed.
        dm->setPeriodo(outroDe, outroAte);
        qint64 leitura = 0;
        const qint64 total = tempo([&] {
            leitura = tempo([&] { dm->setPeriodo(de, ate); });
            mostrados = int(dm->Compromissos(de, ate).size());
        });
        if (mLeitura < 0 || leitura < mLeitura)
            mLeitura = leitura;
        return total;
    };
    auto semanaPura = [&] {
        return tempo([&] {
            nQuery q = con->query(dm->cds().CommandText);
            for (auto it = dm->cds().Params.cbegin(); it != dm->cds().Params.cend(); ++it)
                q.bind(it.key(), it.value());
            q.exec();
            linhasPuras = lerTudo(q);
        });
    };

    // The warning check of every user against the bare query of each one's open started rows.
    int comAviso = 0;
    auto avisos = [&] {
        return tempo([&] {
            comAviso = 0;
            for (int u = 1; u <= o.usuarios; ++u) {
                con->setCodigoUsuario(u);
                comAviso += dm->TemAviso(kAgora) ? 1 : 0;
            }
            con->setCodigoUsuario(1);
        });
    };
    int abertos = 0;
    auto avisosPuros = [&] {
        return tempo([&] {
            abertos = 0;
            nQuery q = con->query(QStringLiteral("select * from AGENDAUSUARIO where CODIGOUSUARIODEST = :u and CONCLUIDA = '0' and "
                                                 "DATAHORAINICIO <= :agora"));
            for (int u = 1; u <= o.usuarios; ++u) {
                q.bind(QStringLiteral("u"), u).bind(QStringLiteral("agora"), kAgora).exec();
                abertos += lerTudo(q);
            }
        });
    };

    // A daily series over the five years.
    const QDateTime serieIni(kInicio, QTime(9, 0)), serieFim(QDate(2027, 1, 1), QTime(0, 0));
    constexpr int kVezes = 20;
    int ocorrencias = 0;
    auto expandir = [&] {
        return tempo([&] {
            for (int i = 0; i < kVezes; ++i) {
                const TvEscRecorrencia r(QStringLiteral("FREQ=DAILY"), serieIni, serieIni.addSecs(3600));
                ocorrencias = int(r.Ocorrencias(serieIni, serieFim).size());
            }
        });
    };
    int ocorrenciasPuras = 0;
    auto expandirPuro = [&] {
        return tempo([&] {
            for (int i = 0; i < kVezes; ++i) {
                icalrecurrencetype rec = icalrecurrencetype_from_string("FREQ=DAILY");
                icaltimetype t0 = icaltime_null_time();
                t0.year = 2022, t0.month = 1, t0.day = 1, t0.hour = 9;
                icalrecur_iterator* it = icalrecur_iterator_new(rec, t0);
                ocorrenciasPuras = 0;
                for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t) && t.year < 2027;
                     t = icalrecur_iterator_next(it))
                    ++ocorrenciasPuras;
                icalrecur_iterator_free(it);
            }
        });
    };

    qint64 mSemana = -1, mSemanaPura = -1, mAvisos = -1, mAvisosPuros = -1, mExp = -1, mExpPura = -1;
    auto melhor = [](qint64& m, qint64 v) {
        if (m < 0 || v < m)
            m = v;
    };
    semana();   // the measured week's parameters in place for the bare query
    for (int r = 0; r < o.repeticoes; ++r) {
        melhor(mSemanaPura, semanaPura());
        melhor(mSemana, semana());
        melhor(mAvisosPuros, avisosPuros());
        melhor(mAvisos, avisos());
        melhor(mExpPura, expandirPuro());
        melhor(mExp, expandir());
    }
    lidos = dm->cds().RecordCount();
    linha(QStringLiteral("semana de 15/06/2026 do usuário 1"), mSemana, mSemanaPura,
          QStringLiteral("; %1 linhas lidas (%2 na consulta pura; a leitura, no melhor tempo: %3), %4 compromissos na semana")
              .arg(lidos)
              .arg(linhasPuras)
              .arg(ms(mLeitura))
              .arg(mostrados),
          1.5);
    linha(QStringLiteral("verificação de avisos dos %1 usuários").arg(o.usuarios), mAvisos, mAvisosPuros,
          QStringLiteral("; %1 usuários com aviso, %2 linhas abertas iniciadas lidas na consulta pura").arg(comAviso).arg(abertos), 2.0);
    linha(QStringLiteral("série diária de 5 anos, %1 vezes").arg(kVezes), mExp, mExpPura,
          QStringLiteral("; %1 ocorrências (libical: %2)").arg(ocorrencias).arg(ocorrenciasPuras), 1.2);

    // The worst case of the warning check: a user with no open plain appointment, only open series.
    con->exec(QStringLiteral("update AGENDAUSUARIO set CONCLUIDA = '1' where CODIGOUSUARIODEST = 1 and TIPOTAREFA <> 1"));
    int linhas1 = 0;
    qint64 pior = -1, piorPuro = -1;
    bool aviso1 = false;
    for (int r = 0; r < o.repeticoes; ++r) {
        melhor(piorPuro, tempo([&] {
                   nQuery q = con->query(QStringLiteral("select * from AGENDAUSUARIO where CODIGOUSUARIODEST = :u and CONCLUIDA = '0' "
                                                        "and DATAHORAINICIO <= :agora"));
                   q.bind(QStringLiteral("u"), 1).bind(QStringLiteral("agora"), kAgora).exec();
                   linhas1 = lerTudo(q);
               }));
        melhor(pior, tempo([&] { aviso1 = dm->TemAviso(kAgora); }));
    }
    linha(QStringLiteral("verificação de avisos do usuário 1 só com séries abertas"), pior, piorPuro,
          QStringLiteral("; %1 séries abertas iniciadas, aviso: %2").arg(linhas1).arg(aviso1 ? "sim" : "não"), 2.0);

    m.reset();
    nAplicacao::instance().setSelecao(nullptr);
    nAplicacao::instance().setConexao(nullptr);
    nSetDialogs(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    nFixarFusoHorario();   // as the program does
    QCoreApplication app(argc, argv);
    try {
        vescRegisterSchema();
        suiteRegisterClasses();
        register_agenda(QStringLiteral("vEscCal"), true);
        Opcoes o;
        benchLerOpcoes(app.arguments(), {{"--compromissos", &o.compromissos}, {"--usuarios", &o.usuarios}, {"--repeticoes", &o.repeticoes}},
                       {{"--motor", &o.motor}});
        benchEmCadaMotor(QStringLiteral("bench_agenda"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_agenda: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
