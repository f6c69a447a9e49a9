// Confirmations shown as real dialogs: the system's button captions, the first button as default,
// Esc giving the refusing answer.
#include "nQtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {
// Runs `f` on the message box once it is shown.
void quandoAparecer(std::function<void(QMessageBox*)> f)
{
    // The call under test blocks until the box is answered, so this has to be armed before it; the
    // timer then ticks inside the dialog's own event loop.
    auto* t = new QTimer;
    t->setInterval(10);
    // Both captures are copies because this function has returned by the first tick. What the
    // callback itself captures by reference must live until the dialog call returns.
    QObject::connect(t, &QTimer::timeout, [t, f] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                // Stopped before the callback runs, so one arming answers one box. The timer is in
                // the middle of its own signal here, hence deleteLater() and not delete.
                t->stop();
                t->deleteLater();
                f(box);
                return;
            }
    });
    t->start();
}

QStringList captions(QMessageBox* box)
{
    QStringList out;
    for (QAbstractButton* b : box->buttons())
        out << b->text();
    return out;
}
} // namespace

TEST(QtDialogs, ConfirmationWithSimNao)
{
    nQtDialogs d;
    QStringList vistos;
    QString texto;
    quandoAparecer([&](QMessageBox* box) {
        vistos = captions(box);
        texto = box->text();
        EXPECT_EQ(box->defaultButton()->text(), "Sim");
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Não")
                b->click();
    });
    EXPECT_EQ(d.MessageDlg("Confirma a exclusão?", nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}), nBotao::Nao);
    // The order of the buttons in a message box depends on the platform's style, so the captions
    // are sorted before comparing.
    vistos.sort();
    EXPECT_EQ(vistos, (QStringList{"Não", "Sim"}));
    EXPECT_EQ(texto, "Confirma a exclusão?");

    quandoAparecer([](QMessageBox* box) { box->defaultButton()->click(); });
    EXPECT_EQ(d.MessageDlg("Continuar?", nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}), nBotao::Sim);

    // Esc cancels a three-button question (nothing is discarded unasked).
    quandoAparecer([](QMessageBox* box) {
        // Sent straight to the box, the key arrives at once and needs no keyboard focus, which an
        // offscreen run may not give.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    EXPECT_EQ(d.MessageDlg("Gravar?", nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao, nBotao::Cancelar}),
              nBotao::Cancelar);
    // Esc on a two-button question answers with the refusing one.
    quandoAparecer([](QMessageBox* box) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    EXPECT_EQ(d.MessageDlg("Continuar?", nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}), nBotao::Nao);
    quandoAparecer([](QMessageBox* box) {
        QStringList bts;
        for (QAbstractButton* b : box->buttons())
            bts << b->text();
        bts.sort();
        EXPECT_EQ(bts, (QStringList{"Cancelar", "Não", "Sim"}));
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "Não")
                b->click();
    });
    // The free function takes no dialogs object, so this one is installed for the call and taken
    // out again before it goes out of scope; otherwise a dangling pointer would stay installed.
    nSetDialogs(&d);
    EXPECT_EQ(nMessageDlgSimNaoCancelar("Gravar?"), nBotao::Nao);
    nSetDialogs(nullptr);
}
