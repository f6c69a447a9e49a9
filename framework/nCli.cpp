/*
 * Runs a registered process from the command line and turns its outcome into text or JSON output
 * and an exit code. nCliRun parses the options, opens the connection, logs the user in, sets the
 * optional period, creates and configures the module, fills its parameters and then executes it.
 * Connection, dialog service and progress sink are program-wide state, so the run swaps them in
 * and Restaurar puts the former ones back. The period holder drives the selection dialog's own
 * steps with typed text, the help writer lists parameters from a configured module, and
 * nCliProgress redraws a single terminal line from its counters.
 */
#include "nCli.h"
#include "nDicionario.h"
#include "nCliArgs.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nMensagemErroBanco.h"
#include "nMsgProc.h"
#include "nPrograma.h"
#include "nRegistry.h"
#include "TnDMSelecao.h"
#include "TnFraListaMensagem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <unistd.h>

// nCliRun tests this for emptiness before calling it, so clearing it skips the login instead of
// failing.
std::function<void(nDMConexao& con, int user)> nCliAuthenticate = [](nDMConexao& con, int user) {
    con.setCodigoUsuario(user);
};

bool nCliDetalhesErro = false;

QString nCliTextoErro(const std::exception& e)
{
    // The database case is tested first because only that type is handed to nDetalheErroBanco for
    // the extra lines; other framework errors give their message alone.
    if (auto* db = dynamic_cast<const EnDatabaseError*>(&e))
        return nCliDetalhesErro ? db->message() + QLatin1Char('\n') + nDetalheErroBanco(*db) : db->message();
    if (auto* en = dynamic_cast<const EnError*>(&e))
        return en->message();
    // Exceptions from outside the framework carry plain bytes, which are read here as UTF-8.
    return QString::fromUtf8(e.what());
}

QString nCliRunUsage()
{
    return QStringLiteral(
        "uso: vesc run CLASSE [--db URL] [--user CODIGO] [--periodo dd/mm/aaaa..dd/mm/aaaa] [-p ALIAS=VALOR]...\n"
        "                     [--answer TEXTO]... [--json]\n"
        "     vesc run CLASSE --ajuda   (os parâmetros do processo)");
}

namespace {

constexpr int kOk = nCliSaida::Ok;
constexpr int kErro = nCliSaida::Erro;
constexpr int kUso = nCliSaida::Uso;

// The options of one run after parsing. parseArgs fills the members by position, so their order
// here must match its initializer list.
struct Opcoes {
    QString classe;
    QString db;
    int usuario = 1;
    QList<QPair<QString, QString>> params;
    QStringList respostas;
    bool json = false;
    bool ajuda = false;
    QString periodo;
};

// Turns the arguments into Opcoes and throws nCliErroUso for whatever can be refused without a
// database. As a side effect, --verbose switches on the program-wide error details.
Opcoes parseArgs(const QStringList& args)
{
    const nCliOpcoes c = nCliParse(args, QStringLiteral("run"), {QStringLiteral("--answer"), QStringLiteral("--periodo")},
                                   {QStringLiteral("--json"), QStringLiteral("--ajuda"), QStringLiteral("--verbose")},
                                   QStringLiteral("informe a classe do processo"));
    // Options that take a value are collected in lists, since --answer may be repeated; --periodo
    // has to be held to one value separately.
    if (c.valores.value(QStringLiteral("--periodo")).size() > 1)
        throw nCliErroUso{QStringLiteral("a opção --periodo foi informada mais de uma vez")};
    if (c.flags.contains(QStringLiteral("--verbose")))
        nCliDetalhesErro = true;
    Opcoes o{c.nome, c.db, c.usuario, c.params, c.valores.value(QStringLiteral("--answer")),
             c.flags.contains(QStringLiteral("--json")), c.flags.contains(QStringLiteral("--ajuda")),
             c.valor(QStringLiteral("--periodo"))};
    // Each answer is tried now, so that a misspelt one is a usage error before anything runs and
    // not a surprise in the middle of the process. The parsed button is discarded; the dialogs get
    // the texts.
    for (const QString& v : o.respostas) {
        nBotao b;
        if (!nParseBotao(v, &b))
            throw nCliErroUso{QStringLiteral("resposta desconhecida \"%1\" (use Sim, Não, OK, Cancelar...)").arg(v)};
    }
    return o;
}

// Scripted answers that also tell, on the error stream, what was asked and what was answered.
class EchoDialogs : public nScriptedDialogs {
public:
    EchoDialogs(const QStringList& answers, QTextStream& err) : nScriptedDialogs(answers), m_err(err) {}
    nBotao MessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons) override
    {
        // The scripted base chooses the button first, so the echoed line shows the answer really
        // given, including the refusing one used when the list has run out.
        const nBotao b = nScriptedDialogs::MessageDlg(text, tipo, buttons);
        m_err << "? " << text << " -> " << nBotaoCaption(b) << Qt::endl;
        return b;
    }
    void ShowMessage(const QString& text) override
    {
        nScriptedDialogs::ShowMessage(text);
        m_err << text << Qt::endl;
    }

private:
    QTextStream& m_err;
};

