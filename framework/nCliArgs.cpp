/*
 * Walks a command's arguments once, left to right, and gathers them into one nCliOpcoes. The order
 * of the branches decides how an argument is read: the built-in options come before the command's
 * own ones, and a bare word becomes the name only when nothing else matched. Options that take a
 * value advance the loop's own index, so the value is not read again as an argument. The first
 * usage error is thrown as nCliErroUso, and no partial result is returned.
 */
#include "nCliArgs.h"

namespace {
void parseParam(const QString& text, nCliOpcoes& o)
{
    // Splits at the first '=': "A=b=c" gives alias "A" and value "b=c". The alias is trimmed, the
    // value keeps its blanks.
    const int eq = int(text.indexOf(QLatin1Char('=')));
    if (eq <= 0 || text.left(eq).trimmed().isEmpty())
        throw nCliErroUso{QStringLiteral("parâmetro mal formado \"%1\": use -p ALIAS=VALOR").arg(text)};
    o.params.append({text.left(eq).trimmed(), text.mid(eq + 1)});
}
} // namespace

nCliOpcoes nCliParse(QStringList args, const QString& comando, const QStringList& comValor, const QStringList& flags,
                     const QString& faltaNome)
{
    nCliOpcoes o;
    if (!args.isEmpty() && args.first() == comando)
        args.removeFirst();
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        // The "=" form is tried first; otherwise the next argument is taken whatever it looks
        // like, even with a leading dash.
        auto valor = [&](const QString& opt) -> QString {
            if (a.startsWith(opt + QLatin1Char('=')))
                return a.mid(opt.size() + 1);
            if (i + 1 >= args.size())
                throw nCliErroUso{QStringLiteral("a opção %1 precisa de um valor").arg(opt)};
            return args[++i];
        };
        auto is = [&](const QString& opt) { return a == opt || a.startsWith(opt + QLatin1Char('=')); };
        const auto opt = std::find_if(comValor.cbegin(), comValor.cend(), is);
        if (is(QStringLiteral("--db"))) {
            o.db = valor(QStringLiteral("--db"));
        } else if (is(QStringLiteral("--user"))) {
            const QString v = valor(QStringLiteral("--user"));
            bool ok = false;
            o.usuario = v.trimmed().toInt(&ok);
            if (!ok || o.usuario < 0)
                throw nCliErroUso{QStringLiteral("código de usuário inválido \"%1\"").arg(v)};
        } else if (opt != comValor.cend()) {
            o.valores[*opt] << valor(*opt);
        } else if (a == QLatin1String("-p") || a == QLatin1String("--param")) {
            if (i + 1 >= args.size())
                throw nCliErroUso{QStringLiteral("a opção %1 precisa de ALIAS=VALOR").arg(a)};
            parseParam(args[++i], o);
        } else if (a.startsWith(QLatin1String("--param="))) {
            parseParam(a.mid(8), o);
        } else if (a.startsWith(QLatin1String("-p")) && !a.startsWith(QLatin1String("--"))) {
            parseParam(a.mid(2), o);
        } else if (flags.contains(a)) {
            o.flags << a;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // A lone "-" passes this test and can be the name.
            throw nCliErroUso{QStringLiteral("opção desconhecida \"%1\"").arg(a)};
        } else if (o.nome.isEmpty()) {
            o.nome = a.trimmed();
        } else {
            throw nCliErroUso{QStringLiteral("argumento inesperado \"%1\"").arg(a)};
        }
    }
    if (o.nome.isEmpty())
        throw nCliErroUso{faltaNome};
    return o;
}
