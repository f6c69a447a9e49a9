/*
 * Dispatches one command line of the vesc program to its handler and turns the outcome into an
 * exit code. vescExecutarComando does the setup that handlers rely on (error log, schema and class
 * registration, login hook), looks the command up in a table and calls the matching cmd function.
 * Most handlers parse their arguments with lerOpcoes, open the database through abrirBanco or
 * abrirBancoDemo, load the libraries and write through the shared out and err streams. The open
 * connection is also set on the nAplicacao singleton, while the handler's unique_ptr keeps owning
 * it. Misuse is thrown as ErroUso and other failures as std::exception; both are caught only at
 * the end of the dispatcher.
 */
#include "vEscComandos.h"
#include "nEstatisticas.h"

#include "SuiteDemo.h"
#include "nAplicacao.h"
#include "nCli.h"
#include "nCliArgs.h"
#include "nMensagemErroBanco.h"
#include "nConversao.h"
#include "nCsvImport.h"
#include "nDMConexao.h"
#include "nDemoJobs.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nFormula.h"
#include "nLibrary.h"
#include "nPrograma.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"
#include "nUsuarios.h"
#include "vEscInit.h"
#include "vEscSFuncoesAgenda.h"
#include "SuiteClasses.h"
#include "vEscSchema.h"
#ifdef VESC_REPORTPDF
#include "nCliReport.h"
#endif

#include "TnDMPowerParam.h"

#include <QDir>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>
#include <cstdio>
#include <functional>

namespace {

// One buffered stream is shared by the handlers and the helpers they pass it to. Qt::endl flushes
// it, but text written without it stays in the buffer until an explicit flush or program exit, so
// a handler that mixes it with err() must flush to keep the order.
QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

// Kept apart from out() so that warnings and failures don't mix with output that may be piped,
// such as the tab-separated lists or an iCalendar text.
QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// A usage fault: exit 2 with the message and the usage text.
struct ErroUso {
    // Holds only the sentence; the dispatcher adds the command name in front and the usage text
    // after it. The struct doesn't derive from std::exception, so it needs its own catch clause.
    QString mensagem;
};

// Printed on standard output for help and on standard error after a usage fault. The exit codes
// listed at its end are a contract with calling scripts, so keep them in step with the vescSaida
// constants.
const char* const kUso =
    "Uso: vesc COMANDO [OPÇÕES]\n"
    "\n"
    "  init [--db URL]                         cria ou atualiza o banco de dados\n"
    "  run CLASSE [--db URL] [--user CÓDIGO] [--periodo dd/mm/aaaa..dd/mm/aaaa] [-p APELIDO=VALOR]...\n"
    "      [--answer TEXTO]... [--json]        executa um processo pelo nome da classe\n"
    "  run CLASSE --ajuda                      os parâmetros do processo\n"
    "  classes                                 as classes registradas (nome, tipo, título, menu, biblioteca)\n"
    "  import CLASSE ARQUIVO.csv [--db URL] [--user CÓDIGO] [--periodo dd/mm/aaaa..dd/mm/aaaa]\n"
    "                                          importa as linhas de um arquivo CSV num cadastro\n"
    "  demo [--db URL] [--scale N] [--month mm/aaaa] [--substituir]\n"
    "                                          cria o escritório de demonstração e roda o trabalho principal;\n"
    "                                          só apaga um banco que ela mesma criou (--substituir: qualquer um,\n"
    "                                          menos o esquema public)\n"
    "  report NOME [--db URL] [--user CÓDIGO] [--periodo dd/mm/aaaa..dd/mm/aaaa] [-p APELIDO=VALOR]... --pdf ARQUIVO\n"
    "                                          gera um relatório em PDF\n"
    "  agenda listar --usuario N --de dd/mm/aaaa --ate dd/mm/aaaa [--db URL] [--user CÓDIGO]\n"
    "                                          as ocorrências do período (início, fim, título, concluída,\n"
    "                                          usuário de origem, sequência), separadas por tabulação\n"
    "  agenda exportar --usuario N [--de dd/mm/aaaa --ate dd/mm/aaaa] [--arquivo ARQUIVO.ics] [--db URL] [--user CÓDIGO]\n"
    "                                          a agenda do usuário em iCalendar\n"
    "  direitos USUÁRIO [--listar] [--db URL] [--user CÓDIGO]\n"
    "  direitos USUÁRIO --conceder|--negar NOME... [--db URL] [--user CÓDIGO]\n"
    "                                          lista, concede ou nega direitos (só o administrador)\n"
    "  senha USUÁRIO [--db URL] [--user CÓDIGO] define a senha (do terminal ou de VESC_PASSWORD)\n"
    "  formula 'FÓRMULA'                       avalia uma fórmula das planilhas: FMTNUM(1234,5; \"9990.00\")\n"
    "  gui                                     abre as janelas do programa\n"
    "  help                                    este texto\n"
    "\n"
    "Banco de dados: sqlite:CAMINHO ou postgresql://usuario@servidor:porta/banco[?schema=NOME].\n"
    "Sem --db: a variável VESC_DB, a configuração \"db\" ou ~/.local/share/vesc/vesc.db.\n"
    "Senha do usuário: variável VESC_PASSWORD ou pergunta no terminal; um usuário sem senha entra só com\n"
    "a senha vazia.\n"
    "Saída: 0 concluído, 1 erro (ou alguma linha da entrada recusada), 2 uso incorreto,\n"
    "3 execução interrompida antes do fim.\n";

// Options of one command: positional arguments and "--name value" pairs.
struct Opcoes {
    // In the order typed. Anything that doesn't start with two dashes lands here, including a word
    // with a single dash.
    QStringList posicionais;
    // Keyed by the option name with its leading dashes, such as "--db". An option that takes no
    // value is stored with a null string, so its presence must be tested with tem, not by looking
    // at the value.
    QMap<QString, QString> valores;

