/*
 * Turns a failed SQL statement into Portuguese text for the user and a fuller text for diagnosis.
 * The user's sentence joins what the statement was doing, read from its first word and table, to a
 * reason chosen by the error kind and, for some kinds, by fragments of the engine's message. The
 * diagnostic text keeps the engine's code, message and SQL, and is appended to a log file under
 * the readable message. The log path is process-wide state guarded by one mutex, and until a path
 * is set nothing is written.
 */
#include "nMensagemErroBanco.h"

#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Returns a reference to the shared path itself, so callers must hold mutexLog() for as long as
// they read or assign it.
QString& arquivoLog()
{
    static QString caminho;
    return caminho;
}

// Guards the path and also the writing of an entry, so entries from two threads do not interleave.
// It is not recursive: code that holds it must not call nArquivoLogErrosBanco() or
// nSetArquivoLogErrosBanco(), which lock it again.
QMutex& mutexLog()
{
    static QMutex m;
    return m;
}

// What the statement was doing, from its first word and the table it names.
QString operacao(const QString& sql, const QString& tabela)
{
    // Skips leading blanks and takes the first word, so "  INSERT INTO X" gives "insert". A
    // statement that opens with a comment or a parenthesis gives an empty verb and ends in the
    // generic sentence at the bottom.
    static const QRegularExpression verbo(QStringLiteral("^\\s*(\\w+)"));
    const QString v = verbo.match(sql).captured(1).toLower();
    const QString t = tabela.isEmpty() ? QStringLiteral("o banco de dados") : tabela;
    if (v == QLatin1String("insert"))
        return QStringLiteral("gravar um registro em ") + t;
    if (v == QLatin1String("update"))
        return QStringLiteral("alterar registros de ") + t;
    if (v == QLatin1String("delete"))
        return QStringLiteral("excluir registros de ") + t;
    if (v == QLatin1String("select") || v == QLatin1String("with"))
        return QStringLiteral("ler ") + t;
    if (v == QLatin1String("create") || v == QLatin1String("alter") || v == QLatin1String("drop"))
        return QStringLiteral("alterar a estrutura do banco de dados") + (tabela.isEmpty() ? QString() : QStringLiteral(" (") + tabela + ')');
    return QStringLiteral("executar um comando em ") + t;
}

// The field the engine names in a rule's failure ("NOT NULL constraint failed: T.C",
// 'null value in column "c"', 'for column "c"'); empty when none.
QString campo(const QString& texto)
{
    // Tried in order. The first takes the name after the dot, so "constraint failed: T.nome" gives
    // NOME and not the table; the second needs the name in double quotes.
    static const QRegularExpression res[] = {
        QRegularExpression(QStringLiteral("constraint failed: [A-Za-z_0-9]+\\.([A-Za-z_0-9]+)")),
        QRegularExpression(QStringLiteral("column \"([A-Za-z_0-9]+)\"")),
    };
    for (const auto& re : res) {
        const auto m = re.match(texto);
        if (m.hasMatch())
            return m.captured(1).toUpper();
    }
    return {};
}

// Builds the second half of the sentence. Most kinds are settled by the kind alone; only Restricao
// and Outro look into the engine's text, matched in lower case, so a new engine wording falls back
// to a general reason instead of failing.
QString motivo(nErroBanco tipo, const QString& texto)
{
    const QString t = texto.toLower();
    switch (tipo) {
    case nErroBanco::Duplicado: return QStringLiteral("o registro já existe (chave repetida)");
    case nErroBanco::Bloqueado:
        return QStringLiteral("os registros estão em uso por outro usuário ou processo; tente de novo em instantes");
    case nErroBanco::ConexaoPerdida: return QStringLiteral("a conexão com o banco de dados foi perdida");
    case nErroBanco::SemPermissao: return QStringLiteral("o usuário do banco de dados não tem permissão para isso");
    case nErroBanco::DiscoCheio: return QStringLiteral("não há espaço livre para o banco de dados");
    case nErroBanco::SomenteLeitura: return QStringLiteral("o banco de dados está aberto somente para leitura");
    case nErroBanco::Restricao: {
        const QString c = campo(texto);
        // The specific tests come before the general return, and each has a wording for when no
        // field is named. For example, 'null value in column "nome"' yields "o campo NOME é
        // obrigatório".
        if (t.contains(QLatin1String("not null")) || t.contains(QLatin1String("null value")))
            return c.isEmpty() ? QStringLiteral("falta um valor obrigatório") : QStringLiteral("o campo %1 é obrigatório").arg(c);
        // One sentence covers both directions, a missing parent on writing and a remaining child
        // on deleting, because this test does not tell them apart.
        if (t.contains(QLatin1String("foreign key")))
            return QStringLiteral("o registro se refere a outro que não existe, ou outro registro ainda se refere a ele");
        if (t.contains(QLatin1String("out of range")) || t.contains(QLatin1String("overflow")))
            return c.isEmpty() ? QStringLiteral("um valor está fora da faixa permitida")
                               : QStringLiteral("o valor do campo %1 está fora da faixa permitida").arg(c);
        if (t.contains(QLatin1String("too long")))
            return c.isEmpty() ? QStringLiteral("um texto é longo demais para o seu campo")
                               : QStringLiteral("o texto do campo %1 é longo demais").arg(c);
        if (t.contains(QLatin1String("invalid input")) || t.contains(QLatin1String("invalid byte")))
            return QStringLiteral("um valor não tem o formato que o campo aceita");
        return c.isEmpty() ? QStringLiteral("um valor não atende às regras da tabela")
                           : QStringLiteral("o valor do campo %1 não atende às regras da tabela").arg(c);
    }
    case nErroBanco::Outro:
        if (t.contains(QLatin1String("no such table")) || (t.contains(QLatin1String("relation")) && t.contains(QLatin1String("does not exist"))))
            return QStringLiteral("a tabela não existe no banco de dados (atualize-o com \"vesc init\")");
        if (t.contains(QLatin1String("no such column")) || (t.contains(QLatin1String("column")) && t.contains(QLatin1String("does not exist"))))
            return QStringLiteral("um campo não existe no banco de dados (atualize-o com \"vesc init\")");
        // An unrecognised text leaves the switch for the generic reason, which points to the log
        // rather than showing the engine's message.
        break;
    }
    return QStringLiteral("erro interno do banco de dados (os detalhes estão no registro de erros e com --verbose)");
}

