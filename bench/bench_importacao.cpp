// Benchmark of the imports.
//
//   bench_importacao [--linhas N] [--repeticoes R] [--motor sqlite|pg|ambos] [--memoria N1,N2,...]
//
// For each engine (SQLite in a temporary file; PostgreSQL in a throwaway schema of VESC_BENCH_PG_URL when
// set), over 100 companies, N module-usage records (default 100,000: 100 companies x 10 modules x as many
// months as it takes), each measure from an empty CONTROLEMODULO, the best of R runs (default 3) whose
// repetitions alternate between the measures:
//   1. `vesc import TvEscDMControleModulo` of a CSV file of the N rows (every check of the registration:
//      key, required, bounds, company link), as the command runs it;
//   2. "Importar Apontamentos Módulos" of the fixed-width text file of the same N rows (sorted first);
//   3. the bare way: the same N rows, already in memory, inserted with one prepared statement in one
//      committed transaction.
// Then the peak resident memory of each import over files of the sizes --memoria (default
// 10000,100000,400000): VmHWM reset before each import, less the resident memory before it.
#include "BenchMotores.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nCsvImport.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSchema.h"
#include "SuiteClasses.h"
#include "vEscSchema.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>

// Measures two imports and a plain insert loop over the same generated rows, first for time and
// then, for the imports alone, for peak memory. registro is the one source of rows:
// escreverArquivos turns them into a CSV and a fixed-width file, and medir keeps them in a vector
// for laco. Each timed function empties CONTROLEMODULO before its clock starts, so none depends on
// what ran before it. The memory phase writes the same two files again for each size, so it comes
// after the timed rounds.
void register_moduleusage(const QString& package, bool load);

namespace {

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

struct Opcoes {
    int linhas = 100000;
    int repeticoes = 3;
    QString motor = QStringLiteral("ambos");
    QList<int> memoria{10000, 100000, 400000};
};

Opcoes lerOpcoes(const QStringList& args)
{
    Opcoes o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString a = args[i], v = args[i + 1];
        bool ok = true;
        if (a == QLatin1String("--linhas"))
            o.linhas = v.toInt(&ok);
        else if (a == QLatin1String("--repeticoes"))
            o.repeticoes = v.toInt(&ok);
        else if (a == QLatin1String("--motor"))
            o.motor = v;
        else if (a == QLatin1String("--memoria")) {
            o.memoria.clear();
            for (const QString& n : v.split(','))
                o.memoria << n.toInt(&ok);
        } else
            throw EnError(QStringLiteral("opção desconhecida: %1").arg(a));
        if (!ok)
            throw EnError(QStringLiteral("valor inválido para %1: %2").arg(a, v));
    }
    return o;
}

constexpr int kEmpresas = 100;
// registro takes the index modulo 10 and counts a month as ten modules, so this list must keep
// exactly ten entries unless both places there change with it.
constexpr int kModulos[] = {2, 3, 4, 5, 6, 7, 8, 9, 13, 14};

struct Registro {
    QDate compet;
    int empresa;
    int modulo;
    int digit;
    int import;
};

// Row i: company, module and month in that order of change.
Registro registro(int i)
{
    // No two rows share company, module and month. Row 1234 gives company 35, module 4 (12 % 10 =
    // 2, the third entry), February 2000 (1234 / 1000 = 1 month on), digit 638 and import 42.
    const int e = i % kEmpresas + 1;
    const int m = kModulos[(i / kEmpresas) % 10];
    const int mes = i / (kEmpresas * 10);
    return {QDate(2000, 1, 1).addMonths(mes), e, m, (i * 7) % 1000, (i * 13) % 500};
}

// Returns the number after the label campo, so a line such as VmRSS: 12345 kB gives 12345. The
// label must include the colon, or the colon would be the first word left. An unreadable file or
// an absent label gives 0.
long kb(const char* campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').value(0).toLong();
    return 0;
}