// Puts back what the run changed in the application's state.
struct Restaurar {
    // The member initializers take the snapshot, so an object must be created before the run
    // changes any of the three; the destructor then restores them on every way out, exceptions
    // included.
    nDMConexao* con = nAplicacao::instance().conexao();
    nDialogService* dialogs = &nDialogs();
    nIProgress* progresso = &nProgressSink();
    ~Restaurar()
    {
        nAplicacao::instance().setConexao(con);
        nSetDialogs(dialogs);
        // The built-in null sink is put back as a null pointer, not as a sink of its own.
        nSetProgressSink(progresso == &nNullProgressSink() ? nullptr : progresso);
    }
};

// Writes one entry so that a line starting with a kind number begins an entry and a line starting
// with a tab continues it: kind 4 with the text "a\nb" gives "4<TAB>a" and then "<TAB>b". An empty
// text still splits into one empty part, so first() has something to return.
void printEntry(QTextStream& out, int tipo, const QString& texto)
{
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    out << tipo << '\t' << linhas.first() << '\n';
    for (int i = 1; i < linhas.size(); ++i)
        out << '\t' << linhas[i] << '\n';
}

void printText(QTextStream& out, const TnDMPowerParam& dm)
{
    for (const nMensagem& m : dm.FraListaMensagem().Itens())
        printEntry(out, m.tipo, m.texto);
    // The depth shows as spaces after the tab, so the kind stays in the first column: a node at
    // level 2 gets four spaces before its text. Continuation lines of a node are not indented.
    for (const auto& [no, nivel] : dm.FraArvoreMensagem().EmOrdem())
        printEntry(out, no->tipo, QString(nivel * 2, QLatin1Char(' ')) + no->texto);
}

// Converts one table cell to JSON by its stored type; types without a case of their own become
// their text.
QJsonValue jsonValue(const QVariant& v)
{
    // Nulls are sorted out first, because the conversions below would turn a null into 0, false or
    // an empty text.
    if (!v.isValid() || v.isNull())
        return QJsonValue::Null;
    // A decimal goes out as a string, since a JSON reader that parses numbers as binary doubles
    // could alter its digits. It is tested outside the switch because its type is registered at
    // run time and has no constant to use as a case label.
    if (v.metaType() == QMetaType::fromType<nDecimal>())
        return v.value<nDecimal>().toString();
    switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QJsonValue(qint64(v.toLongLong()));
    case QMetaType::Double: return v.toDouble();
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: return v.toDateTime().toString(Qt::ISODateWithMs);
    default: return v.toString();
    }
}

