// The detail grid of a registration window, on each engine, through the real offscreen window: the rows
// of the master's record, typing into cells through the detail's hooks, insert, save, delete, and the
// master moving.
#include "PedidoJanelaTest.h"
#include "TnDMClientDataSet.h"
#include "TnFraDetalhe.h"
#include "TnFrmCadastro.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nSQL.h"
#include "nSchema.h"

#include <QAction>
#include <QApplication>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

class MestreDetalheJanela : public PedidoJanelaTest {
protected:
    TnFrmCadastro& abrir() { return static_cast<TnFrmCadastro&>(abrirJanela("TTstDMPedido")); }
    static QStringList celulas(TnFraDetalhe& d) { return nCelulasDetalhe(d); }
    QStringList gravados()
    {
        nQuery q(con(), "select NUMERO, SEQ, DESCR, QTDE from TSTMDITEM order by NUMERO, SEQ");
        q.exec();
        QStringList out;
        while (q.next())
            out << QString("%1/%2 %3 %4").arg(q.asInt("NUMERO")).arg(q.asInt("SEQ")).arg(q.asString("DESCR"),
                                                                                   q.asDecimal("QTDE").toBrazilian(0, false));
        return out;
    }

};

TEST_P(MestreDetalheJanela, GridShowsTheMasterRowsAndFollowsTheMaster)
{
    TnFrmCadastro& w = abrir();
    TnFraDetalhe* d = w.detalhe("TTstDMPedidoItem");
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->title(), QString("Itens do Pedido"));
    // The link column is the master's and is not shown.
    EXPECT_EQ(d->grade()->model()->columnCount(), 3);
    EXPECT_EQ(d->grade()->model()->headerData(0, Qt::Horizontal).toString(), QString("Seq"));
    EXPECT_EQ(celulas(*d), QStringList({"1|papel|2,000", "2|toner|1,000"}));
    ASSERT_TRUE(w.Proximo());
    EXPECT_EQ(celulas(*d), QStringList({"1|caneta|10,000"}));
}

TEST_P(MestreDetalheJanela, TypingInsertingAndDeletingGoThroughTheDetailHooks)
{
    TnFrmCadastro& w = abrir();
    TnFraDetalhe& d = *w.detalhe("TTstDMPedidoItem");
    // Insert from the frame's toolbar: a new row at the end with the master's key and the defaults.
    d.acao("Inserir")->trigger();
    EXPECT_EQ(d.detalhe().cds().State(), nDataSetState::Insert);
    ASSERT_EQ(celulas(d).size(), 3);
    EXPECT_EQ(celulas(d).last(), QString("3||1,000"));
    EXPECT_EQ(d.grade()->model()->headerData(2, Qt::Vertical).toString(), QString("*"));
    // A value the detail refuses: its message, the row kept with what was typed.
    ASSERT_TRUE(d.Digitar(2, "DESCR", "proibido"));
    EXPECT_FALSE(d.Gravar());
    ASSERT_FALSE(dialogos.log().isEmpty());
    EXPECT_EQ(dialogos.log().last(), QString("Descrição proibida"));
    EXPECT_EQ(d.detalhe().cds().State(), nDataSetState::Insert);
    ASSERT_TRUE(d.Digitar(2, "DESCR", "grampo"));
    ASSERT_TRUE(d.Digitar(2, "QTDE", "5"));
    EXPECT_TRUE(d.acao("Gravar")->isEnabled());
    d.acao("Gravar")->trigger();
    EXPECT_EQ(d.detalhe().cds().State(), nDataSetState::Browse);
    EXPECT_EQ(celulas(d).last(), QString("3|grampo|5,000"));

    // Typing into another row saves nothing until the row is left; moving the master saves it.
    ASSERT_TRUE(d.Digitar(0, "QTDE", "7"));
    EXPECT_EQ(d.detalhe().cds().State(), nDataSetState::Edit);
    EXPECT_EQ(celulas(d).first(), QString("1|papel|7,000"));
    EXPECT_FALSE(d.grade()->model()->flags(d.grade()->model()->index(1, 0)) & Qt::ItemIsEditable)
        << "the key of a saved row is not typed";
    ASSERT_TRUE(w.Proximo());
    EXPECT_EQ(gravados(), QStringList({"1/1 papel 7", "1/2 toner 1", "1/3 grampo 5", "2/1 caneta 10"}));

    // Delete asks with the detail's own message.
    dialogos.dlg().addAnswer("Não");
    EXPECT_FALSE(d.Excluir());
    dialogos.dlg().addAnswer("Sim");
    d.acao("Excluir")->trigger();
    EXPECT_EQ(dialogos.log().last(), QString("Excluir este item?"));
    EXPECT_TRUE(celulas(d).isEmpty());
    EXPECT_EQ(gravados().size(), 3);
}

TEST_P(MestreDetalheJanela, NewMasterIsSavedWhenItsFirstItemStarts)
{
    TnFrmCadastro& w = abrir();
    TnFraDetalhe& d = *w.detalhe("TTstDMPedidoItem");
    ASSERT_TRUE(w.Inserir());
    EXPECT_TRUE(celulas(d).isEmpty());
    ASSERT_TRUE(w.DigitarCampo("CLIENTE", "Gama"));
    ASSERT_TRUE(d.Inserir());
    EXPECT_EQ(w.cds().State(), nDataSetState::Browse);
    ASSERT_TRUE(d.Digitar(0, "DESCR", "pasta"));
    // Closing the window saves the item being typed.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(PegarValorCampo(con(), "TSTMDITEM", "DESCR", "NUMERO = 3 and SEQ = 1").toString(), QString("pasta"));
}

VESC_DB_TEST_SUITE(MestreDetalheJanela);

} // namespace
