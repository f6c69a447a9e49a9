#include "nCliReport.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nCli.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nMsgReport.h"
#include "nPrograma.h"
#include "nReportPdf.h"

#include <QGuiApplication>
#include <QFileInfo>

namespace {

constexpr int kOk = 0;
constexpr int kErro = 1;
constexpr int kUso = 2;

struct UsageError {
    QString msg;
};

struct Opcoes {
    QString nome;
    QString db;
    QString pdf;
    int usuario = 1;
    QList<QPair<QString, QString>> params;
};

void parseParam(const QString& text, Opcoes& o)
{
    const int eq = int(text.indexOf(QLatin1Char('=')));
    if (eq <= 0 || text.left(eq).trimmed().isEmpty())
        throw UsageError{QStringLiteral("parâmetro mal formado \"%1\": use -p ALIAS=VALOR").arg(text)};
    o.params.append({text.left(eq).trimmed(), text.mid(eq + 1)});
}

Opcoes parseArgs(QStringList args)
{
    Opcoes o;
    if (!args.isEmpty() && args.first() == QLatin1String("report"))
        args.removeFirst();
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        auto valor = [&](const QString& opt) -> QString {
            if (a.startsWith(opt + QLatin1Char('=')))
                return a.mid(opt.size() + 1);
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("a opção %1 precisa de um valor").arg(opt)};
            return args[++i];
        };
        auto is = [&](const QString& opt) { return a == opt || a.startsWith(opt + QLatin1Char('=')); };
        if (is(QStringLiteral("--db"))) {
            o.db = valor(QStringLiteral("--db"));
        } else if (is(QStringLiteral("--pdf"))) {
            o.pdf = valor(QStringLiteral("--pdf"));
        } else if (is(QStringLiteral("--user"))) {
            const QString v = valor(QStringLiteral("--user"));
            bool ok = false;
            o.usuario = v.trimmed().toInt(&ok);
            if (!ok || o.usuario < 0)
                throw UsageError{QStringLiteral("código de usuário inválido \"%1\"").arg(v)};
        } else if (a == QLatin1String("-p") || a == QLatin1String("--param")) {
            if (i + 1 >= args.size())
                throw UsageError{QStringLiteral("a opção %1 precisa de ALIAS=VALOR").arg(a)};
            parseParam(args[++i], o);
        } else if (a.startsWith(QLatin1String("--param="))) {
            parseParam(a.mid(8), o);
        } else if (a.startsWith(QLatin1String("-p")) && !a.startsWith(QLatin1String("--"))) {
            parseParam(a.mid(2), o);
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            throw UsageError{QStringLiteral("opção desconhecida \"%1\"").arg(a)};
        } else if (o.nome.isEmpty()) {
            o.nome = a.trimmed();
        } else {
            throw UsageError{QStringLiteral("argumento inesperado \"%1\"").arg(a)};
        }
    }
    if (o.nome.isEmpty())
        throw UsageError{QStringLiteral("informe o nome do relatório")};
    if (o.pdf.trimmed().isEmpty())
        throw UsageError{QStringLiteral("informe o arquivo de saída com --pdf ARQUIVO")};
    return o;
}

QString errorText(const std::exception& e)
{
    if (auto* en = dynamic_cast<const EnError*>(&e))
        return en->message();
    return QString::fromUtf8(e.what());
}

} // namespace

QString nCliReportUsage()
{
    return QStringLiteral("uso: vesc report NOME [--db URL] [--user CODIGO] [-p ALIAS=VALOR]... --pdf ARQUIVO");
}

int nCliReport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Opcoes o;
    try {
        o = parseArgs(args);
        if (nFindReportFile(o.nome).isEmpty())
            throw UsageError{nFormat(nMsgReport::NaoEncontrado, {o.nome, nReportPaths().join(QStringLiteral(", "))})};
    } catch (const UsageError& u) {
        err << "vesc report: " << u.msg << '\n' << nCliReportUsage() << Qt::endl;
        return kUso;
    } catch (const EnError& e) {   // a name that is not an identifier
        err << "vesc report: " << e.message() << '\n' << nCliReportUsage() << Qt::endl;
        return kUso;
    }
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        err << "vesc report: a geração de PDF precisa da aplicação gráfica (QGuiApplication)" << Qt::endl;
        return kErro;
    }

    // Puts back the application's connection and printer when the command ends.
    struct Restaurar {
        nDMConexao* con = nAplicacao::instance().conexao();
        ~Restaurar() { nAplicacao::instance().setConexao(con); }
    } restaurar;

    try {
        auto con = nDMConexao::open(o.db.trimmed().isEmpty() ? nUrlBancoPadrao() : o.db);
        nAplicacao::instance().setConexao(con.get());
        if (nCliAuthenticate)
            nCliAuthenticate(*con, o.usuario);
        nReportOptions opcoes;
        opcoes.conexao = con.get();
        auto frm = ShowReport(o.nome, opcoes);
        TnpqPowerParam& params = frm->GetDMPower().npqPowerParam();
        for (const auto& [alias, valor] : o.params)
            if (!params.HasParam(alias)) {
                QStringList aliases;
                for (const TnpqParamItem* p : params.ByPosition())
                    aliases << p->Alias();
                err << "vesc report: "
                    << QStringLiteral("parâmetro %1 não existe em %2 (parâmetros: %3)")
                           .arg(alias, o.nome, aliases.isEmpty() ? QStringLiteral("nenhum") : aliases.join(QStringLiteral(", ")))
                    << Qt::endl;
                return kUso;
            }
        for (const auto& [alias, valor] : o.params)
            frm->GetDMPower().SetParam(alias, valor);
        nInstallReportPdfPrinter();
        nReportPrintOptions impressao;
        impressao.impressora = QStringLiteral("PDF");
        impressao.porta = QStringLiteral("FILE:");
        impressao.arquivo = o.pdf;
        frm->Imprimir(impressao);
        for (const nMensagem& m : frm->GetDMPower().FraListaMensagem().Itens())
            out << m.tipo << '\t' << QString(m.texto).replace(QLatin1Char('\n'), QStringLiteral("\n\t")) << '\n';
        out << o.nome << ": " << frm->Resultado().PageCount() << " página(s) em " << QFileInfo(o.pdf).absoluteFilePath() << Qt::endl;
    } catch (const std::exception& e) {
        err << errorText(e) << Qt::endl;
        return kErro;
    }
    return kOk;
}

std::unique_ptr<QCoreApplication> nCriarAplicacaoRelatorio(int& argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}
