/*
 * Runs a whole program session: database, login, main window, module libraries, event loop and the
 * teardown after it. The connection is owned by ExecutarProjeto and lent to nAplicacao as a plain
 * pointer, which is taken back before the function returns. Failing to open the database or to log
 * in ends the run with 1, while trouble with modules or the menu is only reported. The order of
 * the teardown matters, since windows and the selection object may run code that lives in the
 * libraries.
 */
#include "nExecutarProjeto.h"
#include "TnDMSelecao.h"
#include "TnFrmMenuSelvane.h"
#include "TnFrmSplashSelvane.h"
#include "nAplicacao.h"
#include "nConversao.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nLibrary.h"
#include "nLoginDialog.h"
#include "nPrograma.h"
#include "nQtDialogs.h"
#include "nSchema.h"
#include "nUsuarios.h"
#include "vEscSchema.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>
#include <QScreen>
#include <memory>

// The first match wins. A "--db" in last place has no value and is passed over, and "--db=" with
// nothing after it gives an empty text, which the caller treats like a missing option.
QString nUrlBancoLinhaComando(const QStringList& args)
{
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--db") && i + 1 < args.size())
            return args.at(i + 1);
        if (args.at(i).startsWith(QLatin1String("--db=")))
            return args.at(i).mid(5);
    }
    return {};
}

// Needs the application object, which becomes the translator's parent. ExecutarProjeto takes the
// result into a unique_ptr and so deletes it earlier, at the end of the run; Qt then removes it
// from the application.
QTranslator* nCarregarTraducoesQt()
{
    if (!qApp)
        return nullptr;
    auto* t = new QTranslator(qApp);
    if (!t->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        qWarning().noquote() << "Tradução do Qt (qtbase_pt_BR.qm) não encontrada: textos do Qt em inglês";
        return nullptr;
    }
    QCoreApplication::installTranslator(t);
    return t;
}

int ExecutarProjeto(const QString& titulo, const nFabricaSplash& fabricaSplash, const nFabricaMenu& fabricaMenu,
                    const QString& extra)
{
    if (!qApp)
        return 1;
    // Qt's own texts in Portuguese for this run.
    std::unique_ptr<QTranslator> traducao(nCarregarTraducoesQt());
    qApp->setProperty("nTitulo", titulo);
    nInstalarJanelas();

    std::unique_ptr<TnFrmSplashSelvane> splash(fabricaSplash ? fabricaSplash() : nullptr);
    if (splash) {
        splash->setTitulo(titulo);
        // Centres the splash on the area free of panels. With 1920x1040 available at the origin
        // and a splash of 400x300, the centres are (959,519) and (199,149), so it goes to
        // (760,370).
        if (QScreen* s = QGuiApplication::primaryScreen())
            splash->move(s->availableGeometry().center() - splash->rect().center());
        splash->show();
        splash->Mensagem(QStringLiteral("Conectando ao banco de dados..."));
    }

    std::unique_ptr<nDMConexao> con;
    try {
        QString url = nUrlBancoLinhaComando(QCoreApplication::arguments());
        // The command line goes before `extra`, and the default comes last. Since `extra` is split
        // at blanks, a URL given there cannot contain any.
        if (url.isEmpty())
            url = nUrlBancoLinhaComando(extra.split(QLatin1Char(' '), Qt::SkipEmptyParts));
        if (url.isEmpty())
            url = nUrlBancoPadrao();
        con = nDMConexao::open(url);
        if (splash)
            splash->Mensagem(QStringLiteral("Atualizando o banco de dados..."));
        vescRegisterSchema();
        // The schema has to be up to date before the two steps after it, which work on the same
        // database.
        nSchema::instance().createOrUpgrade(*con);
        nGarantirAdministrador(*con);
        nExecutarDepoisConverter(*con);
    } catch (const EnError& e) {
        if (splash)
            splash->hide();
        nMostrarErro(nullptr, QStringLiteral("Não foi possível abrir o banco de dados.\n%1").arg(e.message()));
        return 1;
    }
    // From here on nAplicacao holds a pointer it does not own, so the returns below reset it
    // before con is destroyed.
    nAplicacao::instance().setConexao(con.get());

    if (splash)
        splash->hide();
    if (!nExecutarLogin(*con, titulo)) {
        nAplicacao::instance().setConexao(nullptr);
        return 1;
    }
    if (splash) {
        splash->show();
        splash->Mensagem(QStringLiteral("Carregando módulos..."));
    }

    int rc = 0;
    {
        std::unique_ptr<TnFrmMenuSelvane> menu(fabricaMenu());
        menu->FormCreate();
        nLibraryLoader libs;
        TnFrmMenuSelvane* janela = menu.get();
        // Set before carregar, which asks it for the packages. The captured pointer stays valid
        // during loading because menu is freed only after the event loop.
        libs.setPodeAbrirPacote([janela](const QString& nome) { return janela->PodeAbrirPacote(nome); });
        libs.setCarregarJanelas(true);
        const QStringList avisos = libs.carregar();
        // The selection class installed by the libraries (FnDMSelecaoClass), for the whole run.
        nDMPtr<TnDMSelecao> selecao;
        // An error here is shown and the start goes on with the main window.
        try {
            selecao = nCriarDMSelecao();
            menu->MontarMenu();
        } catch (const EnError& e) {
            nMostrarErro(nullptr, e.message());
        }
        if (splash)
            splash->close();
        splash.reset();
        menu->showMaximized();
        if (!avisos.isEmpty())
            nMostrarErro(menu.get(), QStringLiteral("Módulos não carregados:\n%1").arg(avisos.join(QLatin1Char('\n'))));
        // Runs until the main window closes (it may already have been closed from a start-up message).
        rc = menu->isVisible() ? qApp->exec() : 0;
        // Windows and their modules go before the libraries whose code they run.
        menu.reset();
        // The pointer in nAplicacao is cleared before its object is freed. The selection's class
        // can come from a library, so it too must be gone before descarregar. Leaving this to the
        // end of the block would destroy selecao, then libs, then menu, and so the loader before
        // the window.
        nAplicacao::instance().setSelecao(nullptr);
        selecao.reset();
        libs.descarregar();
    }
    nAplicacao::instance().setConexao(nullptr);
    return rc;
}
