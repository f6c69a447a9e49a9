// The office stock in its real windows (offscreen): the unit with its conversions grid, the material's
// unit change, the entry note with "Total Itens" and the payable that opens modal after a new note, the
// requisition with its items.
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnFrmCadastro.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "Wqconsts.h"
#include "nJanelas.h"
#include "nSQL.h"

#include <QApplication>
#include <QGroupBox>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

// Runs the office stock's registration windows on a test database, typing and saving as a user
// would and then reading the tables with plain SQL. The fixture loads the vEscCad registrations,
// inserts a few units, a material and a supplier, and sends dialogs to a recorder so that no
// message blocks the run. Each test opens one window through abrir(), which the fixture then owns,
// and finds its detail grids by object name. After the master moves, pending events are processed
// before a grid's rows are counted.
void register_stock(const QString& package, bool load);

namespace {

class EstoqueJanelas : public UiDbTest {
protected:
    void SetUp() override
    {
        register_stock(QStringLiteral("vEscCad"), true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        nSetDialogs(&dialogos.dlg());
        // Unit 1 is UN and unit 2 is CX, and the only conversion goes from 2 to 1 with the value
        // 12; the opposite direction is left out, which the material test depends on. Rows that
        // use a code come after the row that defines it.
        for (const char* sql : {
                 "insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (1, 'UN', 'Unidade')",
                 "insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (2, 'CX', 'Caixa')",
                 "insert into UNIDMEDCONVERSAO (CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO) values (2, 1, 12)",
                 "insert into MATLESCRIT (CODIGOMATLESCRIT, DESCRMATLESCRIT, CODIGOUNIDMED, ESTOQUEMINIMO, ESTOQUEMAXIMO) "
                 "values (2, 'Toner', 1, 2, 6)",
                 "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL) values (10, 'Papelaria Central', 2, "
                 "'11222333000181')",
             })
            con().exec(QString::fromUtf8(sql));
    }
    void TearDown() override
    {
        // The window and its module go before the connection and the class registrations they use.
        janela.reset();
        UiDbTest::TearDown();
        register_stock(QStringLiteral("vEscCad"), false);
    }
    // The reference is valid until the next call or TearDown(), since the fixture's pointer owns
    // the window and a new one replaces it.
    TnFrmCadastro& abrir(const char* classe)
    {
        auto* w = qobject_cast<TnFrmCadastro*>(nCriarJanela(CriarDM(QString::fromLatin1(classe))));
        EXPECT_TRUE(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::processEvents();
        janela.reset(w);
        return *w;
    }
    // Detail grids are named "grd" followed by the class name of the detail. The search starts at
    // the current window, so abrir() has to be called first.
    QTableView* grade(const char* detalhe) { return janela->findChild<QTableView*>(QStringLiteral("grd") + QString::fromLatin1(detalhe)); }
    // Takes only the first column of each row, written as a number without decimals: a quantity of
    // 2 becomes "2" on either engine.
    QStringList linhas(const QString& sql)
    {
        QStringList out;
        nQuery q(con(), sql);
        q.exec();
        while (q.next())
            out << q.asDecimal(q.columnName(0)).toString(0);
        return out;
    }

    DialogosTeste dialogos;
    std::unique_ptr<TnFrmCadastro> janela;
};

TEST_P(EstoqueJanelas, UnitWindowShowsItsConversions)
{
    TnFrmCadastro& w = abrir("TvEscDMUnidadeMedida");
    QTableView* g = grade("TvEscDMUnidMedConversao");
    ASSERT_TRUE(g);
    // Unit 2 is the origin of the one conversion, so it shows one row. Unit 1 is only its
    // destination and shows none.
    ASSERT_TRUE(w.cds().Locate("CODIGOUNIDMED", 2));
    QApplication::processEvents();
    ASSERT_EQ(g->model()->rowCount(), 1);
    EXPECT_EQ(janela->findChild<QGroupBox*>("grpTvEscDMUnidMedConversao")->title(), "Unidade Medida Conversão");
    ASSERT_TRUE(w.cds().Locate("CODIGOUNIDMED", 1));
    QApplication::processEvents();
    EXPECT_EQ(g->model()->rowCount(), 0);

    // The sigla is typed in upper case; a new unit takes the next code.
    ASSERT_TRUE(w.Inserir());
    // Typed in lower case but looked up below as 'RM'.
    ASSERT_TRUE(w.DigitarCampo("SIGLAUNIDMED", "rm"));
    ASSERT_TRUE(w.DigitarCampo("DESCRUNIDMED", "Resma"));
    ASSERT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
    nQuery q(con(), "select CODIGOUNIDMED, SIGLAUNIDMED from UNIDADEMEDIDA where SIGLAUNIDMED = 'RM'");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asInt("CODIGOUNIDMED"), 3);
}

TEST_P(EstoqueJanelas, MaterialUnitChangeInformsAndRescales)
{
    con().exec("insert into REQESTALMOX (NUMEROREQEST, DATAREQ) values (1, '2025-03-05')");
    // 24 pieces of the material, counted in unit 1, are what the unit change has to rescale.
    con().exec("insert into REQITEMESTALMOX (NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL) values (1, 2, 1, 24)");
    TnFrmCadastro& w = abrir("TvEscDMMatlEscrit");
    ASSERT_TRUE(w.cds().Locate("CODIGOMATLESCRIT", 2));
    ASSERT_TRUE(w.DigitarCampo("CODIGOUNIDMED", "2"));
    ASSERT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
    EXPECT_TRUE(dialogos.log().contains(vEscSAtualizarUnidadeMedida)) << dialogos.log().join("|").toStdString();
    // The material goes from UN to CX, and one CX is 12 UN, so 24 becomes 2.
    EXPECT_EQ(linhas("select QTDEMATL from REQITEMESTALMOX"), QStringList{"2"});

    // Back to units has no conversion: refused, the focus on the unit, nothing rescaled.
    ASSERT_TRUE(w.DigitarCampo("CODIGOUNIDMED", "1"));
    EXPECT_FALSE(w.Gravar());
    // The conversion is looked up from the new unit to the old one. Going to CX found the row from
    // 2 to 1; going back would need one from 1 to 2, and the message names the two in that order.
    EXPECT_EQ(dialogos.log().last(), nFormat(vEscSSemUnidadeMedidaConversao, {"UN", "CX"}));
    QWidget* unid = w.controleCampo("CODIGOUNIDMED");
    // The focus may sit on an editor inside the control, so a descendant counts too.
    EXPECT_TRUE(unid == w.focusWidget() || unid->isAncestorOf(w.focusWidget()));
    w.Cancelar();
    EXPECT_EQ(linhas("select QTDEMATL from REQITEMESTALMOX"), QStringList{"2"});
}

TEST_P(EstoqueJanelas, NewNoteOpensThePayableMaximizedAndModal)
{
    TnFrmCadastro& w = abrir("TvEscDMNotaEntrEscrit");
    nIControl* total = w.FindControl("edtTotalItens");
    ASSERT_TRUE(total);
    ASSERT_TRUE(grade("TvEscDMItemNEEscrit"));

    // While the payable is open, the test looks at it and saves it, as the user would.
    QStringList visto;
    // Queued before the save because Gravar() does not return while the payable is open. It fires
    // once, in the first event loop that runs, which has to be the payable's own.
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* pagar = qobject_cast<TnFrmCadastro*>(top);
            // Passes over the other top-level widgets, the note's own window and windows not on
            // screen.
            if (!pagar || pagar == janela.get() || !pagar->isVisible())
                continue;
            visto << pagar->cadastro()->ClassName() << QString::number(pagar->isMaximized())
                  << QString::number(pagar->windowModality() == Qt::ApplicationModal)
                  << pagar->cds().FieldByName("NUMERONF").asString() << pagar->cds().FieldByName("VALORPAGCAB").displayText();
            // Saving first puts the payable in the table; closing then ends the modal loop and
            // lets the note's save return.
            pagar->Gravar();
            pagar->close();
        }
    });
    ASSERT_TRUE(w.Inserir());
    // Values are typed in the Brazilian form, day before month and a decimal comma, so 245,5
    // appears as 245,50 in the payable.
    for (const auto& [campo, valor] : {std::pair{"CODIGOPESSOA", "10"}, {"NUMERONE", "1520"}, {"SERIENE", "1"},
                                       {"DATAEMISSAONE", "01/03/2025"}, {"DATAENTRADANE", "03/03/2025"}, {"VALORNE", "245,5"}})
        ASSERT_TRUE(w.DigitarCampo(campo, valor)) << campo;
    ASSERT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
    // The list also counts the openings: a second payable would add five more values, and none
    // would leave it empty.
    EXPECT_EQ(visto, (QStringList{"TnDMPagCab", "1", "1", "1520", "245,50"}));
    nQuery q(con(), "select NUMERONF, VALORPAGCAB from PAGCAB");
    q.exec();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.asString("NUMERONF"), "1520");
    // The total adds up the items, and this note has none, whatever value its header carries.
    EXPECT_EQ(total->text(), "0,00");
}