void zerarPico()
{
    // On Linux, writing 5 here sets VmHWM back to the current resident size. If the file cannot be
    // opened, nothing changes and VmHWM keeps its earlier peak.
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

void escreverArquivos(int n, const QString& csv, const QString& texto)
{
    // Opening for writing only truncates, so a smaller size leaves no rows of a larger one behind.
    // Both files close when c and t go out of scope, before an importer reads them.
    QFile c(csv), t(texto);
    if (!c.open(QIODevice::WriteOnly) || !t.open(QIODevice::WriteOnly))
        throw EnError(QStringLiteral("não foi possível criar os arquivos de teste"));
    c.write("COMPETCONTROLE;CODIGOEMPRESA;CODIGOMODULO;QTDADEDIGIT;QTDADEIMPORT;QTDADEAUTOM\n");
    for (int i = 0; i < n; ++i) {
        const Registro r = registro(i);
        const QString compet = r.compet.toString(QStringLiteral("MM/yyyy"));
        c.write(QStringLiteral("%1;%2;%3;%4;%5;0\n").arg(compet).arg(r.empresa).arg(r.modulo).arg(r.digit).arg(r.import).toUtf8());
        // The columns are one blank, 10 for the date, 5 for the company, 5 for the module and 10
        // for each quantity: 41 characters and the line break. rightJustified pads but does not
        // cut; these numbers have at most three digits, so the positions hold.
        t.write((QStringLiteral(" ") + r.compet.toString(QStringLiteral("dd/MM/yyyy")) + QString::number(r.empresa).rightJustified(5)
                 + QString::number(r.modulo).rightJustified(5) + QString::number(r.digit).rightJustified(10)
                 + QString::number(r.import).rightJustified(10) + QLatin1Char('\n'))
                    .toUtf8());
    }
}

int contar(nDMConexao& con)
{
    nQuery q(con, QStringLiteral("select count(*) N from CONTROLEMODULO"));
    q.exec();
    q.next();
    return q.asInt(QStringLiteral("N"));
}

void esvaziar(nDMConexao& con)
{
    con.exec(QStringLiteral("delete from CONTROLEMODULO"));
}

qint64 importarCsv(nDMConexao& con, const QString& csv, int n)
{
    esvaziar(con);
    QElapsedTimer t;
    t.start();
    const nResultadoImportacao r = nImportarCsvCadastro(con, QStringLiteral("TvEscDMControleModulo"), csv);
    const qint64 ns = t.nsecsElapsed();
    // The clock has stopped by now, so the count query is not measured. A run that lost rows would
    // look fast, so both the import's own tally and the table must equal n; the error quotes the
    // first rejection, if there is one.
    if (r.aceitas != n || contar(con) != n)
        throw EnError(QStringLiteral("importação CSV: %1 aceitas de %2 (%3)").arg(r.aceitas).arg(n)
                          .arg(r.rejeicoes.empty() ? QString() : r.rejeicoes.front().mensagem));
    return ns;
}

qint64 importarTexto(nDMConexao& con, const QString& texto, int n)
{
    esvaziar(con);
    QElapsedTimer t;
    t.start();
    // The clock already runs, so creating the module counts as part of the import. dm must outlive
    // dp, which is a plain pointer to the same module.
    nDMPtr<TnDataModule> dm = CriarDM(QStringLiteral("TvEscDPImportarControleModulo"));
    auto* dp = static_cast<TnDMPowerParam*>(dm.get());
    dp->SetParam(QStringLiteral("pArquivo"), texto);
    dp->ExecutarProcesso();
    const qint64 ns = t.nsecsElapsed();
    // Errors are read from the module's message list as well as from the row count; value(0) gives
    // an empty text when only the count is wrong.
    const QStringList erros = dp->FraListaMensagem().Textos(nTipoMsg::Erro);
    if (!erros.isEmpty() || contar(con) != n)
        throw EnError(QStringLiteral("importação de texto: %1 gravados de %2 (%3)").arg(contar(con)).arg(n).arg(erros.value(0)));
    return ns;
}

qint64 laco(nDMConexao& con, const std::vector<Registro>& regs)
{
    esvaziar(con);
    QElapsedTimer t;
    t.start();
    nTransaction tx(con);
    nQuery ins(con, QStringLiteral("insert into CONTROLEMODULO (COMPETCONTROLE, CODIGOEMPRESA, CODIGOMODULO, QTDADEDIGIT, "
                                   "QTDADEIMPORT, QTDADEAUTOM) values (:c, :e, :m, :d, :i, 0)"));
    for (const Registro& r : regs)
        ins.bind(QStringLiteral("c"), r.compet).bind(QStringLiteral("e"), r.empresa).bind(QStringLiteral("m"), r.modulo)
            .bind(QStringLiteral("d"), r.digit).bind(QStringLiteral("i"), r.import).exec();
    tx.commit();
    return t.nsecsElapsed();
}

QString s(qint64 ns)
{
    return QString::number(ns / 1e9, 'f', 3) + QStringLiteral(" s");
}

QString razao(qint64 a, qint64 b)
{
    return QString::number(double(a) / double(b), 'f', 2) + QStringLiteral("×");
}

void medir(const QString& nome, const QString& url, const Opcoes& o)
{
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);
    nSchema::instance().createOrUpgrade(*con);
    nScriptedDialogs dialogos;
    nAplicacao::instance().setConexao(con.get());
    nSetDialogs(&dialogos);
    con->setCodigoUsuario(1);
    {
        // The generated rows name companies 1 to 100, and the CSV import checks that link, so the
        // companies go in first.
        nTransaction tx(*con);
        nQuery emp(*con, QStringLiteral("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (:e, :n)"));
        for (int e = 1; e <= kEmpresas; ++e)
            emp.bind(QStringLiteral("e"), e).bind(QStringLiteral("n"), QStringLiteral("Empresa %1").arg(e)).exec();
        tx.commit();
    }
    const qint64 pid = QCoreApplication::applicationPid();
    // The process id in the names keeps two runs at the same time from writing over each other's
    // files.
    const QString csv = QStringLiteral("/tmp/bench_importacao_%1.csv").arg(pid);
    const QString texto = QStringLiteral("/tmp/bench_importacao_%1.txt").arg(pid);
    escreverArquivos(o.linhas, csv, texto);
    std::vector<Registro> regs;
    for (int i = 0; i < o.linhas; ++i)
        regs.push_back(registro(i));

    out() << "\n== " << nome << " == " << o.linhas << " registros, melhor de " << o.repeticoes << "\n";
    out().flush();
    qint64 bCsv = -1, bTexto = -1, bLaco = -1;
    // A negative best means no value yet: from -1, times of 5 and 3 leave 5 and then 3.
    auto melhor = [](qint64& b, qint64 v) { b = b < 0 ? v : std::min(b, v); };
    for (int r = 0; r < o.repeticoes; ++r) {
        melhor(bCsv, importarCsv(*con, csv, o.linhas));
        // The loop runs after each import, so it gets two samples a round: with 3 rounds its best
        // comes from 6 runs, each import's from 3.
        melhor(bLaco, laco(*con, regs));
        melhor(bTexto, importarTexto(*con, texto, o.linhas));
        melhor(bLaco, laco(*con, regs));
    }
    out() << "  vesc import (CSV, cadastro): " << s(bCsv) << ", " << qRound64(o.linhas / (bCsv / 1e9)) << " linhas/s, razão "
          << razao(bCsv, bLaco) << "\n";
    out() << "  Importar Apontamentos Módulos (texto): " << s(bTexto) << ", " << qRound64(o.linhas / (bTexto / 1e9))
          << " linhas/s, razão " << razao(bTexto, bLaco) << "\n";
    out() << "  laço de inserção puro: " << s(bLaco) << ", " << qRound64(o.linhas / (bLaco / 1e9)) << " linhas/s\n";
    out().flush();
    QFile::remove(csv);
    QFile::remove(texto);

    out() << "  pico de memória residente acima do início de cada importação (linhas: CSV, texto):\n";
    for (int n : o.memoria) {
        escreverArquivos(n, csv, texto);
        esvaziar(*con);
        // Read after the table is emptied, just before the import. From 80,000 kB to a peak of
        // 131,200 kB is 51,200 kB, printed as 50 MB. regs is still in memory, but it is in both
        // figures and cancels out.
        const long antesCsv = kb("VmRSS:");
        zerarPico();
        nImportarCsvCadastro(*con, QStringLiteral("TvEscDMControleModulo"), csv);
        const long picoCsv = kb("VmHWM:") - antesCsv;
        esvaziar(*con);
        const long antesTexto = kb("VmRSS:");
        zerarPico();
        importarTexto(*con, texto, n);
        const long picoTexto = kb("VmHWM:") - antesTexto;
        out() << "    " << n << ": " << picoCsv / 1024.0 << " MB, " << picoTexto / 1024.0 << " MB (processo: " << kb("VmRSS:") / 1024
              << " MB)\n";
        out().flush();
        QFile::remove(csv);
        QFile::remove(texto);
    }
    nAplicacao::instance().setConexao(nullptr);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    try {
        vescRegisterSchema();
        suiteRegisterClasses();
        // Both imports find their module by class name, so the registrations come before any
        // measuring.
        register_moduleusage(QStringLiteral("vEscCad"), true);
        const Opcoes o = lerOpcoes(app.arguments());
        benchEmCadaMotor(QStringLiteral("bench_importacao"), o.motor,
                         [&o](const QString& nome, const QString& url) { medir(nome, url, o); });
    } catch (const EnError& e) {
        QTextStream(stderr) << "bench_importacao: " << e.message() << Qt::endl;
        return 1;
    }
    return 0;
}
