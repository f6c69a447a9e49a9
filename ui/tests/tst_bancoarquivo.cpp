// Only SQLite opens the SQLite database file in the program. A POSIX lock belongs to the process, and
// closing any descriptor of the file drops every lock the process holds on it: a file dialog that reads
// the database (or its -shm) to find an icon or a type leaves the program unlocked, the next process
// to close the database takes it for the last user and deletes the journal the program still writes
// to, and what the program commits from then on is seen by nobody else.
#include "nCampos.h"
#include "nDMConexao.h"
#include "nJanelas.h"

#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Another workstation: this test program run again (see UiTestMain) inserts `n` into T and answers the
// number of rows it sees.
int outroProcesso(const QString& banco, int n)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--outro-processo-sqlite"), banco, QString::number(n)});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    bool ok = false;
    const int linhas = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toInt(&ok);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    return ok ? linhas : -1;
}

int linhas(nDMConexao& con)
{
    nQuery q(con, QStringLiteral("select count(*) N from T"));
    q.exec().next();
    return q.asInt(QStringLiteral("N"));
}

// Waits until the visible file dialog (or file field completer) has listed `arquivo` with its type —
// what a user sees after the folder is on screen — and lets the events run a little longer.
void esperarListagem(QFileSystemModel* modelo, const QString& arquivo)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const QModelIndex i = modelo->index(arquivo);
        if (i.isValid() && !modelo->type(i).isEmpty()) {
            modelo->data(i, Qt::DecorationRole);
            break;
        }
    }
    const QModelIndex i = modelo->index(arquivo);
    EXPECT_TRUE(i.isValid() && !modelo->type(i).isEmpty()) << "the dialog did not list " << qPrintable(arquivo);
    for (int n = 0; n < 25; ++n)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Runs `f` on the first visible widget of type W once it shows.
template <class W>
void quandoAparecer(std::function<void(W*)> f)
{
    auto* t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, f] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<W*>(w); d && d->isVisible()) {
                t->stop();
                t->deleteLater();
                f(d);
                return;
            }
    });
    t->start();
}

} // namespace

// A file dialog on the database's folder (the "..." of a file parameter; the output file of the print
// dialog), then another process opens and closes the database: what the program commits afterwards is
// seen by the other processes, and the journal is still the one on disk.
TEST(BancoSqliteArquivo, DialogoNaPastaDoBancoNaoSoltaAsTravas)
{
    const struct {
        const char* caminho;
        std::function<void(const QString& pasta, const QString& banco)> mostrar;
    } casos[] = {
        {"campo de arquivo",
         [](const QString& pasta, const QString& banco) {
             nArquivoEdit campo;
             campo.setText(pasta + QStringLiteral("/"));
             quandoAparecer<QFileDialog>([banco](QFileDialog* d) {
                 QFileSystemModel* m = d->findChild<QFileSystemModel*>();
                 EXPECT_TRUE(m);
                 if (m)
                     esperarListagem(m, banco);
                 d->reject();
             });
             campo.findChild<QToolButton*>()->click();
         }},
        {"arquivo de saída da impressão",
         [](const QString& pasta, const QString& banco) {
             QPrinter printer;
             printer.setOutputFileName(pasta + QStringLiteral("/saida.pdf"));
             QPrintDialog dlg(&printer);
             quandoAparecer<QPrintDialog>([pasta, banco](QPrintDialog* d) {
                 // Typing into the output file field lists the folder for its completer.
                 for (QLineEdit* e : d->findChildren<QLineEdit*>())
                     if (e->objectName() == QLatin1String("filename")) {
                         e->setFocus();
                         e->setText(pasta + QStringLiteral("/"));
                         if (QCompleter* comp = e->completer()) {
                             comp->setCompletionPrefix(pasta + QStringLiteral("/"));
                             comp->complete();
                         }
                     }
                 for (QFileSystemModel* m : d->findChildren<QFileSystemModel*>())
                     esperarListagem(m, banco);
                 d->reject();
             });
             dlg.exec();
         }},
    };
    nInstalarJanelas();   // as the program starts its windows
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho);
        QTemporaryDir dir;
        const QString banco = dir.filePath(QStringLiteral("r.db"));
        auto con = nDMConexao::open(QStringLiteral("sqlite:") + banco, nCriarEsquema::Sim);
        con->exec(QStringLiteral("create table T (N integer)"));
        con->exec(QStringLiteral("insert into T (N) values (1)"));

        c.mostrar(dir.path(), banco);

        EXPECT_EQ(outroProcesso(banco, 2), 2);
        EXPECT_TRUE(QFileInfo::exists(banco + QStringLiteral("-wal"))) << "the journal in use was deleted";
        con->exec(QStringLiteral("insert into T (N) values (3)"));
        EXPECT_EQ(linhas(*con), 3);
        EXPECT_EQ(outroProcesso(banco, 4), 4) << "a row the program committed is invisible to another process";
    }
}