QString nomeTipo(nErroBanco tipo)
{
    switch (tipo) {
    case nErroBanco::Duplicado: return QStringLiteral("registro repetido");
    case nErroBanco::Bloqueado: return QStringLiteral("bloqueio");
    case nErroBanco::ConexaoPerdida: return QStringLiteral("conexão perdida");
    case nErroBanco::SemPermissao: return QStringLiteral("sem permissão");
    case nErroBanco::DiscoCheio: return QStringLiteral("disco cheio");
    case nErroBanco::SomenteLeitura: return QStringLiteral("somente leitura");
    case nErroBanco::Restricao: return QStringLiteral("regra da tabela");
    case nErroBanco::Outro: break;
    }
    return QStringLiteral("outro");
}

} // namespace

QString nMensagemErroBanco(nErroBanco tipo, const QString& sql, const QString& textoBanco)
{
    // The temporary exception exists only so that its tabela() can supply the table for this SQL;
    // it is never thrown.
    const QString tabela = EnDatabaseError(QString(), tipo, {}, {}, sql).tabela();
    // Both values go in through one arg() call, which replaces them in a single pass, so a "%1"
    // inside an inserted text is not taken for a placeholder.
    return QStringLiteral("Não foi possível %1: %2.").arg(operacao(sql, tabela), motivo(tipo, textoBanco));
}

// The kind is always present; code, engine text and SQL each add a labelled part only when not
// empty. Parts are separated by line breaks, which the log relies on for its indentation.
QString nDetalheErroBanco(const EnDatabaseError& e)
{
    QString d = QStringLiteral("Tipo: %1").arg(nomeTipo(e.tipo()));
    if (!e.codigoBanco().isEmpty())
        d += QStringLiteral("\nCódigo do banco: ") + e.codigoBanco();
    if (!e.textoBanco().isEmpty())
        d += QStringLiteral("\nMensagem do banco: ") + e.textoBanco();
    if (!e.sql().isEmpty())
        d += QStringLiteral("\nSQL: ") + e.sql().trimmed();
    return d;
}

void nSetArquivoLogErrosBanco(const QString& caminho)
{
    QMutexLocker l(&mutexLog());
    arquivoLog() = caminho;
}

QString nArquivoLogErrosBanco()
{
    QMutexLocker l(&mutexLog());
    return arquivoLog();
}

void nRegistrarErroBanco(const EnDatabaseError& e)
{
    // Held until the entry is written. The path is read through arquivoLog() because the public
    // getter would try to lock the same mutex and deadlock.
    QMutexLocker l(&mutexLog());
    if (arquivoLog().isEmpty())
        return;
    QFile f(arquivoLog());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;   // the log never turns one failure into another
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream s(&f);
    // The date and message start at the left margin and each line of detail is indented by four
    // spaces, so entries can be told apart: "Tipo: outro\nSQL: x" becomes two indented lines. Line
    // breaks inside the SQL are indented too.
    s << QDateTime::currentDateTime().toString(Qt::ISODate) << ' ' << e.message() << '\n'
      << QString(nDetalheErroBanco(e)).replace('\n', QStringLiteral("\n    ")).prepend(QStringLiteral("    ")) << "\n";
}
