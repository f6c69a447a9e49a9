#pragma once
#include "nAction.h"
#include "nAplicacao.h"
#include "nDataModule.h"
#include "nDialogs.h"
#include "nRegistry.h"

#include "nJanelas.h"
#include "TnFraDetalhe.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTableView>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <functional>
#include <vector>

// Pictures a window as painted offscreen; the picture is saved as <nome>.png in VESC_SCREENSHOTS_DIR
// when that is set and `salvar` (the README's pictures come from one engine's run).
inline void nFotografarJanela(QWidget& w, const QString& nome, bool salvar)
{
    QApplication::processEvents();
    const QImage img = w.grab().toImage();
    EXPECT_FALSE(img.isNull()) << nome.toStdString();
    const QString pasta = qEnvironmentVariable("VESC_SCREENSHOTS_DIR");
    if (salvar && !pasta.isEmpty()) {
        QDir().mkpath(pasta);
        EXPECT_TRUE(img.save(pasta + "/" + nome + ".png")) << nome.toStdString();
    }
}

// A registered class whose only job is to offer menu entries (the menu and toolbar tests).
class TestAcoesModule : public TnDataModule {
public:
    TestAcoesModule(QString nome, std::vector<TnAction> acoes) : m_nome(std::move(nome)), m_acoes(std::move(acoes)) {}
    QString ClassName() const override { return m_nome; }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Cadastro; }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override
    {
        if (!modulos.contains(nModulos::vEsc))
            return;
        for (const TnAction& a : m_acoes)
            actions.push_back(std::make_shared<TnAction>(a));
    }

private:
    QString m_nome;
    std::vector<TnAction> m_acoes;
};

// Registers classes for one test and removes them afterwards.
class RegistroTemporario {
public:
    ~RegistroTemporario()
    {
        for (const QString& n : m_nomes)
            nUnRegisterClass(n);
    }
    void acoes(const QString& classe, std::vector<TnAction> lista)
    {
        nRegisterClass(classe, [classe, lista] { return new TestAcoesModule(classe, lista); }, QStringLiteral("teste"));
        m_nomes << classe;
    }
    // One entry "act" + class for the class itself.
    void entrada(const QString& classe, const QString& categoria, const QString& caption, int index = 0,
                 bool separador = false, bool criarMenu = true, const QString& atalho = {})
    {
        TnAction a;
        a.Category = categoria;
        a.Caption = caption;
        a.Name = QStringLiteral("act") + classe;
        a.ClassName = classe;
        a.Index = index;
        a.Separador = separador;
        a.CriarMenu = criarMenu;
        a.ShortCut = atalho;
        a.ControlaDireito = false;
        acoes(classe, {a});
    }
    template <typename T>
    void classe(const QString& nome)
    {
        nRegisterClass(nome, [] { return new T(); }, QStringLiteral("teste"));
        m_nomes << nome;
    }

private:
    QStringList m_nomes;
};

// Scripted dialogs installed for one test (confirmations answered from the list, messages recorded).
class DialogosTeste {
public:
    explicit DialogosTeste(QStringList respostas = {}) : m_dlg(std::move(respostas)) { nSetDialogs(&m_dlg); }
    ~DialogosTeste() { nSetDialogs(nullptr); }
    nScriptedDialogs& dlg() { return m_dlg; }
    QStringList log() const { return m_dlg.log; }

private:
    nScriptedDialogs m_dlg;
};

// The window the framework builds for a registered class, shown and active, owned by the test (not freed
// on close); null, with a test failure, when the class's window is not a W.
template <typename W>
std::unique_ptr<W> nAbrirJanelaTeste(const QString& classe)
{
    auto* w = qobject_cast<W*>(nCriarJanela(CriarDM(classe)));
    EXPECT_TRUE(w) << classe.toStdString();
    if (w) {
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    return std::unique_ptr<W>(w);
}

// The cells of a detail grid as shown, one line per row, columns joined by "|".
inline QStringList nCelulasDetalhe(TnFraDetalhe& d)
{
    QStringList out;
    auto* m = d.grade()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < m->columnCount(); ++c)
            l << m->index(r, c).data().toString();
        out << l.join('|');
    }
    return out;
}