    QString valor(const QString& nome, const QString& padrao = {}) const { return valores.value(nome, padrao); }
    bool tem(const QString& nome) const { return valores.contains(nome); }
};

// Splits the arguments into positionals and options against two lists: names that need a value and
// names that take none. A name in neither list, a missing value or a repeated valued option throws
// ErroUso, so a handler that gets a result knows that each option in it is one it asked for.
Opcoes lerOpcoes(const QStringList& args, const QStringList& comValor, const QStringList& semValor = {})
{
    Opcoes o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith(QLatin1String("--"))) {
            QString nome = a, valor;
            bool temValor = false;
            if (const int eq = int(a.indexOf(QLatin1Char('='))); eq > 0) {
                nome = a.left(eq);
                valor = a.mid(eq + 1);
                temValor = true;
            }
            // A valueless option written with "=x" doesn't match here and falls through to the
            // unknown-option fault, unless its name is also in comValor. Repeating a valueless
            // option is harmless, as the same entry is inserted again.
            if (semValor.contains(nome) && !temValor) {
                o.valores.insert(nome, QString());
                continue;
            }
            if (!comValor.contains(nome))
                throw ErroUso{QStringLiteral("opção desconhecida: %1").arg(nome)};
            if (!temValor) {
                if (i + 1 >= args.size())
                    throw ErroUso{QStringLiteral("a opção %1 precisa de um valor").arg(nome)};
                // Takes the next argument whatever it looks like, even one that begins with
                // dashes, and advances the index so that it isn't read again as an option or
                // positional.
                valor = args[++i];
            }
            // QMap::insert would silently replace the earlier value, so the duplicate must be
            // caught before it.
            if (o.valores.contains(nome))
                throw ErroUso{QStringLiteral("a opção %1 foi informada mais de uma vez").arg(nome)};
            o.valores.insert(nome, valor);
        } else {
            o.posicionais << a;
        }
    }
    return o;
}

// Reads a whole number within an inclusive range. The default is returned as it is when the option
// is absent, without a range check, so callers must pass a sensible one.
int lerInteiro(const Opcoes& o, const QString& nome, int padrao, int minimo, int maximo)
{
    if (!o.tem(nome))
        return padrao;
    bool ok = false;
    const int v = o.valor(nome).trimmed().toInt(&ok);
    // Text that isn't a number and a number out of range give the same message: with a range of 1
    // to 100000, both "abc" and "0" are refused. The message quotes the value as typed, before
    // trimming.
    if (!ok || v < minimo || v > maximo)
        throw ErroUso{QStringLiteral("valor inválido para %1: %2 (de %3 a %4)").arg(nome, o.valor(nome)).arg(minimo).arg(maximo)};
    return v;
}

// Opens the --db address or, without that option, the default one. By default criar is Nao; among
// the callers here only cmdInit passes Sim. The caller must keep the returned pointer for as long
// as the connection is used.
std::unique_ptr<nDMConexao> abrirBanco(const Opcoes& o, nCriarEsquema criar = nCriarEsquema::Nao)
{
    const QString url = o.tem(QStringLiteral("--db")) ? o.valor(QStringLiteral("--db")) : nUrlBancoPadrao();
    auto con = nDMConexao::open(url, criar);
    // The singleton gets a plain pointer and no ownership, so that code without a connection
    // parameter can reach the same database.
    nAplicacao::instance().setConexao(con.get());
    return con;
}

// Creates or upgrades the database and runs the after-conversion step; returns the version found.
int converterBanco(nDMConexao& con)
{
    // Must be read before vescInitDatabase runs, since afterwards the stored version would be the
    // new one. cmdInit treats 0 as a database that had no structure yet.
    const int antes = nSchema::databaseVersion(con);
    vescInitDatabase(con);
    nExecutarDepoisConverter(con);
    return antes;
}

// Logs in as the administrator when --user is absent. The number is checked only here, so a bad
// --user surfaces after the database has been opened, though still as a usage fault.
void autenticar(nDMConexao& con, const Opcoes& o)
{
    nAutenticarLinhaComando(con, lerInteiro(o, QStringLiteral("--user"), nCodigoAdministrador, 1, 32767));
}

// The libraries beside the program; a missing one is a warning on standard error.
void carregarBibliotecas(nLibraryLoader& libs)
{
    // A warning doesn't stop the command. What is then lacking shows up later, for example as an
    // unregistered class in cmdImport or an empty agenda hook in cmdAgenda.
    for (const QString& aviso : libs.carregar())
        err() << "aviso: " << aviso << Qt::endl;
}

// The --periodo of a command; a refused period is a usage fault.
std::unique_ptr<nCliPeriodo> periodoDe(const Opcoes& o)
{
    try {
        // Without the option the constructor gets an empty string. The caller must keep the
        // returned object in a variable for as long as the period has to be there.
        return std::make_unique<nCliPeriodo>(o.valor(QStringLiteral("--periodo")));
    } catch (const nCliErroUso& u) {
        // The dispatcher has a clause for ErroUso but none for nCliErroUso, so the fault is
        // rethrown in the type that leads to the usage text and its exit code.
        throw ErroUso{u.msg};
    }
}

