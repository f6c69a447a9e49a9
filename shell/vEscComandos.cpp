#include "vEscComandos.h"

#include "SuiteDemo.h"
#include "nAplicacao.h"
#include "nCli.h"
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
#include "SuiteClasses.h"
#include "vEscSchema.h"
#ifdef VESC_REPORTPDF
#include "nCliReport.h"
#endif

#include <QDir>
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

QTextStream& out()
{
    static QTextStream s(stdout);
    return s;
}

QTextStream& err()
{
    static QTextStream s(stderr);
    return s;
}

// A usage fault: exit 2 with the message and the usage text.
struct ErroUso {
    QString mensagem;
};

const char* const kUso =
    "Uso: vesc COMANDO [OPÇÕES]\n"
    "\n"
    "  init [--db URL]                         cria ou atualiza o banco de dados\n"
    "  run CLASSE [--db URL] [--user CÓDIGO] [-p APELIDO=VALOR]... [--answer TEXTO]... [--json]\n"
    "                                          executa um processo pelo nome da classe\n"
    "  import CLASSE ARQUIVO.csv [--db URL] [--user CÓDIGO]\n"
    "                                          importa as linhas de um arquivo CSV num cadastro\n"
    "  demo [--db URL] [--scale N] [--month mm/aaaa] [--substituir]\n"
    "                                          cria o escritório de demonstração e roda o trabalho principal;\n"
    "                                          só apaga um banco que ela mesma criou (--substituir: qualquer um,\n"
    "                                          menos o esquema public)\n"
    "  report NOME [--db URL] [--user CÓDIGO] [-p APELIDO=VALOR]... --pdf ARQUIVO\n"
    "                                          gera um relatório em PDF\n"
    "  formula 'FÓRMULA'                       avalia uma fórmula das planilhas: FMTNUM(1234,5; \"9990.00\")\n"
    "  gui                                     abre as janelas do programa\n"
    "  help                                    este texto\n"
    "\n"
    "Banco de dados: sqlite:CAMINHO ou postgresql://usuario@servidor:porta/banco[?schema=NOME].\n"
    "Sem --db: a variável VESC_DB, a configuração \"db\" ou ~/.local/share/vesc/vesc.db.\n"
    "Senha do usuário: variável VESC_PASSWORD ou pergunta no terminal.\n"
    "Saída: 0 concluído, 1 erro, 2 uso incorreto.\n";

// Options of one command: positional arguments and "--name value" pairs.
struct Opcoes {
    QStringList posicionais;
    QMap<QString, QString> valores;

    QString valor(const QString& nome, const QString& padrao = {}) const { return valores.value(nome, padrao); }
    bool tem(const QString& nome) const { return valores.contains(nome); }
};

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
            if (semValor.contains(nome) && !temValor) {
                o.valores.insert(nome, QString());
                continue;
            }
            if (!comValor.contains(nome))
                throw ErroUso{QStringLiteral("opção desconhecida: %1").arg(nome)};
            if (!temValor) {
                if (i + 1 >= args.size())
                    throw ErroUso{QStringLiteral("a opção %1 precisa de um valor").arg(nome)};
                valor = args[++i];
            }
            if (o.valores.contains(nome))
                throw ErroUso{QStringLiteral("a opção %1 foi informada mais de uma vez").arg(nome)};
            o.valores.insert(nome, valor);
        } else {
            o.posicionais << a;
        }
    }
    return o;
}

int lerInteiro(const Opcoes& o, const QString& nome, int padrao, int minimo, int maximo)
{
    if (!o.tem(nome))
        return padrao;
    bool ok = false;
    const int v = o.valor(nome).trimmed().toInt(&ok);
    if (!ok || v < minimo || v > maximo)
        throw ErroUso{QStringLiteral("valor inválido para %1: %2 (de %3 a %4)").arg(nome, o.valor(nome)).arg(minimo).arg(maximo)};
    return v;
}

std::unique_ptr<nDMConexao> abrirBanco(const Opcoes& o)
{
    const QString url = o.tem(QStringLiteral("--db")) ? o.valor(QStringLiteral("--db")) : nUrlBancoPadrao();
    auto con = nDMConexao::open(url);
    nAplicacao::instance().setConexao(con.get());
    return con;
}

// Creates or upgrades the database and runs the after-conversion step; returns the version found.
int converterBanco(nDMConexao& con)
{
    const int antes = nSchema::databaseVersion(con);
    vescInitDatabase(con);
    nExecutarDepoisConverter(con);
    return antes;
}

void autenticar(nDMConexao& con, const Opcoes& o)
{
    nAutenticarLinhaComando(con, lerInteiro(o, QStringLiteral("--user"), nCodigoAdministrador, 1, 32767));
}

// The libraries beside the program; a missing one is a warning on standard error.
void carregarBibliotecas(nLibraryLoader& libs)
{
    for (const QString& aviso : libs.carregar())
        err() << "aviso: " << aviso << Qt::endl;
}

// ---------------------------------------------------------------- init