// Builds the children of `pai` depth first, calling itself for each node; -1 asks for the top
// level. A leaf gets no "filhos" key at all, so readers must accept its absence.
QJsonArray jsonTree(const TnFraArvoreMensagem& arvore, int pai)
{
    QJsonArray out;
    for (int id : arvore.Filhos(pai)) {
        const auto& no = arvore.Node(id);
        QJsonObject o{{QStringLiteral("tipo"), no.tipo}, {QStringLiteral("texto"), no.texto}};
        const QJsonArray filhos = jsonTree(arvore, id);
        if (!filhos.isEmpty())
            o.insert(QStringLiteral("filhos"), filhos);
        out.append(o);
    }
    return out;
}

// Composes the whole result object from the module's state after the run. "erro" is present only
// when there is a text for it, while the other top-level keys appear even when their content is
// empty.
QJsonObject jsonRun(const TnDMPowerParam& dm, const QString& classe, const QString& status, const QString& erro)
{
    QJsonObject o;
    o.insert(QStringLiteral("classe"), classe);
    o.insert(QStringLiteral("status"), status);
    if (!erro.isEmpty())
        o.insert(QStringLiteral("erro"), erro);
    QJsonArray msgs;
    for (const nMensagem& m : dm.FraListaMensagem().Itens())
        msgs.append(QJsonObject{{QStringLiteral("tipo"), m.tipo}, {QStringLiteral("texto"), m.texto}});
    o.insert(QStringLiteral("mensagens"), msgs);
    o.insert(QStringLiteral("arvore"), jsonTree(dm.FraArvoreMensagem(), -1));
    QJsonObject params;
    // Read after execution, so a value that the process changed while running shows as changed,
    // not as it was typed.
    const TnpqPowerParam& set = dm.npqPowerParam();
    for (int i = 0; i < set.GetCount(); ++i)
        params.insert(set.GetParams(i).Alias(), set.GetParams(i).GetAsString());
    o.insert(QStringLiteral("parametros"), params);
    QJsonObject res;
    const auto resultados = dm.Resultados();
    for (auto it = resultados.cbegin(); it != resultados.cend(); ++it)
        res.insert(it.key(), it.value());
    o.insert(QStringLiteral("resultados"), res);
    QJsonObject tabelas;
    for (const auto& [nome, tabela] : dm.TabelasResultado()) {
        // A result name registered without a table is left out of "tabelas", not written as null.
        if (!tabela)
            continue;
        QJsonArray cols;
        for (int c = 0; c < tabela->ColumnCount(); ++c)
            cols.append(tabela->ColumnName(c));
        QJsonArray linhas;
        for (int r = 0; r < tabela->RowCount(); ++r) {
            // A row is an array in the order of "colunas", not an object keyed by name, so two
            // columns with the same name both keep their values.
            QJsonArray l;
            for (int c = 0; c < tabela->ColumnCount(); ++c)
                l.append(jsonValue(tabela->Value(r, c)));
            linhas.append(l);
        }
        tabelas.insert(nome, QJsonObject{{QStringLiteral("colunas"), cols}, {QStringLiteral("linhas"), linhas}});
    }
    o.insert(QStringLiteral("tabelas"), tabelas);
    return o;
}

// Looks through the flat list and the tree, since a process may report in either; one error entry
// at any depth is enough to make a completed run exit with 1.
bool temErro(const TnDMPowerParam& dm)
{
    for (const nMensagem& m : dm.FraListaMensagem().Itens())
        if (m.tipo == nTipoMsg::Erro)
            return true;
    for (const auto& [no, nivel] : dm.FraArvoreMensagem().EmOrdem())
        if (no->tipo == nTipoMsg::Erro)
            return true;
    return false;
}

QString errorText(const std::exception& e)
{
    return nCliTextoErro(e);
}

} // namespace