// ---------------------------------------------------------------- init

int cmdInit(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db")});
    if (!o.posicionais.isEmpty())
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(o.posicionais.first())};
    // The one ordinary command that may create the database. There is no login here, because a new
    // database has no users to log in before converterBanco has run.
    auto con = abrirBanco(o, nCriarEsquema::Sim);
    const int antes = converterBanco(*con);
    out() << "Banco de dados: " << con->url() << Qt::endl;
    out() << "Versão encontrada: " << (antes == 0 ? QStringLiteral("nenhuma (banco novo)") : QString::number(antes)) << Qt::endl;
    out() << "Versão atual: " << nSchema::instance().version() << Qt::endl;
    return vescSaidaOk;
}

// ---------------------------------------------------------------- run

int cmdRun(const QStringList& args)
{
    // Loaded before nCliRun so that a class registered by a library can be found by name. The
    // arguments go on unparsed, because nCliRun has options of its own, such as -p and --answer.
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    const int code = nCliRun(args, out(), err());
    out().flush();
    err().flush();
    return code;
}

// ---------------------------------------------------------------- import

int cmdImport(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db"), QStringLiteral("--user"), QStringLiteral("--periodo")});
    if (o.posicionais.size() != 2)
        throw ErroUso{QStringLiteral("informe a classe do cadastro e o arquivo CSV")};
    const QString arquivo = o.posicionais[1];
    // Checked before the database is opened, so a mistyped file name fails without a login or
    // password prompt.
    if (!QFileInfo::exists(arquivo))
        throw EnError(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    auto con = abrirBanco(o);
    autenticar(*con, o);
    // Comes before the class name is resolved and the menu actions are generated; a class or
    // action that a library adds would be missing from both otherwise.
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    // The class as registered, whatever the case or blanks typed: its right is the one checked.
    const QString classe = nResolverClasse(o.posicionais[0]);
    if (classe.isEmpty())
        throw EnError(QStringLiteral("Classe %1 não registrada: verifique o nome e se a sua biblioteca foi carregada")
                          .arg(o.posicionais[0].trimmed()));
    // A class can be opened by several actions, and the loop doesn't stop at the first match: the
    // right of each matching action is verified, and any of these calls can end the import by
    // throwing.
    for (const auto& a : nGerarActions(nModulos()))
        if (a->ClassName.compare(classe, Qt::CaseInsensitive) == 0)
            nVerificarDireito(*con, *a);
    // The variable looks unused but holds the period object alive until the function returns. As a
    // bare temporary it would be destroyed at the end of this statement, before the import runs.
    const auto periodo = periodoDe(o);
    const nResultadoImportacao r = nImportarCsvCadastro(*con, classe, arquivo);
    // Rejected lines are reported one by one on standard error and the summary goes to standard
    // output. The field part is left out when the rejection concerns the whole line.
    for (const nCsvRejeicao& rej : r.rejeicoes) {
        err() << "linha " << rej.linha;
        if (!rej.campo.isEmpty())
            err() << ", campo " << rej.campo;
        err() << ": " << rej.mensagem << Qt::endl;
    }
    out() << r.resumo() << Qt::endl;
    // A single rejected line is enough for exit code 1, so a script can't take a partial import
    // for a complete one.
    return r.rejeitadas() == 0 ? vescSaidaOk : vescSaidaErro;
}

// ---------------------------------------------------------------- demo

void removerSqlite(const QString& path)
{
    // SQLite keeps its write-ahead log, shared memory and rollback journal beside the main file
    // under these suffixes. If one were left behind, a new database of the same name could pick up
    // its stale contents. Files that don't exist are skipped.
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString f = path + suffix;
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw EnError(QStringLiteral("Não foi possível apagar o banco de demonstração anterior %1").arg(f));
    }
}

// What marks a database as made by the demo: SQLite's application id in the file header, a comment on
// the PostgreSQL schema. `vesc init` sets neither, so an office's real database never carries them.
constexpr int kSqliteIdDemo = 0x76457344;
// Compared exactly with the comment stored on the schema. Changing this text, or the SQLite id
// above, would make the demo refuse to replace databases it created earlier unless --substituir is
// given.
const QString kComentarioDemo = QStringLiteral("vEsc: escritório de demonstração");

