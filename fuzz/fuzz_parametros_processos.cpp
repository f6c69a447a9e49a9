// Hostile and random texts in the parameters of every registered process, each run the way `vesc run`
// runs it (nCliRun) over a demo office: no crash (the fuzz build's sanitizers stop the program), no
// raw SQL or engine message in what the user reads, exit codes only 0, 1 or 3.
//   fuzz_parametros_processos --db URL [--seconds N] [--runs N] [--seed N]
// Prints one line per process (runs, raw SQL messages, wrong exit codes) and the totals; exit code 1
// when anything was found. An example of each find goes to standard error.
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nCli.h"
#include "nDMConexao.h"
#include "nConversao.h"
#include "nLibrary.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"
#include "vEscInit.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {

struct Parametro {
    QString alias;
    nParType tipo;
    QStringList valores;   // values of its list, when it has one
};

const QStringList& hostis()
{
    static const QStringList h = [] {
        QStringList l{"", " ", "'", "''", "\"", "'; drop table USUARIO; --", "1 or 1=1", "1) or (1=1", "1;2;3", "1..",
                      "..9", "9..1", "..", ";;;", "1....2", "'a'..'b'", "-1", "0", "32767", "32768", "-32769",
                      "2147483648", "999999999999999999", "99999999999999999999999999", "1e309", "NaN", "1,5",
                      "1.234,56", "-0,001", "31/02/2025", "00/00/0000", "01/01/0001", "31/12/9999", "29/02/2024",
                      "13/2025", "12/2025", "01/03/2025", "  /  /    ", "ação", QString(QChar(0)), "\x01\x02",
                      "%s%n%d", "${HOME}", "../../etc/passwd", "/etc/passwd", "/dev/zero", "/inexistente/x",
                      "Sim", "Não", "S", "N", "True", "😀", "\r\n", "\\", "%", "_", "*", "null", "NULL",
                      "select", "1;'2'", "3..'x'"};
        l << QString(10000, QLatin1Char('A')) << QStringLiteral("1;").repeated(3000) << QStringLiteral("9").repeated(400);
        return l;
    }();
    return h;
}

QString aleatorio(QRandomGenerator& r)
{
    static const QString chars = QStringLiteral("0123456789/;.,'-\" abcXYZçã%_()=\t\n\\");
    QString s;
    const int n = int(r.bounded(40));
    for (int i = 0; i < n; ++i) {
        if (r.bounded(20) == 0)
            s += QChar(char16_t(r.bounded(1, 0xD7FF)));
        else
            s += chars[int(r.bounded(int(chars.size())))];
    }
    return s;
}

QString valorPara(const Parametro& p, QRandomGenerator& r, bool confirma)
{
    // Runs that confirm what they ask get only plausible dates: a long valid range would make the run
    // write for minutes, which is a matter for the range check, not for this fuzz.
    if (confirma && (p.tipo == nParType::Date || p.tipo == nParType::MonthYear || p.tipo == nParType::DateTime)) {
        static const QStringList datas{"01/03/2025", "31/03/2025", "15/03/2025", "03/2025", "31/02/2025", "", "abc"};
        return datas[int(r.bounded(int(datas.size())))];
    }
    switch (r.bounded(4)) {
    case 0: return aleatorio(r);
    case 1:
        if (!p.valores.isEmpty())
            return p.valores[int(r.bounded(int(p.valores.size())))];
        [[fallthrough]];
    default: return hostis()[int(r.bounded(int(hostis().size())))];
    }
}