int cmdInit(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db")});
    if (!o.posicionais.isEmpty())
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(o.posicionais.first())};
    auto con = abrirBanco(o);
    const int antes = converterBanco(*con);
    out() << "Banco de dados: " << con->url() << Qt::endl;
    out() << "Versão encontrada: " << (antes == 0 ? QStringLiteral("nenhuma (banco novo)") : QString::number(antes)) << Qt::endl;
    out() << "Versão atual: " << nSchema::instance().version() << Qt::endl;
    return vescSaidaOk;
}

// ---------------------------------------------------------------- run

int cmdRun(const QStringList& args)
{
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
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db"), QStringLiteral("--user")});
    if (o.posicionais.size() != 2)
        throw ErroUso{QStringLiteral("informe a classe do cadastro e o arquivo CSV")};
    const QString classe = o.posicionais[0];
    const QString arquivo = o.posicionais[1];
    if (!QFileInfo::exists(arquivo))
        throw EnError(QStringLiteral("Arquivo não encontrado: %1").arg(arquivo));
    auto con = abrirBanco(o);
    autenticar(*con, o);
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    if (!nIsClassRegistered(classe))
        throw EnError(QStringLiteral("Classe %1 não registrada: verifique o nome e se a sua biblioteca foi carregada").arg(classe));
    for (const auto& a : nGerarActions(nModulos()))
        if (a->ClassName == classe)
            nVerificarDireito(*con, *a);
    const nResultadoImportacao r = nImportarCsvCadastro(*con, classe, arquivo);
    for (const nCsvRejeicao& rej : r.rejeicoes) {
        err() << "linha " << rej.linha;
        if (!rej.campo.isEmpty())
            err() << ", campo " << rej.campo;
        err() << ": " << rej.mensagem << Qt::endl;
    }
    out() << r.resumo() << Qt::endl;
    return r.rejeitadas() == 0 ? vescSaidaOk : vescSaidaErro;
}

// ---------------------------------------------------------------- demo

void removerSqlite(const QString& path)
{
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        const QString f = path + suffix;
        if (QFileInfo::exists(f) && !QFile::remove(f))
            throw EnError(QStringLiteral("Não foi possível apagar o banco de demonstração anterior %1").arg(f));
    }
}

// What marks a database as made by the demo: SQLite's application id in the file header, a comment on
// the PostgreSQL schema. `vesc init` sets neither, so an office's real database never carries them.
constexpr int kSqliteIdDemo = 0x76457344;
const QString kComentarioDemo = QStringLiteral("vEsc: escritório de demonstração");

// True when the file is an SQLite database that the demo created.
bool sqliteEhDemo(const QString& path)
{
    const QString nome = QStringLiteral("vesc_demo_check");
    bool demo = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(path);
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
    if (url.isEmpty())
        url = QStringLiteral("sqlite:") + QDir(nPastaDados()).filePath(QStringLiteral("demo.db"));
    if (url.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        QString path = url.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path != QLatin1String(":memory:")) {
            const QFileInfo fi(path);
            if (fi.exists() && fi.size() > 0 && !substituir && !sqliteEhDemo(path))
                throw EnError(QStringLiteral("O arquivo %1 não foi criado pela demonstração e não será apagado. Informe "
                                             "outro arquivo ou, para apagá-lo assim mesmo, --substituir.").arg(path));
            removerSqlite(path);
        }
        auto con = nDMConexao::open(url);
        con->exec(QStringLiteral("PRAGMA application_id = %1").arg(kSqliteIdDemo));
        nAplicacao::instance().setConexao(con.get());
        return con;
    }
    const QString schema = QUrlQuery(QUrl(url)).queryItemValue(QStringLiteral("schema"));
    if (schema.isEmpty())
        throw EnError(QStringLiteral("Para a demonstração em PostgreSQL informe um esquema próprio no endereço "
                                     "(…?schema=demo): ele será apagado e criado de novo"));
    if (schema.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0)
        throw EnError(QStringLiteral("O esquema public nunca é apagado pela demonstração: informe um esquema próprio "
                                     "no endereço (…?schema=demo)"));
    auto con = nDMConexao::open(url);   // validates the schema name
    const QString s = ValorParaSQL(*con, con->schema(), nTipoCampo::Texto);
    nQuery q(*con, QStringLiteral("select obj_description(N.oid, 'pg_namespace') MARCA, "
                                  "(select count(*) from pg_class C where C.relnamespace = N.oid) + "
                                  "(select count(*) from pg_proc P where P.pronamespace = N.oid) OBJETOS "
                                  "from pg_namespace N where N.nspname = ") + s);
    q.exec();
    if (q.next() && q.asLongLong(QStringLiteral("OBJETOS")) > 0 && q.asString(QStringLiteral("MARCA")) != kComentarioDemo
        && !substituir)
        throw EnError(QStringLiteral("O esquema %1 não foi criado pela demonstração e não será apagado. Informe outro "
                                     "esquema ou, para apagá-lo assim mesmo, --substituir.").arg(con->schema()));
    q.finish();
    con->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(con->schema()));
    con->exec(QStringLiteral("CREATE SCHEMA %1").arg(con->schema()));
    con->exec(QStringLiteral("COMMENT ON SCHEMA %1 IS %2").arg(con->schema(), ValorParaSQL(*con, kComentarioDemo, nTipoCampo::Texto)));
    con->exec(QStringLiteral("SET search_path TO %1").arg(con->schema()));
    nAplicacao::instance().setConexao(con.get());
    return con;
}