// True when the file is an SQLite database that the demo created.
bool sqliteEhDemo(const QString& path)
{
    // A connection name of its own keeps this short check away from Qt's default connection and
    // from the one the program uses.
    const QString nome = QStringLiteral("vesc_demo_check");
    // Stays false when the file can't be opened or isn't an SQLite database, so in doubt the file
    // counts as someone else's and is kept.
    bool demo = false;
    {
        // The inner block makes the database handle and the query go out of scope before
        // removeDatabase, which requires that no object still uses the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(path);
        // Read-only, so the check can't alter the file it is asked about or create one.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery q(db);
            demo = q.exec(QStringLiteral("PRAGMA application_id")) && q.next() && q.value(0).toInt() == kSqliteIdDemo;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return demo;
}

// The demo starts from an empty database. It replaces only what it made itself: an SQLite file or a
// PostgreSQL schema marked as a demo, or an empty schema; anything else only with --substituir, and the
// schema public never (an office's tables live there by default).
std::unique_ptr<nDMConexao> abrirBancoDemo(const Opcoes& o)
{
    const bool substituir = o.tem(QStringLiteral("--substituir"));
    QString url = o.valor(QStringLiteral("--db"));
    // With no address the demo uses its own demo.db in the data folder, not the default database
    // that abrirBanco would choose.
    if (url.isEmpty())
        url = QStringLiteral("sqlite:") + QDir(nPastaDados()).filePath(QStringLiteral("demo.db"));
    if (url.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString path = url.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path != QLatin1String(":memory:")) {
            const QFileInfo fi(path);
            // The deletion below depends on this test. A missing or zero-length file passes, and
            // so does one marked as a demo; any other file needs --substituir.
            if (fi.exists() && fi.size() > 0 && !substituir && !sqliteEhDemo(path))
                throw EnError(QStringLiteral("O arquivo %1 não foi criado pela demonstração e não será apagado. Informe "
                                             "outro arquivo ou, para apagá-lo assim mesmo, --substituir.").arg(path));
            removerSqlite(path);
        }
        auto con = nDMConexao::open(url, nCriarEsquema::Sim);
        // Marked right after creation, before any table exists, so a demo that is interrupted
        // later can still be replaced by the next run.
        con->exec(QStringLiteral("PRAGMA application_id = %1").arg(kSqliteIdDemo));
        nAplicacao::instance().setConexao(con.get());
        return con;
    }
    // The schema is required and public refused before any connection is opened. The public rule
    // doesn't look at --substituir, so that option can't lift it.
    const QString schema = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("schema"));
    if (schema.isEmpty())
        throw EnError(QStringLiteral("Para a demonstração em PostgreSQL informe um esquema próprio no endereço "
                                     "(…?schema=demo): ele será apagado e criado de novo"));
    if (schema.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0)
        throw EnError(QStringLiteral("O esquema public nunca é apagado pela demonstração: informe um esquema próprio "
                                     "no endereço (…?schema=demo)"));
    auto con = nDMConexao::open(url, nCriarEsquema::Sim);   // validates the schema name; creates a missing one
    // The schema name as a quoted SQL text, for comparison with nspname. The DDL statements below
    // need the bare name instead.
    const QString s = ValorParaSQL(*con, con->schema(), nTipoCampo::Texto);
    // Fetches the schema's comment and the number of objects in it, relations plus functions.
    // Three tables and one function give 4; a schema that open has just created gives 0 and is
    // accepted without a mark.
    nQuery q(*con, QStringLiteral("select obj_description(N.oid, 'pg_namespace') MARCA, "
                                  "(select count(*) from pg_class C where C.relnamespace = N.oid) + "
                                  "(select count(*) from pg_proc P where P.pronamespace = N.oid) OBJETOS "
                                  "from pg_namespace N where N.nspname = ") + s);
    q.exec();
    if (q.next() && q.asLongLong(QStringLiteral("OBJETOS")) > 0 && q.asString(QStringLiteral("MARCA")) != kComentarioDemo
        && !substituir)
        throw EnError(QStringLiteral("O esquema %1 não foi criado pela demonstração e não será apagado. Informe outro "
                                     "esquema ou, para apagá-lo assim mesmo, --substituir.").arg(con->schema()));
    // Ends the select before the schema it inspected is dropped on the same connection.
    q.finish();
    con->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(con->schema()));
    // The comment is part of the dropped schema, so the mark has to be written again after each
    // re-creation. The search path then makes unqualified table names resolve to the new schema.
    con->exec(QStringLiteral("CREATE SCHEMA %1").arg(con->schema()));
    con->exec(QStringLiteral("COMMENT ON SCHEMA %1 IS %2").arg(con->schema(), ValorParaSQL(*con, kComentarioDemo, nTipoCampo::Texto)));
    con->exec(QStringLiteral("SET search_path TO %1").arg(con->schema()));
    nAplicacao::instance().setConexao(con.get());
    return con;
}

