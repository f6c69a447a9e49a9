/*
 * Builds modal message boxes with Qt and turns the pressed button back into a value the caller
 * understands. Questions map each button to its nBotao, free-form choices return a position in the
 * list given, and plain messages return nothing. Boxes take the active window as parent, except
 * the error box, whose caller passes one. Title and icon both follow from the nTipoDlg.
 */
#include "nQtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>

QString nTituloDlg(nTipoDlg tipo)
{
    switch (tipo) {
    case nTipoDlg::Confirmacao: return QStringLiteral("Confirmação");
    case nTipoDlg::Informacao: return QStringLiteral("Informação");
    case nTipoDlg::Aviso: return QStringLiteral("Atenção");
    case nTipoDlg::Erro: return QStringLiteral("Erro");
    }
    return {};
}

namespace {
QMessageBox::Icon icone(nTipoDlg tipo)
{
    switch (tipo) {
    case nTipoDlg::Confirmacao: return QMessageBox::Question;
    case nTipoDlg::Informacao: return QMessageBox::Information;
    case nTipoDlg::Aviso: return QMessageBox::Warning;
    case nTipoDlg::Erro: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// Refusing buttons get the reject role and are candidates for Esc.
bool recusa(nBotao b)
{
    return b == nBotao::Nao || b == nBotao::Cancelar || b == nBotao::NaoParaTodos || b == nBotao::Abortar;
}
} // namespace

nBotao nQtDialogs::MessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons)
{
    // An empty list becomes a single Ok, so bts.last() below has an element to return.
    QList<nBotao> bts = buttons.isEmpty() ? QList<nBotao>{nBotao::Ok} : buttons;
    QMessageBox box(icone(tipo), nTituloDlg(tipo), text, QMessageBox::NoButton, QApplication::activeWindow());
    QMap<QAbstractButton*, nBotao> map;
    QAbstractButton* escape = nullptr;
    QAbstractButton* ultimo = nullptr;
    for (int i = 0; i < bts.size(); ++i) {
        QPushButton* pb = box.addButton(nBotaoCaption(bts.at(i)), recusa(bts.at(i)) ? QMessageBox::RejectRole
                                                                                  : QMessageBox::AcceptRole);
        map.insert(pb, bts.at(i));
        ultimo = pb;
        if (i == 0)
            box.setDefaultButton(pb);
        // Esc cancels: "Cancelar" when offered, else the first refusing button.
        if (bts.at(i) == nBotao::Cancelar || (!escape && recusa(bts.at(i))))
            escape = bts.at(i) == nBotao::Cancelar || !escape ? pb : escape;
    }
    // Without a refusing button Esc falls to the last one listed. {Sim, Nao, Cancelar} escapes to
    // Cancelar, {Sim, Nao} to Nao, and {Ok} to Ok.
    box.setEscapeButton(escape ? escape : ultimo);
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // A box that ends without a known button answers as Esc would, so the caller still gets one of
    // the offered values.
    if (!clicked || !map.contains(clicked))
        return escape ? map.value(escape) : bts.last();
    return map.value(clicked);
}

void nQtDialogs::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::Information, nTituloDlg(nTipoDlg::Informacao), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.addButton(nBotaoCaption(nBotao::Ok), QMessageBox::AcceptRole);
    box.exec();
}

int nQtDialogs::Escolher(const QString& text, nTipoDlg tipo, const QStringList& opcoes)
{
    QMessageBox box(icone(tipo), nTituloDlg(tipo), text, QMessageBox::NoButton, QApplication::activeWindow());
    QList<QAbstractButton*> botoes;
    for (const QString& o : opcoes)
        botoes << box.addButton(o, QMessageBox::AcceptRole);
    // Closing the question (Esc, the window's button) chooses nothing.
    auto* fechar = box.addButton(QMessageBox::Cancel);
    // The Cancel button exists only to receive Esc and the window's close; hidden, it does not
    // show among the options.
    fechar->hide();
    box.setEscapeButton(fechar);
    box.exec();
    // The result is the 0-based position in opcoes. The hidden button is not in botoes, so closing
    // the box gives -1.
    return int(botoes.indexOf(box.clickedButton()));
}

bool nQtDialogs::AbrirEndereco(const QString& url)
{
    return QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

void nMostrarErro(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, nTituloDlg(nTipoDlg::Erro), text, QMessageBox::NoButton, parent);
    box.addButton(nBotaoCaption(nBotao::Ok), QMessageBox::AcceptRole);
    box.exec();
}