long long contarLinhas(nDMConexao& con, const QString& tabela)
{
    nQuery q(con, QStringLiteral("select count(*) N from %1").arg(tabela));
    q.exec();
    return q.next() ? q.value(0).toLongLong() : 0;
}

QDate lerMes(const Opcoes& o, QDate padrao)
{
    if (!o.tem(QStringLiteral("--month")))
        return padrao;
    const QDate d = QDate::fromString(QStringLiteral("01/") + o.valor(QStringLiteral("--month")).trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        throw ErroUso{QStringLiteral("mês inválido: %1 (use mm/aaaa)").arg(o.valor(QStringLiteral("--month")))};
    return d;
}

int cmdDemo(const QStringList& args)
{
    const Opcoes o = lerOpcoes(args, {QStringLiteral("--db"), QStringLiteral("--scale"), QStringLiteral("--month")},
                               {QStringLiteral("--substituir")});
    if (!o.posicionais.isEmpty())
        throw ErroUso{QStringLiteral("argumento inesperado: %1").arg(o.posicionais.first())};
    SuiteDemoOptions opcoes;
    opcoes.scale = lerInteiro(o, QStringLiteral("--scale"), opcoes.scale, 1, 100000);
    const QDate mes = lerMes(o, QDate(opcoes.year, opcoes.month, 1));
    opcoes.year = mes.year();
    opcoes.month = mes.month();

    auto con = abrirBancoDemo(o);
    out() << "Banco de demonstração: " << con->url() << Qt::endl;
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
    const auto resultados = nRunDemoJobs(*con, mes);
    out() << Qt::endl << "Trabalho principal (" << mes.toString(QStringLiteral("MM/yyyy")) << ")" << Qt::endl;
    if (resultados.empty())
        out() << "  nenhuma etapa registrada pelos módulos" << Qt::endl;
    for (const nDemoJobResult& r : resultados) {
        out() << "  " << r.name << (r.ok ? QStringLiteral(": ") : QStringLiteral(": ERRO: "))
              << QString(r.text).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) << Qt::endl;
        falhou = falhou || !r.ok;
    }

    out() << Qt::endl << "Linhas por tabela" << Qt::endl;
    long long total = 0;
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

// ---------------------------------------------------------------- report

int cmdReport(const QStringList& args)
{
#ifdef VESC_REPORTPDF
    // The libraries first: a report may take its data from a registered process.
    nLibraryLoader libs;
    carregarBibliotecas(libs);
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
    if (o.posicionais.size() != 1)
        throw ErroUso{QStringLiteral("informe uma fórmula (entre aspas simples)")};
    nLibraryLoader libs;
    carregarBibliotecas(libs);
    const nResultadoFormula r = nAvaliarFormula(o.posicionais.first());
    out() << r.texto() << Qt::endl;
    if (r.erro) {
        err() << r.detalhe.mensagem << Qt::endl;
        return vescSaidaErro;
    }
    return vescSaidaOk;
}

} // namespace

int vescExecutarComando(const QStringList& args)
{
    if (args.isEmpty() || args.first() == QLatin1String("help") || args.first() == QLatin1String("--help")
        || args.first() == QLatin1String("-h")) {
        out() << kUso;
        return args.isEmpty() ? vescSaidaUso : vescSaidaOk;
    }
    static const QMap<QString, std::function<int(const QStringList&)>> comandos{
        {QStringLiteral("init"), cmdInit},     {QStringLiteral("run"), cmdRun},
        {QStringLiteral("import"), cmdImport}, {QStringLiteral("demo"), cmdDemo},
        {QStringLiteral("report"), cmdReport}, {QStringLiteral("formula"), cmdFormula},
    };
    // The command line logs users in as the windows do; the schema, the data dictionary and the suite's
    // consultations are in place before any module is created.
    nCliAuthenticate = nAutenticarLinhaComando;
    vescRegisterSchema();
    suiteRegisterClasses();
    const QString cmd = args.first();
    const auto it = comandos.find(cmd);
    if (it == comandos.end()) {
        err() << "vesc: comando desconhecido: " << cmd << Qt::endl << Qt::endl << kUso;
        return vescSaidaUso;
    }
    try {
        return it.value()(args.mid(1));
    } catch (const ErroUso& e) {
        err() << "vesc " << cmd << ": " << e.mensagem << Qt::endl << Qt::endl << kUso;
        return vescSaidaUso;
    } catch (const EnError& e) {
        err() << e.message() << Qt::endl;
        return vescSaidaErro;
    } catch (const std::exception& e) {
        err() << QString::fromLocal8Bit(e.what()) << Qt::endl;
        return vescSaidaErro;
    }
}