// The table name goes into the SQL text as it is, so pass only a literal or a name from nSchema,
// as cmdDemo does, and never typed text.
long long contarLinhas(nDMConexao& con, const QString& tabela)
{
    nQuery q(con, QStringLiteral("select count(*) N from %1").arg(tabela));
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Reads --month by putting a first day in front: "03/2024" becomes "01/03/2024", so the result is
// the first of that month. An impossible month such as "13/2024" gives an invalid date and a usage
// fault.
QDate lerMes(const Opcoes& o, QDate padrao)
{
    if (!o.tem(QStringLiteral("--month")))
        return padrao;
    const QDate d = QDate::fromString(QStringLiteral("01/") + o.valor(QStringLiteral("--month")).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw ErroUso{QStringLiteral("mês inválido: %1 (use mm/aaaa)").arg(o.valor(QStringLiteral("--month")))};
    return d;
}

// Builds the demo database in a fixed order: empty database, structure, libraries, data, main job,
// row counts. The options are fully checked before abrirBancoDemo, which may delete the previous
// demo, so a typing error destroys nothing.
int cmdDemo(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db"), QStringLiteral("--scale"), QStringLiteral("--month")},
                               {QStringLiteral("--substituir")});
    if (!o.posicionais.isEmpty())
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(o.posicionais.first())};
    SuiteDemoOptions opcoes;
    // The defaults for scale, year and month come from SuiteDemoOptions itself; only what was
    // typed replaces them.
    opcoes.scale = lerInteiro(o, QStringLiteral("--scale"), opcoes.scale, 1, 100000);
    const QDate mes = lerMes(o, QDate(opcoes.year, opcoes.month, 1));
    opcoes.year = mes.year();
    opcoes.month = mes.month();

    auto con = abrirBancoDemo(o);
    out() << "Banco de demonstração: " << con->url() << Qt::endl;
    // The tables must exist before the data is generated. The version this returns is of no
    // interest here, since the database has just been emptied.
    converterBanco(*con);
    out() << "Estrutura criada (versão " << nSchema::instance().version() << ")" << Qt::endl;
    // The libraries first: their areas add steps to the demo data and to the main job.
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    QElapsedTimer relogio;
    relogio.start();
    suiteGerarEscritorioDemo(*con, opcoes);
    out() << "Dados gerados (escala " << opcoes.scale << ", 12 meses até " << mes.toString(QStringLiteral("MM/yyyy"))
          << ") em " << QString::number(relogio.elapsed() / 1000.0, 'f', 1) << " s" << Qt::endl;

    out() << Qt::endl << "Escritório de demonstração" << Qt::endl;
    out() << "  Empresas: " << contarLinhas(*con, QStringLiteral("EMPRESA")) << Qt::endl;
    out() << "  Estabelecimentos: " << contarLinhas(*con, QStringLiteral("ESTAB")) << Qt::endl;
    out() << "  Usuários: " << contarLinhas(*con, QStringLiteral("USUARIO")) << Qt::endl;

    bool falhou = false;
    // Works on the rows generated above and for the same month, so it can't be moved ahead of
    // suiteGerarEscritorioDemo.
    const auto resultados = nRunDemoJobs(*con, mes);
    AtualizarEstatisticas(*con);
    out() << Qt::endl << "Trabalho principal (" << mes.toString(QStringLiteral("MM/yyyy")) << ")" << Qt::endl;
    if (resultados.empty())
        out() << "  nenhuma etapa registrada pelos módulos" << Qt::endl;
    for (const nDemoJobResult& r : resultados) {
        // Replaces line breaks on a copy, as the result is const, so that the further lines of a
        // long message are indented under their step.
        out() << "  " << r.name << (r.ok ? QStringLiteral(": ") : QStringLiteral(": ERRO: "))
              << QString(r.text).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) << Qt::endl;
        // Only remembered, so the remaining results and the row counts are still printed before
        // the command ends with code 1.
        falhou = falhou || !r.ok;
    }

    out() << Qt::endl << "Linhas por tabela" << Qt::endl;
    long long total = 0;
    // Each table of the schema is counted, but empty ones aren't listed. Names are padded to 28
    // characters and numbers aligned right in 12, which lines them up with the total.
    for (const nTable& t : nSchema::instance().tables()) {
        const long long n = contarLinhas(*con, t.name);
        total += n;
        if (n > 0)
            out() << "  " << t.name.leftJustified(28, QLatin1Char(' ')) << QString::number(n).rightJustified(12) << Qt::endl;
    }
    out() << "  " << QStringLiteral("Total").leftJustified(28, QLatin1Char(' ')) << QString::number(total).rightJustified(12) << Qt::endl;
    if (falhou)
        err() << "Uma ou mais etapas do trabalho principal falharam" << Qt::endl;
    return falhou ? vescSaidaErro : vescSaidaOk;
}


// ---------------------------------------------------------------- classes

// A level of a menu category without its ordering prefix: "02 Movimentos" -> "Movimentos".
QString nivelMenu(const QString& texto)
{
    // The digits, an optional dash and the blanks around them are dropped: "02 - Movimentos" gives
    // "Movimentos". A level made only of digits, such as "2024", would leave nothing, so its
    // trimmed text is returned whole.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d+\\s*-?\\s*(.*)$"));
    const auto m = re.match(texto);
    return m.hasMatch() && !m.captured(1).trimmed().isEmpty() ? m.captured(1).trimmed() : texto.trimmed();
}

// Lists the registered classes as tab-separated lines without opening a database. The actions give
// the menu path, and the class itself gives its type and, for a process, its title.
int cmdClasses(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {});
    if (!o.posicionais.isEmpty())
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(o.posicionais.first())};
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    QMap<QString, std::shared_ptr<TnAction>> menuDe;   // first menu entry of each class
    // Keys are in upper case because class names are matched regardless of case, here and in the
    // lookup below. Actions that don't create a menu entry are skipped, and the first one found
    // for a class wins.
    for (const auto& a : nGerarActions(nModulos()))
        if (a->CriarMenu && !a->ClassName.isEmpty() && !menuDe.contains(a->ClassName.toUpper()))
            menuDe.insert(a->ClassName.toUpper(), a);
    out() << "CLASSE\tTIPO\tTÍTULO\tMENU\tBIBLIOTECA" << Qt::endl;
    int n = 0;
    nParaCadaClasse([&](TnDataModule& dm, const QString& pacote) {
        QString tipo;
        QString titulo;
        if (auto* proc = dynamic_cast<TnDMPowerParam*>(&dm)) {
            tipo = QStringLiteral("processo");
            titulo = proc->Caption();
        } else {
            tipo = dm.PegarTipoObjeto() == nTipoObjeto::Consulta ? QStringLiteral("consulta") : QStringLiteral("cadastro");
        }
        QString menu;
        // For a class with no menu entry the map returns a null pointer, the block is skipped and
        // the column shows a dash.
        if (const auto a = menuDe.value(dm.ClassName().toUpper())) {
            QStringList niveis;
            // The category is a path separated by backslashes. "02 Movimentos\01 Notas" with the
            // caption "Lançar" becomes "Movimentos > Notas > Lançar".
            for (const QString& parte : a->Category.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
                niveis << nivelMenu(parte);
            niveis << a->Caption;
            menu = niveis.join(QStringLiteral(" > "));
            if (titulo.isEmpty())
                titulo = a->Caption;
        }
        // Missing texts are printed as "-" so that no column is empty, and a class without a
        // package is shown as belonging to "suite".
        out() << dm.ClassName() << '\t' << tipo << '\t' << (titulo.isEmpty() ? QStringLiteral("-") : titulo) << '\t'
              << (menu.isEmpty() ? QStringLiteral("-") : menu) << '\t' << (pacote.isEmpty() ? QStringLiteral("suite") : pacote)
              << Qt::endl;
        ++n;
    });
    out() << n << " classe(s)" << Qt::endl;
    return vescSaidaOk;
}