// Text the user should never read: SQL, the engine's own messages.
bool sqlCru(const QString& t)
{
    static const QRegularExpression re(
        QStringLiteral("\\b(select\\s+\\S|insert\\s+into|update\\s+\\w+\\s+set|delete\\s+from)|SQLSTATE|constraint failed|"
                       "syntax error|violates|out of range|no such (table|column)|QPSQL|QSQLITE|\\bERROR:"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(t).hasMatch();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString url;
    int segundos = 60;
    int maxRuns = 3000;
    quint32 semente = 20250301;
    const QStringList a = app.arguments();
    for (int i = 1; i + 1 < a.size(); i += 2) {
        if (a[i] == QLatin1String("--db"))
            url = a[i + 1];
        else if (a[i] == QLatin1String("--seconds"))
            segundos = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--runs"))
            maxRuns = a[i + 1].toInt();
        else if (a[i] == QLatin1String("--seed"))
            semente = a[i + 1].toUInt();
    }
    if (url.isEmpty() || segundos <= 0) {
        err << "uso: fuzz_parametros_processos --db URL [--seconds N] [--runs N] [--seed N]" << Qt::endl;
        return 2;
    }
    vescRegisterSchema();
    suiteRegisterClasses();
    nLibraryLoader libs;
    for (const QString& aviso : libs.carregar())
        err << "aviso: " << aviso << Qt::endl;

    // A demo office to run over, made once; the processes' parameters as the window shows them.
    QList<QPair<QString, QList<Parametro>>> processos;
    {
        auto con = nDMConexao::open(url, nCriarEsquema::Sim);
        nAplicacao::instance().setConexao(con.get());
        vescInitDatabase(*con);
        nExecutarDepoisConverter(*con);
        if (PegarValorCampo(*con, QStringLiteral("EMPRESA"), QStringLiteral("CODIGOEMPRESA")).isNull())
            suiteGerarEscritorioDemo(*con);
        QStringList nomes;
        nParaCadaClasse([&](TnDataModule& dm, const QString&) {
            if (dynamic_cast<TnDMPowerParam*>(&dm))
                nomes << dm.ClassName();
        });
        for (const QString& nome : nomes) {
            auto dm = CriarDM(nome);
            auto* proc = dynamic_cast<TnDMPowerParam*>(dm.get());
            proc->AntesConfigurar(nullptr);
            proc->DepoisConfigurar(nullptr);
            QList<Parametro> ps;
            for (const TnpqParamItem* p : proc->npqPowerParam().ByPosition())
                if (p->Visible() && p->CtrlType() != nCtrlType::None)
                    ps << Parametro{p->Alias(), p->ParType(), p->Values()};
            proc->Destruir();
            if (!ps.isEmpty())
                processos << qMakePair(nome, ps);
        }
        nAplicacao::instance().setConexao(nullptr);
    }

    QRandomGenerator r(semente);
    const qint64 porProcesso = qint64(segundos) * 1000 / qMax<qsizetype>(1, processos.size());
    long long total = 0, totalSql = 0, totalSaida = 0;
    out << "Parâmetros dos processos (" << url.section(QLatin1Char(':'), 0, 0) << ", " << segundos << " s):" << Qt::endl;
    for (const auto& [nome, ps] : processos) {
        QElapsedTimer relogio;
        relogio.start();
        int runs = 0, comSql = 0, saidaErrada = 0;
        while (runs < maxRuns && relogio.elapsed() < porProcesso) {
            const bool confirma = r.bounded(10) < 3;
            QStringList args{QStringLiteral("run"), nome, QStringLiteral("--db"), url};
            const int n = 1 + int(r.bounded(qMin<qsizetype>(3, ps.size())));
            for (int i = 0; i < n; ++i) {
                const Parametro& p = ps[int(r.bounded(int(ps.size())))];
                args << QStringLiteral("-p") << p.alias + QLatin1Char('=') + valorPara(p, r, confirma);
            }
            if (confirma)
                for (int i = 0; i < 4; ++i)
                    args << QStringLiteral("--answer") << QStringLiteral("Sim");
            QString o, e;
            QTextStream so(&o), se(&e);
            const int code = nCliRun(args, so, se);
            so.flush();
            se.flush();
            ++runs;
            const bool sql = sqlCru(o) || sqlCru(e);
            const bool saida = code != nCliSaida::Ok && code != nCliSaida::Erro && code != nCliSaida::Interrompido;
            if (sql && comSql++ == 0)
                err << nome << ": SQL cru com " << args.mid(4).join(' ').left(300) << "\n" << (o + e).left(2000) << Qt::endl;
            if (saida && saidaErrada++ == 0)
                err << nome << ": saída " << code << " com " << args.mid(4).join(' ').left(300) << "\n" << e.left(1000) << Qt::endl;
        }
        out << "  " << nome.leftJustified(40) << QString::number(runs).rightJustified(7) << " execuções, " << comSql
            << " com SQL cru, " << saidaErrada << " com saída errada" << Qt::endl;
        total += runs;
        totalSql += comSql;
        totalSaida += saidaErrada;
    }
    out << "  " << QStringLiteral("Total").leftJustified(40) << QString::number(total).rightJustified(7) << " execuções, "
        << totalSql << " com SQL cru, " << totalSaida << " com saída errada, 0 quedas" << Qt::endl;
    libs.descarregar();
    return totalSql == 0 && totalSaida == 0 ? 0 : 1;
}
