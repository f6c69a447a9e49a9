#include "DbTest.h"
#include "PedidoFixture.h"
#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"
#include "nSchema.h"

// Editable master-detail: a detail registration declared by class name and link columns reads only the
// rows of the master's current record from the database and takes rows through its own hooks.

namespace {

class MasterDetailTest : public DbTest {
protected:
    void SetUp() override
    {
        declararPedidos();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        inserirPedidos(con());
        pedidoLog().clear();
    }
    std::unique_ptr<TTstDMPedido> abrir()
    {
        auto dm = std::unique_ptr<TTstDMPedido>(static_cast<TTstDMPedido*>(CriarDM("TTstDMPedido").release()));
        dm->setConexao(&con());
        dm->Open();
        return dm;
    }
    static TnDMClientDataSet& itens(TTstDMPedido& p) { return *p.Detalhe("TTstDMPedidoItem"); }
    static QStringList linhas(TnClientDataSet& ds)
    {
        // Every row the dataset holds, read through a cursor of its own without the master's filter.
        TnClientDataSet c;
        c.CloneCursor(ds, false);
        QStringList out;
        for (c.First(); !c.Eof(); c.Next())
            out << c["NUMERO"].asString() + "/" + c["SEQ"].asString() + " " + c["DESCR"].asString();
        return out;
    }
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

TEST_P(MasterDetailTest, DetailHoldsOnlyTheMasterRowsReadFromTheDatabase)
{
    auto dm = abrir();
    TnDMClientDataSet& it = itens(*dm);
    ASSERT_TRUE(it.Active());
    EXPECT_EQ(it.mestre(), dm.get());
    EXPECT_TRUE(it.cds().leDoMestre());
    // Not the whole table filtered in memory: the dataset holds the master's two rows only.
    EXPECT_EQ(linhas(it.cds()), QStringList({"1/1 papel", "1/2 toner"}));
    // The link column is the master's: hidden and never typed.
    EXPECT_FALSE(it.cds()["NUMERO"].Visible);
    EXPECT_TRUE(it.cds()["NUMERO"].ReadOnly);

    // A row written meanwhile by another workstation shows when the master reaches its record.
    openSecond()->exec("insert into TSTMDITEM (NUMERO, SEQ, DESCR, QTDE) values (2, 2, 'lápis', 3)");
    dm->cds().Next();
    EXPECT_EQ(linhas(it.cds()), QStringList({"2/1 caneta", "2/2 lápis"}));
    dm->cds().First();
    EXPECT_EQ(linhas(it.cds()), QStringList({"1/1 papel", "1/2 toner"}));

    // F5 on the master reads its details again, on the same record.
    openSecond()->exec("insert into TSTMDITEM (NUMERO, SEQ, DESCR, QTDE) values (1, 3, 'clipe', 5)");
    dm->Refresh();
    EXPECT_EQ(it.cds().RecordCount(), 3);

    // A master without rows gives an empty detail.
    dm->cds().setFilter("NUMERO = 99");
    EXPECT_EQ(it.cds().RecordCount(), 0);
    EXPECT_TRUE(linhas(it.cds()).isEmpty());
}

TEST_P(MasterDetailTest, InsertEditAndDeleteRunTheDetailHooks)
{
    auto dm = abrir();
    TnDMClientDataSet& it = itens(*dm);
    // Insert: the link column from the master, the column's default, the next sequence within the master.
    it.cds().Append();
    EXPECT_EQ(it.cds()["NUMERO"].asInteger(), 1);
    EXPECT_EQ(it.cds()["SEQ"].asInteger(), 3);
    EXPECT_EQ(it.cds()["QTDE"].asDecimal(), nDecimal(1));
    it.cds()["DESCR"].setText("proibido");
    EXPECT_THROW(it.cds().Post(), EnField);
    EXPECT_EQ(it.cds().State(), nDataSetState::Insert) << "a refused row stays in edit";
    it.cds()["DESCR"].setText("grampo");
    it.cds().Post();
    EXPECT_EQ(pedidoLog(), QStringList({"item ValidarDado proibido", "item ValidarDado grampo", "item AfterPost 3"}));

    // Headless typing: the link column cannot be pointed at another master.
    EXPECT_THROW(it.post({{"NUMERO", "2"}, {"SEQ", "9"}, {"DESCR", "errado"}}), EnField);
    it.post({{"SEQ", "1"}, {"QTDE", "4"}});
    it.cds().Locate("SEQ", 2);
    it.cds().Delete();
    EXPECT_EQ(gravados(), QStringList({"1/1 papel 4", "1/3 grampo 1", "2/1 caneta 10"}));
}

TEST_P(MasterDetailTest, MasterIsSavedBeforeItsFirstDetailRow)
{
    auto dm = abrir();
    TnDMClientDataSet& it = itens(*dm);
    dm->cds().Append();
    EXPECT_EQ(it.cds().RecordCount(), 0) << "a new master has no detail rows";
    dm->cds()["CLIENTE"].setText("Gama");
    pedidoLog().clear();
    it.cds().Append();
    EXPECT_EQ(dm->cds().State(), nDataSetState::Browse);
    EXPECT_EQ(pedidoLog(), QStringList({"pedido ValidarDado"}));
    EXPECT_EQ(it.cds()["NUMERO"].asInteger(), 3);
    EXPECT_EQ(it.cds()["SEQ"].asInteger(), 1);
    it.cds()["DESCR"].setText("pasta");
    it.cds().Post();
    EXPECT_EQ(PegarValorCampo(con(), "TSTMDITEM", "DESCR", "NUMERO = 3 and SEQ = 1").toString(), QString("pasta"));

    // A master refused by its own checks keeps the detail from starting.
    dm->cds().Append();
    EXPECT_THROW(it.cds().Append(), EnField);
    EXPECT_EQ(it.cds().State(), nDataSetState::Browse);
    dm->cds().Cancel();

    // No master record at all.
    dm->cds().setFilter("NUMERO = 99");
    try {
        it.cds().Append();
        FAIL() << "no master record";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), nFormat(vEscSMestreSemRegistro, {"Pedidos"}));
    }
}