// ---------------------------------------------------------------- direitos

int lerUsuario(const QString& texto)
{
    // The same 1 to 32767 range as --user, but for a positional argument, which lerInteiro can't
    // read.
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    if (!ok || v < 1 || v > 32767)
        throw ErroUso{QStringLiteral("código de usuário inválido: %1").arg(texto)};
    return v;
}

// The positional arguments, the flags among them taken out.
QStringList tirarFlags(const QStringList& args, const QStringList& flags, QStringList* vistas)
{
    // Matches whole arguments only, keeping the order of the rest. A flag written as
    // "--conceder=X" stays in the result, and lerOpcoes then refuses it as unknown.
    QStringList resto;
    for (const QString& a : args) {
        if (flags.contains(a))
            *vistas << a;
        else
            resto << a;
    }
    return resto;
}

// An absent option gives an invalid QDate instead of a fault, which callers use to tell "not
// given" from a date. Text that isn't a real date, such as 31/02/2024, is a usage fault.
QDate lerData(const Opcoes& o, const QString& nome)
{
    if (!o.tem(nome))
        return {};
    const QDate d = QDate::fromString(o.valor(nome).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw ErroUso{QStringLiteral("data inválida para %1: %2 (use dd/mm/aaaa)").arg(nome, o.valor(nome))};
    return d;
}

// Validates the subcommand, user and period, then leaves the work to the hook that the agenda
// library installs. The text it returns goes to a file or to standard output. The argument checks
// come before the database is opened, so misuse is reported without a login.
int cmdAgenda(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db"), QStringLiteral("--user"), QStringLiteral("--usuario"),
                                      QStringLiteral("--de"), QStringLiteral("--ate"), QStringLiteral("--arquivo")});
    // QStringList::value gives an empty string when there is no positional argument, which the
    // next test refuses like any other wrong word.
    const QString sub = o.posicionais.value(0);
    if (sub != QLatin1String("listar") && sub != QLatin1String("exportar"))
        throw ErroUso{QStringLiteral("use vesc agenda listar ou vesc agenda exportar")};
    if (o.posicionais.size() > 1)
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(o.posicionais.at(1))};
    if (!o.tem(QStringLiteral("--usuario")))
        throw ErroUso{QStringLiteral("informe --usuario")};
    const int usuario = lerInteiro(o, QStringLiteral("--usuario"), 0, 0, 32767);
    const QDate de = lerData(o, QStringLiteral("--de"));
    const QDate ate = lerData(o, QStringLiteral("--ate"));
    if (sub == QLatin1String("listar") && (!de.isValid() || !ate.isValid()))
        throw ErroUso{QStringLiteral("informe --de e --ate")};
    // Only exporting gets here with dates missing, since listing has already required both. With
    // neither date the hook receives two invalid dates; one without the other is refused.
    if (de.isValid() != ate.isValid())
        throw ErroUso{QStringLiteral("informe --de e --ate juntos")};
    if (de.isValid() && ate < de)
        throw ErroUso{QStringLiteral("--ate é anterior a --de")};
    auto con = abrirBanco(o);
    autenticar(*con, o);
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    // The hook is a global that must be read after carregarBibliotecas, as it stays empty until
    // the library that fills it is loaded.
    if (!FOnComandoAgenda)
        throw EnError(QStringLiteral("A biblioteca da agenda (vEscCal) não está carregada"));
    const QString texto = FOnComandoAgenda(*con, sub, usuario, de, ate);
    if (o.tem(QStringLiteral("--arquivo"))) {
        QFile f(o.valor(QStringLiteral("--arquivo")));
        // The explicit flush matters: buffered data that can't be written, as on a full disk, is
        // reported here and not lost when the file is closed.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0 || !f.flush())
            throw EnError(QStringLiteral("Não foi possível gravar %1: %2").arg(f.fileName(), f.errorString()));
        return vescSaidaOk;
    }
    out() << texto;
    out().flush();
    return vescSaidaOk;
}

