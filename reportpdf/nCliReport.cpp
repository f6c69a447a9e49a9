/*
 * Runs one report from the command line and prints it to a PDF file. Arguments are parsed and the
 * report name is looked up before a database is opened, so bad usage costs no connection. The run
 * then makes its connection the application's current one, checks rights, loads the report,
 * applies the parameters and prints through the installed PDF printer. Failures end as an exit
 * code with text on `err`; messages and the page count go to `out`.
 */
#include "nCliReport.h"
#include "TnFrmReport.h"
#include "nAplicacao.h"
#include "nCli.h"
#include "nCliArgs.h"
#include "nDMConexao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nMsgReport.h"
#include "nPrograma.h"
#include "nReportPdf.h"

#include <QGuiApplication>
#include <QFileInfo>

namespace {

constexpr int kOk = nCliSaida::Ok;
constexpr int kErro = nCliSaida::Erro;
constexpr int kUso = nCliSaida::Uso;

struct Opcoes {
    QString nome;
    QString db;
    QString pdf;
    int usuario = 1;
    QList<QPair<QString, QString>> params;
    QString periodo;
};

// Common options are split by nCliParse; what is added here is that --pdf is mandatory, with a
// blank value counting as missing. The failure is thrown as nCliErroUso, which nCliReport turns
// into the usage text and code 2.
Opcoes parseArgs(const QStringList& args)
{
    const nCliOpcoes c = nCliParse(args, QStringLiteral("report"), {QStringLiteral("--pdf"), QStringLiteral("--periodo")}, {},
                                   QStringLiteral("informe o nome do relatório"));
    Opcoes o{c.nome, c.db, c.valor(QStringLiteral("--pdf")), c.usuario, c.params, c.valor(QStringLiteral("--periodo"))};
    if (o.pdf.trimmed().isEmpty())
        throw nCliErroUso{QStringLiteral("informe o arquivo de saída com --pdf ARQUIVO")};
    return o;
}

QString errorText(const std::exception& e)
{
    return nCliTextoErro(e);
}

} // namespace

QString nCliReportUsage()
{
    return QStringLiteral("uso: vesc report NOME [--db URL] [--user CODIGO] [--periodo dd/mm/aaaa..dd/mm/aaaa] [-p ALIAS=VALOR]... --pdf ARQUIVO");
}

int nCliReport(const QStringList& args, QTextStream& out, QTextStream& err)
{
    Opcoes o;
    try {
        o = parseArgs(args);
        if (nFindReportFile(o.nome).isEmpty())
            throw nCliErroUso{nFormat(nMsgReport::NaoEncontrado, {o.nome, nReportPaths().join(QStringLiteral(", "))})};
    } catch (const nCliErroUso& u) {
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
        // Read when `restaurar` is constructed, before the new connection is set, and put back by
        // the destructor on each return below, error returns included.
        nDMConexao* con = nAplicacao::instance().conexao();
        ~Restaurar() { nAplicacao::instance().setConexao(con); }
    } restaurar;

    try {
        auto con = nDMConexao::open(o.db.trimmed().isEmpty() ? nUrlBancoPadrao() : o.db);
        nAplicacao::instance().setConexao(con.get());
        if (nCliAuthenticate)
            nCliAuthenticate(*con, o.usuario);
        nVerificarDireitoRelatorio(*con, o.nome);
        std::unique_ptr<nCliPeriodo> periodo;
        // A malformed period is caught here because it is bad usage and returns 2; the outer
        // handler would return 1. The object is declared outside this inner try so that it lives
        // until printing is over.
        try {
            periodo = std::make_unique<nCliPeriodo>(o.periodo);
        } catch (const nCliErroUso& u) {
            err << "vesc report: " << u.msg << '\n' << nCliReportUsage() << Qt::endl;
            return kUso;
        }
        nReportOptions opcoes;
        opcoes.conexao = con.get();
        auto frm = ShowReport(o.nome, opcoes);
        TnpqPowerParam& params = frm->GetDMPower().npqPowerParam();
        // Names are all checked before a value is set. An unknown alias therefore returns 2 with
        // the list of known ones, while a value that SetParam refuses throws and ends in the outer
        // handler with 1.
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
        // The printer must be in place before Imprimir, which hands the laid-out pages and
        // `impressao` to it; the PDF path travels in `arquivo`.
        nInstallReportPdfPrinter();
        nReportPrintOptions impressao;
        impressao.impressora = QStringLiteral("PDF");
        impressao.porta = QStringLiteral("FILE:");
        impressao.arquivo = o.pdf;
        frm->Imprimir(impressao);
        // Continuation lines start with a tab, so a line that starts with a kind begins a new
        // message: kind 4 with text "A\nB" prints "4<TAB>A" and then "<TAB>B".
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
    // This has to precede the QGuiApplication constructor, where Qt picks its platform plugin. One
    // non-empty variable of the three is enough to leave the environment as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}