int nCliRun(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Opcoes o;
    try {
        o = parseArgs(args);
    } catch (const nCliErroUso& u) {
        err << "vesc run: " << u.msg << '\n' << nCliRunUsage() << Qt::endl;
        return kUso;
    }
    // Checked before a connection is opened, so a wrong class name costs no database access.
    if (!nIsClassRegistered(o.classe)) {
        err << "vesc run: " << QStringLiteral("classe %1 não registrada (vesc classes lista as classes)").arg(o.classe) << Qt::endl;
        return kUso;
    }
    // From here on the name given by the registry replaces the typed one, for the rights check,
    // the creation and the messages.
    o.classe = nResolverClasse(o.classe);

    // Declared ahead of the connection and the module, so it is destroyed after them: while the
    // module is being torn down, nAplicacao still points to this run's connection.
    Restaurar restaurar;
    std::unique_ptr<nDMConexao> con;
    nDMPtr<TnDataModule> dm;
    TnDMPowerParam* proc = nullptr;
    std::unique_ptr<nCliPeriodo> periodo;
    // Everything up to the run proper: connection, login, rights, creation, parameters.
    try {
        con = nDMConexao::open(o.db.trimmed().isEmpty() ? nUrlBancoPadrao() : o.db);
        // Set before login and module creation, because nAplicacao::con() throws while no
        // connection is set.
        nAplicacao::instance().setConexao(con.get());
        if (nCliAuthenticate)
            nCliAuthenticate(*con, o.usuario);
        // The parameters of a process are no secret: its help needs no right.
        if (!o.ajuda)
            for (const auto& a : nGerarActions(nModulos()))
                if (a->ClassName.compare(o.classe, Qt::CaseInsensitive) == 0)
                    nVerificarDireito(*con, *a);
        // Built before the module is created, so that the period is already in force while the
        // module is created and configured. The holder stays in this function's scope because the
        // selection lives only as long as it does.
        periodo = std::make_unique<nCliPeriodo>(o.periodo);
        dm = CriarDM(o.classe);
        proc = dynamic_cast<TnDMPowerParam*>(dm.get());
        if (!proc) {
            err << "vesc run: " << nFormat(nMsgProc::NaoEProcesso, {o.classe}) << Qt::endl;
            return kUso;
        }
        // Both hooks run before any parameter is touched, so values from the command line are
        // applied on top of whatever the hooks set up.
        proc->AntesConfigurar(nullptr);
        proc->DepoisConfigurar(nullptr);
        // For help, the typed values are applied first, so the default shown for a parameter is
        // the value just given with -p.
        if (o.ajuda) {
            for (const auto& [alias, valor] : o.params)
                proc->SetParam(alias, valor);
            out << nCliAjudaProcesso(*proc);
            out.flush();
            return kOk;
        }
        // All aliases are checked before the first value is set. Otherwise a wrong alias at the
        // end would be noticed only after earlier values had already triggered their change
        // handling.
        for (const auto& [alias, valor] : o.params) {
            if (!proc->npqPowerParam().HasParam(alias)) {
                QStringList aliases;
                for (const TnpqParamItem* p : proc->npqPowerParam().ByPosition())
                    aliases << p->Alias();
                err << "vesc run: " << QStringLiteral("parâmetro %1 não existe em %2 (parâmetros: %3)")
                                           .arg(alias, o.classe, aliases.join(QStringLiteral(", ")))
                    << Qt::endl;
                return kUso;
            }
        }
        // The order typed is kept because setting one parameter may change another, and the later
        // assignment then wins.
        for (const auto& [alias, valor] : o.params)
            proc->SetParam(alias, valor);
    } catch (const nCliErroUso& u) {
        err << "vesc run: " << u.msg << '\n' << nCliRunUsage() << Qt::endl;
        return kUso;
    } catch (const std::exception& e) {
        err << errorText(e) << Qt::endl;
        return kErro;
    }

    // The framework frees the module it created: its destroy hook runs first.
    struct Liberar {
        // Declared after dm, so its destructor calls Destruir before dm lets go of the module. It
        // covers the paths that reach execution.
        TnDataModule* dm;
        ~Liberar() { dm->Destruir(); }
    } liberar{proc};

    // Installed only after setup, so the scripted answers are kept for the questions asked during
    // execution.
    EchoDialogs dialogs(o.respostas, err);
    nSetDialogs(&dialogs);
    nCliProgress progresso(err);
    // Tests the process's real standard error, not the `err` stream passed in. With a redirected
    // error output the sink stays as it was, and no cursor codes end up in a log.
    if (isatty(STDERR_FILENO))
        nSetProgressSink(&progresso);

    QString status;
    QString erro;
    try {
        status = proc->ExecutarProcesso() == nResultadoProcesso::Concluido ? QStringLiteral("concluido")
                                                                            : QStringLiteral("interrompido");
    } catch (const std::exception& e) {
        // A failure does not return here: the messages, parameters and results gathered up to that
        // point are still written below before the exit code is chosen.
        status = QStringLiteral("erro");
        erro = errorText(e);
    }
    if (o.json)
        out << QJsonDocument(jsonRun(*proc, proc->ClassName(), status, erro)).toJson(QJsonDocument::Indented);
    else
        printText(out, *proc);
    out.flush();
    // The order of these tests sets the precedence: an exception's text comes first, then an early
    // stop, and error entries count only for a run that reached its end. An interrupted run with
    // error messages therefore exits with 3, not 1.
    if (!erro.isEmpty()) {
        err << erro << Qt::endl;
        return kErro;
    }
    if (status == QLatin1String("interrompido")) {
        err << QStringLiteral("%1: execução interrompida antes do fim").arg(proc->ClassName()) << Qt::endl;
        return nCliSaida::Interrompido;
    }
    if (temErro(*proc)) {
        err << QStringLiteral("%1: concluído com erros (veja as mensagens)").arg(proc->ClassName()) << Qt::endl;
        return kErro;
    }
    return kOk;
}