// Lists, grants or denies the rights of one user. The arguments are checked first, then the
// operator, then the target user, and only at the end are the names resolved and written.
int cmdDireitos(const QStringList& args)
{
    QStringList flags;
    // The action flags are removed before lerOpcoes, so that the names after --conceder or --negar
    // are plain positionals and not taken as an option's value.
    const QStringList resto = tirarFlags(args, {QStringLiteral("--conceder"), QStringLiteral("--negar"), QStringLiteral("--listar")}, &flags);
    const Opcoes o = lerOpcoes(resto, {QStringLiteral("--db"), QStringLiteral("--user")});
    if (o.posicionais.isEmpty())
        throw ErroUso{QStringLiteral("informe o código do usuário")};
    // The comma operator removes repeats first, so "--listar --listar" is accepted while two
    // different actions are not. With no flag at all the action is --listar.
    if (flags.removeDuplicates(), flags.size() > 1)
        throw ErroUso{QStringLiteral("use só uma de --conceder, --negar e --listar")};
    const QString acao = flags.value(0, QStringLiteral("--listar"));
    const int usuario = lerUsuario(o.posicionais.first());
    const QStringList nomes = o.posicionais.mid(1);
    if (acao == QLatin1String("--listar") && !nomes.isEmpty())
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(nomes.first())};
    if (acao != QLatin1String("--listar") && nomes.isEmpty())
        throw ErroUso{QStringLiteral("informe os nomes dos direitos (vesc direitos %1 --listar mostra todos)").arg(usuario)};

    auto con = abrirBanco(o);
    autenticar(*con, o);
    // Checked on the logged-in user, so it has to follow autenticar. It covers listing as well as
    // changing.
    if (con->CodigoUsuario() != nCodigoAdministrador)
        throw EnError(QStringLiteral("Somente o administrador pode consultar ou alterar direitos de usuários"));
    if (!nUsuarioExiste(*con, usuario))
        throw EnError(QStringLiteral("Usuário %1 não cadastrado").arg(usuario));
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    // Built after the libraries are loaded, so that rights added by them are listed and can be
    // granted.
    const TnActionList acoes = nAcoesComDireito(nModulos());

    if (acao == QLatin1String("--listar")) {
        out() << "Direitos do usuário " << usuario << " - " << nNomeUsuario(*con, usuario).trimmed()
              << (usuario == nCodigoAdministrador ? QStringLiteral(" (administrador: todos)") : QString()) << Qt::endl;
        for (const auto& a : acoes) {
            const bool tem = PegarDireito(*con, usuario, a->Name) == nDireitoConcedido;
            QStringList niveis;
            for (const QString& parte : a->Category.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
                niveis << nivelMenu(parte);
            out() << (tem ? "[x] " : "[ ] ") << a->Name << '\t' << niveis.join(QStringLiteral(" > ")) << " > " << a->Caption << Qt::endl;
        }
        return vescSaidaOk;
    }
    if (usuario == nCodigoAdministrador)
        throw EnError(QStringLiteral("O administrador tem todos os direitos: não há o que conceder ou negar"));
    // Every name must be a right of the rights configuration (by action name, or by the class it opens).
    QStringList resolvidos;
    // The names are all resolved before anything is written, so one unknown name ends the command
    // with no right changed.
    for (const QString& nome : nomes) {
        const QString n = nome.trimmed();
        auto it = std::find_if(acoes.cbegin(), acoes.cend(), [&](const std::shared_ptr<TnAction>& a) {
            return a->Name.compare(n, Qt::CaseInsensitive) == 0
                || (a->CriarMenu && !a->ClassName.isEmpty() && a->ClassName.compare(n, Qt::CaseInsensitive) == 0);
        });
        if (it == acoes.cend())
            throw EnError(QStringLiteral("Direito desconhecido: %1 (vesc direitos %2 --listar mostra os nomes)").arg(n).arg(usuario));
        // Stores the action's registered name, not the typed text, because rights are kept by that
        // name. An action name and the class it opens may therefore resolve to the same entry,
        // hence the removal of duplicates below.
        resolvidos << (*it)->Name;
    }
    resolvidos.removeDuplicates();
    const bool conceder = acao == QLatin1String("--conceder");
    {
        // Groups the changes so that the commit is reached only after each right has been set. The
        // confirmations are printed after this block, so they never announce something that wasn't
        // committed.
        nTransaction tx(*con);
        for (const QString& nome : resolvidos)
            nDefinirDireito(*con, usuario, nome, conceder);
        tx.commit();
    }
    for (const QString& nome : resolvidos)
        out() << (conceder ? "concedido: " : "negado: ") << nome << Qt::endl;
    return vescSaidaOk;
}

// ---------------------------------------------------------------- senha

int cmdSenha(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db"), QStringLiteral("--user")});
    if (o.posicionais.size() != 1)
        throw ErroUso{QStringLiteral("informe o código do usuário (a senha nunca vai nos argumentos)")};
    const int usuario = lerUsuario(o.posicionais.first());
    auto con = abrirBanco(o);
    // Who sets it: the user himself unless --user names another (then only the administrator may). The
    // current password, when there is one, comes from the terminal or VESC_PASSWORD_ATUAL.
    const int operador = lerInteiro(o, QStringLiteral("--user"), usuario, 1, 32767);
    QString atual;
    // A variable that is set wins even when empty. Without it the terminal is asked only if the
    // operator has a password; otherwise atual stays empty, which is what the login of a user
    // without a password needs.
    if (qEnvironmentVariableIsSet("VESC_PASSWORD_ATUAL"))
        atual = qEnvironmentVariable("VESC_PASSWORD_ATUAL");
    else if (nUsuarioTemSenha(*con, operador)
             && !nLerSenhaTerminal(QStringLiteral("Senha atual do usuário %1: ").arg(operador), &atual))
        throw EnError(QStringLiteral("%1: informe a senha atual na variável VESC_PASSWORD_ATUAL").arg(nMsgLoginInvalido()));
    const nResultadoLogin login = nLogin(*con, operador, atual);
    if (!login.ok)
        throw EnError(login.mensagem);
    if (!nUsuarioExiste(*con, usuario))
        throw EnError(QStringLiteral("Usuário %1 não cadastrado").arg(usuario));

    QString nova;
    // The variable is taken as it is, with no repetition, because a script can't mistype it as a
    // person would. Only the typed password is asked for twice and compared.
    if (qEnvironmentVariableIsSet("VESC_PASSWORD")) {
        nova = qEnvironmentVariable("VESC_PASSWORD");
    } else {
        QString repetida;
        if (!nLerSenhaTerminal(QStringLiteral("Nova senha do usuário %1: ").arg(usuario), &nova))
            throw EnError(QStringLiteral("Informe a nova senha no terminal ou na variável VESC_PASSWORD"));
        nLerSenhaTerminal(QStringLiteral("Repita a nova senha: "), &repetida);
        if (repetida != nova)
            throw EnError(QStringLiteral("As senhas digitadas não conferem"));
    }
    nRedefinirSenha(*con, usuario, nova);
    out() << "Senha do usuário " << usuario << " definida" << Qt::endl;
    return vescSaidaOk;
}

