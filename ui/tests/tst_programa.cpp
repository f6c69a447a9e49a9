// The whole start-up as a user goes through it: splash, database, login with the first password of
// the administrator, main window, and the end of the run when the main window closes.
#include "UiTestSupport.h"
#include "nDMConexao.h"
#include "nExecutarProjeto.h"
#include "nLoginDialog.h"
#include "nUsuarios.h"
#include "vEscSMenu_U.h"
#include "vEscSSplash_U.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Programa, StartsLogsInAndEndsWithTheMainWindow)
{
    QTemporaryDir dir;
    const QString url = "sqlite:" + dir.filePath("vesc.db");
    qputenv("VESC_LIB_DIR", dir.filePath("sem-bibliotecas").toUtf8());
    nAplicacao::instance().reset();
    nAplicacao::instance().setConfig("senha/custoMinimo", true);

    QStringList passos;
    QString titulo;
    QString cancelar;
    bool splashVisto = false;
    QTimer driver;
    driver.setInterval(15);
    bool pendente = false;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (pendente)
            return;
        // What the user is being asked first; the main window once nothing is asked any more.
        QWidget* w = QApplication::activeModalWidget();
        if (auto* login = qobject_cast<nLoginDialog*>(w)) {
            passos << "login";
            login->setCodigoUsuario(nCodigoAdministrador);
            login->setSenha(QString());
            pendente = true;
            QTimer::singleShot(0, login, [login, &pendente] {
                pendente = false;
                QMetaObject::invokeMethod(login, "accept");
            });
        } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
            passos << "aviso";
            (box->defaultButton() ? box->defaultButton() : box->buttons().first())->click();
        } else if (auto* d = qobject_cast<QDialog*>(w); d && d->windowTitle() == "Definir senha") {
            passos << "primeira senha";
            for (QLineEdit* e : d->findChildren<QLineEdit*>())
                e->setText("Segredo!2025");
            d->accept();
        } else if (!w) {
            if (auto* m = qobject_cast<TvEscSMenu*>(TnFrmMenuSelvane::instancia()); m && m->isVisible()) {
                passos << "menu";
                cancelar = QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text();
                titulo = m->windowTitle();
                m->close();
            }
        }
    });
    driver.start();
    // The splash tells when it is shown.
    struct Vigia : QObject {
        bool* visto;
        explicit Vigia(bool* v) : visto(v) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                *visto = true;
            return false;
        }
    };
    const int rc = ExecutarProjeto(
        "ZIV - Selvane",
        [&] {
            auto* s = new TvEscSSplash;
            auto* v = new Vigia(&splashVisto);
            v->setParent(s);
            s->installEventFilter(v);
            return s;
        },
        [] { return new TvEscSMenu; }, "--db=" + url);
    driver.stop();
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(splashVisto);
    ASSERT_GE(passos.size(), 3);
    EXPECT_EQ(passos.first(), "login");
    EXPECT_TRUE(passos.contains("primeira senha"));
    EXPECT_EQ(passos.last(), "menu");
    EXPECT_EQ(titulo, "Vuzaziza Zuzadududirura - Selvane");
    EXPECT_EQ(cancelar, "Cancelar");   // Qt's own buttons in Portuguese
    // The run's translation goes with it.
    EXPECT_NE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), "Cancelar");
    EXPECT_EQ(qApp->property("nTitulo").toString(), "ZIV - Selvane");
    EXPECT_EQ(TnFrmMenuSelvane::instancia(), nullptr);
    EXPECT_EQ(nAplicacao::instance().conexao(), nullptr);

    // The administrator now has a password, and only that one gets in.
    auto con = nDMConexao::open(url);
    EXPECT_TRUE(nUsuarioTemSenha(*con, nCodigoAdministrador));
    EXPECT_FALSE(nLogin(*con, nCodigoAdministrador, "outra").ok);
    EXPECT_TRUE(nLogin(*con, nCodigoAdministrador, "Segredo!2025").ok);

    qunsetenv("VESC_LIB_DIR");
    nSetDialogs(nullptr);
    nSetFormFactory({});
    nAplicacao::instance().reset();
}