// ---------------------------------------------------------------- nCliPeriodo

nCliPeriodo::nCliPeriodo(const QString& texto)
{
    if (texto.trimmed().isEmpty())
        return;
    // Dates are written with slashes, so ".." can only be the separator: "01/03/2024..31/03/2024"
    // gives two parts, while a third date or a missing side is refused below.
    const QStringList partes = texto.split(QStringLiteral(".."));
    const QString formato = QStringLiteral("use --periodo dd/mm/aaaa..dd/mm/aaaa");
    if (partes.size() != 2 || partes[0].trimmed().isEmpty() || partes[1].trimmed().isEmpty())
        throw nCliErroUso{QStringLiteral("período inválido \"%1\": %2").arg(texto, formato)};
    // Each date is tried on a throwaway date parameter, which applies the reading rules of a typed
    // parameter. This lets the message name the bad date before the selection is created.
    for (const QString& p : partes) {
        TnpqParamItem data(QStringLiteral("Data"), nParType::Date);
        try {
            data.SetAsString(p.trimmed());
        } catch (const EnParam&) {
            throw nCliErroUso{QStringLiteral("data inválida \"%1\" no período: %2").arg(p.trimmed(), formato)};
        }
    }
    m_selecao = nCriarDMSelecao();
    // The selection dialog, typed: the two dates, then OK; a refusal of its checks is a usage fault.
    const nSelecaoDialogo antes = nSelecaoDialogoAtual();
    QString recusa;
    // Stands in for the user at the dialog. It expects the first two controls to be the start and
    // the end of the period, and the bound on ControlCount keeps a smaller form from being
    // overrun. It captures locals by reference, so it must not stay installed after the
    // constructor ends.
    nSetSelecaoDialogo([&](TnSelecaoForm& form) {
        for (int i = 0; i < 2 && i < form.ControlCount(); ++i)
            form.SetTexto(i, partes[i].trimmed());
        try {
            form.Fechar(true);
        } catch (const EnError& e) {
            // The refusal is kept as text and the form is closed as cancelled, so ShowSelecionar
            // can finish normally; the text is raised afterwards as a usage error.
            recusa = e.message();
            form.Fechar(false);
        }
    });
    // Reinstalls the previous dialog handler even when ShowSelecionar or one of the checks below
    // throws.
    struct Devolver {
        nSelecaoDialogo d;
        ~Devolver() { nSetSelecaoDialogo(d); }
    } devolver{antes};
    QStringList nomes;
    for (int i = 0; i < m_selecao->nSelecao().GetCount(); ++i)
        nomes << m_selecao->nSelecao().GetParams(i).Alias();
    // The dialog is asked for every selection parameter, not just the two dates.
    const bool ok = m_selecao->ShowSelecionar(nomes);
    // Tested before the plain result, because a recorded refusal explains why the dialog was not
    // accepted.
    if (!recusa.isEmpty())
        throw nCliErroUso{QStringLiteral("período \"%1\": %2").arg(texto, recusa)};
    if (!ok)
        throw nCliErroUso{QStringLiteral("período \"%1\" não aceito").arg(texto)};
}