TEST_P(MasterDetailTest, LeavingTheMasterRecordSavesTheDetailBeingEdited)
{
    auto dm = abrir();
    TnDMClientDataSet& it = itens(*dm);
    it.cds().Edit();
    it.cds()["DESCR"].setText("papel A4");
    dm->cds().Next();
    EXPECT_EQ(dm->cds()["NUMERO"].asInteger(), 2);
    EXPECT_EQ(PegarValorCampo(con(), "TSTMDITEM", "DESCR", "NUMERO = 1 and SEQ = 1").toString(), QString("papel A4"));

    // A refused detail keeps the master where it is, and the typed value.
    it.cds().Edit();
    it.cds()["DESCR"].setText("proibido");
    EXPECT_THROW(dm->cds().First(), EnField);
    EXPECT_EQ(dm->cds()["NUMERO"].asInteger(), 2);
    EXPECT_EQ(it.cds().State(), nDataSetState::Edit);
    EXPECT_EQ(it.cds()["DESCR"].asString(), QString("proibido"));
    it.cds().Cancel();

    // A detail started and left untouched is dropped.
    it.cds().Append();
    dm->cds().First();
    EXPECT_EQ(it.cds().RecordCount(), 2);
}

TEST_P(MasterDetailTest, DeletingTheMasterDeletesItsRowsThroughTheDetailHooksAllOrNothing)
{
    auto dm = abrir();
    dm->cds().Delete();
    EXPECT_EQ(pedidoLog(), QStringList({"item BeforeDelete 1", "item AfterDelete", "item BeforeDelete 2", "item AfterDelete"}));
    EXPECT_EQ(gravados(), QStringList({"2/1 caneta 10"}));
    EXPECT_EQ(dm->cds()["NUMERO"].asInteger(), 2);
    EXPECT_EQ(linhas(itens(*dm).cds()), QStringList({"2/1 caneta"}));

    // One detail row refusing its delete keeps the master and every detail row.
    con().exec("insert into TSTMDITEM (NUMERO, SEQ, DESCR, QTDE) values (2, 2, 'fixo', 1)");
    dm->Refresh();
    EXPECT_THROW(dm->cds().Delete(), EnError);
    EXPECT_EQ(gravados(), QStringList({"2/1 caneta 10", "2/2 fixo 1"}));
    EXPECT_EQ(PegarValorCampo(con(), "TSTMDPEDIDO", "CLIENTE", "NUMERO = 2").toString(), QString("Beta"));
    EXPECT_EQ(dm->cds()["NUMERO"].asInteger(), 2);
    EXPECT_EQ(linhas(itens(*dm).cds()), QStringList({"2/1 caneta", "2/2 fixo"}));
}

VESC_DB_TEST_SUITE(MasterDetailTest);

} // namespace