// ---------------------------------------------------------------- report

int cmdReport(const QStringList& args)
{
#ifdef VESC_REPORTPDF
    // The libraries first: a report may take its data from a registered process.
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    // Parses its own arguments, as nCliRun does, so nothing is checked here. Builds without
    // VESC_REPORTPDF keep the command but answer with a message and exit code 1.
    const int code = nCliReport(args, out(), err());
    out().flush();
    err().flush();
    return code;
#else
    Q_UNUSED(args);
    err() << "relatório não disponível" << Qt::endl;
    return vescSaidaErro;
#endif
}

// ---------------------------------------------------------------- formula

// One formula of the sheets, with the functions the libraries add: numbers with the decimal comma,
// arguments separated by ";", texts in double quotes. An error value (#VALUE!) is printed and exits 1.
int cmdFormula(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {});
    // The shell must deliver the formula as a single argument. Unquoted, blanks would split it
    // into several positionals and end here.
    if (o.posicionais.size() != 1)
        throw ErroUso{QStringLiteral("informe uma fórmula (entre aspas simples)")};
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    const nResultadoFormula r = nAvaliarFormula(o.posicionais.first());
    // The result text goes to standard output even when it is an error value; the explanation goes
    // to standard error, so the two can be captured separately.
    out() << r.texto() << Qt::endl;
    if (r.erro) {
        err() << r.detalhe.mensagem << Qt::endl;
        return vescSaidaErro;
    }
    return vescSaidaOk;
}

} // namespace

// Entry point of the command line: returns the process exit code and converts the handlers'
// ErroUso and std::exception failures into messages. Help is answered before the setup, so it
// needs neither the data folder nor the schema.
int vescExecutarComando(const QStringList& argumentos)
{
    // --verbose, anywhere: database failures are shown with their details too.
    QStringList args = argumentos;
    // removeAll takes the flag out wherever it stands, before the first argument is read as the
    // command. The handlers' own parsing would refuse it as unknown.
    if (args.removeAll(QStringLiteral("--verbose")) > 0)
        nCliDetalhesErro = true;
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h")) {
        out() << kUso;
        // The usage text appears in both cases, but calling the program with no arguments counts
        // as incorrect use and returns the usage code.
        return args.isEmpty() ? vescSaidaUso : vescSaidaOk;
    }
    // The functions share one signature so that they fit the table. Each receives the arguments
    // without the command name, and a new command needs an entry here as well as a line in kUso.
    static const QMap<QString, std::function<int(const QStringList&)>> comandos{
        {QStringLiteral("init"), cmdInit},     {QStringLiteral("run"), cmdRun},
        {QStringLiteral("import"), cmdImport}, {QStringLiteral("demo"), cmdDemo},
        {QStringLiteral("report"), cmdReport},   {QStringLiteral("classes"), cmdClasses},
        {QStringLiteral("direitos"), cmdDireitos}, {QStringLiteral("senha"), cmdSenha},
        {QStringLiteral("formula"), cmdFormula}, {QStringLiteral("agenda"), cmdAgenda},
    };
    // The command line logs users in as the windows do; the schema, the data dictionary and the suite's
    // consultations are in place before any module is created.
    nCliAuthenticate = nAutenticarLinhaComando;
    // Database failures read as sentences; every one is kept with its details in the data folder's log.
    QDir().mkpath(nPastaDados());
    // The folder is created just above, since a log file can't be created in a folder that doesn't
    // exist.
    nSetArquivoLogErrosBanco(QDir(nPastaDados()).filePath(QStringLiteral("vesc.log")));
    vescRegisterSchema();
    suiteRegisterClasses();
    const QString cmd = args.first();
    const auto it = comandos.find(cmd);
    // The name is matched exactly, including case, so "Init" is unknown.
    if (it == comandos.end()) {
        err() << "vesc: comando desconhecido: " << cmd << Qt::endl << Qt::endl << kUso;
        return vescSaidaUso;
    }
    try {
        // The handler runs inside the try, so its local objects, the connection among them, are
        // already destroyed when a message is printed below.
        return it.value()(args.mid(1));
    } catch (const ErroUso& e) {
        err() << "vesc " << cmd << ": " << e.mensagem << Qt::endl << Qt::endl << kUso;
        return vescSaidaUso;
    } catch (const std::exception& e) {
        err() << nCliTextoErro(e) << Qt::endl;
        return vescSaidaErro;
    }
}