// Defined here and not in the header, where TnDMSelecao is only forward-declared and the holder
// could not release it.
nCliPeriodo::~nCliPeriodo() = default;

// ---------------------------------------------------------------- nCliAjudaProcesso

namespace {
QString comoDigitar(const TnpqParamItem& p)
{
    // The control type is looked at before the value type, since a check list or a file field is
    // typed differently from what its stored type suggests.
    if (p.CtrlType() == nCtrlType::CheckList)
        return QStringLiteral("valores marcados separados por \";\"");
    if (p.CtrlType() == nCtrlType::File)
        return QStringLiteral("caminho de arquivo");
    switch (p.ParType()) {
    case nParType::String: return QStringLiteral("texto");
    case nParType::Integer: return QStringLiteral("número inteiro");
    case nParType::Decimal: return QStringLiteral("número decimal (1234,56)");
    case nParType::Date: return QStringLiteral("data (dd/mm/aaaa)");
    case nParType::MonthYear: return QStringLiteral("mês (mm/aaaa)");
    case nParType::DateTime: return QStringLiteral("data e hora (dd/mm/aaaa hh:mm:ss)");
    case nParType::Boolean: return QStringLiteral("sim ou não (1/0, S/N)");
    case nParType::List: return QStringLiteral("lista de códigos (1;3;5..9)");
    }
    return {};
}
} // namespace

// Describes the parameters in their position order from the module's present state, so it expects
// a module whose configuration hooks have run.
QString nCliAjudaProcesso(const TnDMPowerParam& processo)
{
    QString t;
    QTextStream s(&t);
    s << processo.ClassName();
    if (!processo.Caption().isEmpty())
        s << " - " << processo.Caption();
    s << "\n\nParâmetros (-p APELIDO=VALOR):\n";
    int n = 0;
    for (const TnpqParamItem* p : processo.npqPowerParam().ByPosition()) {
        // Parameters that are hidden or have no input control are left out and not counted, so a
        // process with only such parameters is listed as having none.
        if (!p->Visible() || p->CtrlType() == nCtrlType::None || p->CtrlType() == nCtrlType::Html)
            continue;
        ++n;
        s << "  " << p->Alias() << "\n";
        // A parameter without a caption of its own is named by its dictionary entry, as its window shows it.
        QString titulo = p->Caption();
        if (titulo.isEmpty() && !p->Dicionario().isEmpty())
            if (const nEntradaDicionario* e = nDicionario::instance().find(p->Dicionario()))
                titulo = e->Caption;
        // The title falls back from the parameter's own caption to the dictionary's and finally to
        // the alias, so it is never blank unless the alias is.
        s << "      " << (titulo.isEmpty() ? p->Alias() : titulo) << "; " << comoDigitar(*p) << "; "
          << (p->Requerid() ? "obrigatório" : "opcional") << "\n";
        if (!p->NameValuePairs().isEmpty()) {
            QStringList valores;
            // The value to type comes first and its label follows in brackets: the pair "Sim"/"1"
            // becomes "1 (Sim)", and a pair with equal halves is shown once.
            for (const auto& [nome, valor] : p->NameValuePairs())
                valores << (nome == valor ? valor : valor + QStringLiteral(" (") + nome + QLatin1Char(')'));
            s << "      valores: " << valores.join(QStringLiteral(", ")) << "\n";
        }
        if (!p->IsNull())
            s << "      padrão: " << p->GetAsString() << "\n";
        if (!p->Hint().isEmpty())
            s << "      " << p->Hint() << "\n";
    }
    if (n == 0)
        s << "  nenhum\n";
    s.flush();
    return t;
}