TEST_P(EstoqueJanelas, RequisitionWindowListsItsItems)
{
    con().exec("insert into REQESTALMOX (NUMEROREQEST, DATAREQ) values (1, '2025-03-05')");
    con().exec("insert into REQESTALMOX (NUMEROREQEST, DATAREQ) values (2, '2025-03-06')");
    // Both items belong to requisition 1, so the grid has to go from two rows to none when the
    // master moves to 2.
    con().exec("insert into REQITEMESTALMOX (NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL) values (1, 2, 1, 3)");
    con().exec("insert into REQITEMESTALMOX (NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL) values (1, 2, 2, 1)");
    TnFrmCadastro& w = abrir("TvEscDMReqEstAlmox");
    QTableView* g = grade("TvEscDMReqItemEstAlmox");
    ASSERT_TRUE(g);
    ASSERT_TRUE(w.cds().Locate("NUMEROREQEST", 1));
    QApplication::processEvents();
    EXPECT_EQ(g->model()->rowCount(), 2);
    ASSERT_TRUE(w.cds().Locate("NUMEROREQEST", 2));
    QApplication::processEvents();
    EXPECT_EQ(g->model()->rowCount(), 0);
    // A new requisition takes the next number.
    ASSERT_TRUE(w.Inserir());
    ASSERT_TRUE(w.DigitarCampo("DATAREQ", "07/03/2025"));
    ASSERT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
    // Requisitions 1 and 2 exist, so the next number is 3.
    EXPECT_EQ(w.cds().FieldByName("NUMEROREQEST").asInteger(), 3);
}

} // namespace

VESC_DB_TEST_SUITE(EstoqueJanelas);
