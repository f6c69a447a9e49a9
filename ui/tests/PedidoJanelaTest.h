#pragma once
#include "PedidoFixture.h"
#include "TnFrmBase.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "nJanelas.h"
#include "nRegistry.h"

#include <QApplication>

// The order registrations' windows on each engine: the orders and items of inserirPedidos, scripted
// dialogs, and the window opened last (freed after the test).
class PedidoJanelaTest : public UiDbTest {
protected:
    void SetUp() override
    {
        declararPedidos();
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        inserirPedidos(con());
    }
    void TearDown() override
    {
        janela.reset();
        UiDbTest::TearDown();
    }
    TnFrmBase& abrirJanela(const QString& cls)
    {
        TnFrmBase* w = nCriarJanela(CriarDM(cls));
        EXPECT_TRUE(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::processEvents();
        janela.reset(w);
        return *w;
    }
    DialogosTeste dialogos;
    std::unique_ptr<TnFrmBase> janela;
};