// ---------------------------------------------------------------- nCliProgress

void nCliProgress::ExibirIniciar()
{
    // Counts nested progress frames; only the outermost one ends the line.
    ++m_nivel;
}

void nCliProgress::ExibirFinalizar()
{
    // An unmatched close is ignored, and the counter cannot fall below zero. The newline is
    // written only if something was drawn, so a run without progress leaves no blank line.
    if (m_nivel > 0 && --m_nivel == 0 && m_escreveu) {
        // Forced, because the last steps may have fallen inside the 100 ms pause and the line left
        // on screen should show the final counts.
        mostrar(true);
        m_out << '\n';
        m_out.flush();
        m_escreveu = false;
    }
}

void nCliProgress::ExibirConfigurarTotal(int maximo, const QString& caption)
{
    m_total = maximo;
    m_posTotal = 0;
    m_caption = caption.trimmed();
    // A new total begins a new stage, so the partial counters of the previous one are cleared and
    // linha() drops their section until a partial is configured again.
    m_parcial = m_posParcial = 0;
    m_captionParcial.clear();
    mostrar(true);
}

void nCliProgress::ExibirConfigurarParcial(int maximo, const QString& caption)
{
    m_parcial = maximo;
    m_posParcial = 0;
    m_captionParcial = caption.trimmed();
    mostrar(false);
}

void nCliProgress::ExibirIncTotal(int passo)
{
    m_posTotal += passo;
    mostrar(false);
}

void nCliProgress::ExibirIncParcial(int passo)
{
    m_posParcial += passo;
    mostrar(false);
}

void nCliProgress::ExibirPosicao(int posicao, int maximo)
{
    // Sets an absolute position, whereas the increment calls add to the current one.
    m_posParcial = posicao;
    m_parcial = maximo;
    mostrar(false);
}

// Composes the line from the present counters, so it may be ahead of the terminal when a redraw
// was skipped. A section whose maximum is zero is omitted: total 12 of 40 with no partial gives
// "caption  12/40".
QString nCliProgress::linha() const
{
    QString l = m_caption;
    if (m_total > 0)
        l += QStringLiteral("  %1/%2").arg(m_posTotal).arg(m_total);
    if (m_parcial > 0) {
        l += QStringLiteral(" | ");
        if (!m_captionParcial.isEmpty())
            l += m_captionParcial + QLatin1Char(' ');
        l += QStringLiteral("%1/%2").arg(m_posParcial).arg(m_parcial);
    }
    return l;
}

void nCliProgress::mostrar(bool forcar)
{
    // The timer is invalid until the first draw, so that one is not held back. A skipped redraw
    // loses nothing, because the counters are already updated and the next draw shows them.
    if (!forcar && m_ultimo.isValid() && m_ultimo.elapsed() < 100)
        return;
    m_ultimo.restart();
    // The carriage return goes back to the first column and the escape sequence erases to the end
    // of the line, so a shorter text leaves no remains of a longer one.
    m_out << "\r\033[K" << linha();
    m_out.flush();
    m_escreveu = true;
}
