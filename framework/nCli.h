#pragma once
#include "nDataModule.h"
#include "nProgressoLimitado.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

class nDMConexao;
class TnDMPowerParam;
class TnDMSelecao;

// Headless run of a registered process:
//   run CLASS [--db URL] [--user CODE] [-p ALIAS=VALUE]... [--answer TEXT]... [--json]
// `args` are the program's arguments without the program name; the leading word "run" is optional.
// Options also take the forms --db=URL, --user=CODE, --answer=TEXT, -pALIAS=VALUE and --param ALIAS=VALUE.
//
// The database is --db, else VESC_DB, else the setting "db", else the SQLite file vesc.db in the data
// folder. The user (--user, default 1, the administrator) is logged in through nCliAuthenticate; the
// process's actions under rights control are checked for that user. The process is created by class
// name (its library must have been loaded by the caller), AntesConfigurar/DepoisConfigurar run with a
// null window, the parameters are set in the order given from text as typed in a window (each change
// runs npqPowerParamParamChange), confirmations take the next --answer (none left: the refusing
// answer; each question and answer is echoed on `err`), and the process runs through
// ExecutarProcesso.
//
// Output on `out`: each message-list entry as "KIND<TAB>TEXT", then each message-tree entry the same
// way (children indented by two spaces per level); a text of several lines continues on lines that
// begin with a tab. With --json, `out` holds one JSON object instead:
//   {"classe": ..., "status": "concluido" | "interrompido" | "erro", "erro": "...",
//    "mensagens": [{"tipo": 4, "texto": "..."}], "arvore": [{"tipo":..,"texto":..,"filhos":[...]}],
//    "parametros": {alias: text}, "resultados": {"rModulos": "2;4"},
//    "tabelas": {name: {"colunas": [...], "linhas": [[...], ...]}}}
// (decimals as their exact text "1234.5", dates "yyyy-mm-dd", date-times ISO).
// Progress goes to the standard error only when it is a terminal.
//
// --periodo dd/mm/aaaa..dd/mm/aaaa sets the period selection first, as the selection dialog does
// (nCliPeriodo). --ajuda prints the process's parameters instead of running it (nCliAjudaProcesso).
//
// Exit code (nCliSaida): 0 when the run completed; 1 when it raised (the error's message on `err`; a
// refused parameter value counts here too) or completed with an error entry in its messages (an input
// line or a row it refused); 3 when it stopped early ("interrompido": a refused confirmation or a
// silent stop); 2 for bad usage (unknown option, missing class, unknown class or one that is not a
// process, bad -p syntax, unknown alias, unknown --answer text, bad --user, bad --periodo).
int nCliRun(const QStringList& args, QTextStream& out, QTextStream& err);

// --verbose (any command): a database failure is shown with its details (kind, engine code and text,
// SQL) after the readable message. The program sets it when the option is given anywhere.
extern bool nCliDetalhesErro;
// The text of an error for the command line: the message, and the details of a database failure when
// nCliDetalhesErro is set.
QString nCliTextoErro(const std::exception& e);

// Exit codes of the program's commands.
namespace nCliSaida {
constexpr int Ok = 0;
constexpr int Erro = 1;
constexpr int Uso = 2;
constexpr int Interrompido = 3;
}

// The period of a headless command, "dd/mm/aaaa..dd/mm/aaaa": creates the application's selection
// (the class the libraries installed) and confirms the period through the steps of the selection
// dialog, so that every selection parameter, the report variables and the period in force are what a
// window would have after choosing it. Empty text: nothing is created. Unreadable text or a start
// after the end: nCliErroUso. The selection lives as long as the holder.
class nCliPeriodo {
public:
    explicit nCliPeriodo(const QString& texto);
    ~nCliPeriodo();
    nCliPeriodo(const nCliPeriodo&) = delete;
    nCliPeriodo& operator=(const nCliPeriodo&) = delete;

private:
    nDMPtr<TnDMSelecao> m_selecao;
};

// The parameters of a process as a user types them: alias, caption, type and how to type it, required
// or not, the value lists, the current (default) value.
QString nCliAjudaProcesso(const TnDMPowerParam& processo);

// Logs the user in on the connection; raises EnError to refuse. The users module installs the real
// login; the default only sets the connection's user code.
extern std::function<void(nDMConexao& con, int user)> nCliAuthenticate;

QString nCliRunUsage();

// Progress as one line on a terminal ("caption  12/40 | partial 3/10"), rewritten in place at most
// every 100 ms and ended by a new line when the last frame closes.
class nCliProgress : public nProgressoLimitado {
public:
    explicit nCliProgress(QTextStream& out) : m_out(out) {}
    QString linha() const;   // the line as last composed

protected:
    void ExibirIniciar() override;
    void ExibirFinalizar() override;
    void ExibirConfigurarTotal(int maximo, const QString& caption) override;
    void ExibirConfigurarParcial(int maximo, const QString& caption) override;
    void ExibirIncTotal(int passo) override;
    void ExibirIncParcial(int passo) override;
    void ExibirPosicao(int posicao, int maximo) override;

private:
    void mostrar(bool forcar);
    QTextStream& m_out;
    QElapsedTimer m_ultimo;
    int m_nivel = 0;
    bool m_escreveu = false;
    QString m_caption, m_captionParcial;
    int m_total = 0, m_posTotal = 0, m_parcial = 0, m_posParcial = 0;
};
