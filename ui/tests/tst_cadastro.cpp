// Registration window built from the department registration's definitions, on each engine:
// editing, the running total panel, a refused record focusing its field, keys read-only after
// posting, delete with confirmation, the grid; plus a screenshot of the main window with it open.
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TnFrmCadastro.h"
#include "TnFrmConsulta.h"
#include "UiTestSupport.h"
#include "Wqconsts.h"
#include "nConsultaUi.h"
#include "nDataSetModel.h"
#include "nJanelas.h"
#include "nPreferenciasGrade.h"
#include "nRelatorioUi.h"
#include "nReportPdf.h"
#include "nSQL.h"
#include "TnFrmReport.h"
#include "vEscDMDepartamentoEscrit_U.h"
#include "vEscSMenu_U.h"

#include <QApplication>
#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QHeaderView>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>
#include <QTableView>
#include <gtest/gtest.h>

// Declared by hand because no header is included for it; SetUp() calls it before a window is
// built.
void register_departments(const QString& package, bool load);

namespace {

// Fixture for the tests that run once per database engine. abrir() fills `janela`, and exibido()
// and novo() go through that pointer, so a test must call abrir() before either of them.
// gravados() needs no window, since it asks the database directly.
class CadastroJanela : public UiDbTest {
protected:
    // The classes are registered first because abrir() later asks CriarDM for the department
    // module by its name.
    void SetUp() override
    {
        register_departments("vEscSet", true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
    }
    void TearDown() override
    {
        // The window is destroyed while the base fixture is still set up. Left to the member's own
        // destructor, it would live until after UiDbTest::TearDown(), with a data module still
        // attached to it.
        janela.reset();
        UiDbTest::TearDown();
    }

    // Builds the window the way the framework does, from the class name alone, and hands its
    // ownership to `janela`. The returned reference is valid until TearDown().
    TnFrmCadastro& abrir()
    {
        auto* w = qobject_cast<TnFrmCadastro*>(nCriarJanela(CriarDM("TvEscDMDepartamentoEscrit")));
        EXPECT_TRUE(w);
        // `janela` owns the window. If closing also deleted it, the test that calls close() would
        // leave the unique_ptr with a dangling pointer and the window would be freed twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // Qt gives the keyboard focus only to widgets of the active window, so the focus checks
        // depend on this call and on the events processed after it.
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
        janela.reset(w);
        return *w;
    }
    // Text of the running total as the user reads it, with a decimal comma: "100,00" for 40 plus
    // 60.
    QString exibido() { return janela->FindControl("edtPercentualCadastrado")->text(); }
    // Goes through the same steps as a user: insert, type, post. The code is left to the one the
    // program proposes and the module to its default. When Gravar() refuses, the result is false
    // and the record stays open, so a test can correct it and post again.
    bool novo(const QString& descr, const QString& perc)
    {
        janela->Inserir();
        janela->DigitarCampo("DESCRDPTOESCRIT", descr);
        janela->DigitarCampo("PERCENTUALRATEIO", perc);
        return janela->Gravar();
    }
    // One line per row, as "code percentage module", for example "1 40.00 -1". The decimal point
    // comes from toString(2), unlike the comma on the screen.
    QStringList gravados()
    {
        QStringList out;
        // A query of its own instead of the window's data set: it shows what really reached the
        // table, not what the form holds in memory. Ordering by the first column, the code, makes
        // the list comparable as a whole.
        nQuery q(con(), "select CODIGODPTOESCRIT, PERCENTUALRATEIO, CODIGOMODULO from DEPARTAMENTOESCRIT order by 1");
        q.exec();
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.asInt("CODIGODPTOESCRIT")).arg(q.asDecimal("PERCENTUALRATEIO").toString(2)).arg(q.asInt("CODIGOMODULO"));
        return out;
    }

    // Installed when the fixture is constructed, before SetUp(), so that questions and messages
    // are answered from the script and do not wait for a user.
    DialogosTeste dialogos;
    std::unique_ptr<TnFrmCadastro> janela;
};

} // namespace

TEST_P(CadastroJanela, FormBuiltFromTheFieldDefinitions)
{
    TnFrmCadastro& w = abrir();
    for (const char* campo : {"CODIGODPTOESCRIT", "DESCRDPTOESCRIT", "PERCENTUALRATEIO", "CODIGOMODULO"})
        EXPECT_TRUE(w.controleCampo(campo)) << campo;
    EXPECT_EQ(w.controleCampo("DESCRDPTOESCRIT")->toolTip(), "Informe a descrição do departamento");
    auto* modulo = qobject_cast<QComboBox*>(w.controleCampo("CODIGOMODULO"));
    ASSERT_TRUE(modulo);
    // Fourteen modules plus the "Não Utiliza" entry at position 0, which is stored as -1 (see the
    // rows gravados() returns in the next test).
    ASSERT_EQ(modulo->count(), 15);
    EXPECT_EQ(modulo->itemText(0), "Não Utiliza");
    EXPECT_EQ(modulo->itemText(14), "Protocolo");
    EXPECT_EQ(modulo->maxVisibleItems(), 15);   // drops down every module at once
    // The bottom panel with its display: disabled, so the display cannot take the focus.
    nIControl* total = w.FindControl("edtPercentualCadastrado");
    ASSERT_TRUE(total);
    EXPECT_FALSE(total->canFocus());
    // With no rows in the table the sum still shows as a formatted zero, not as an empty text.
    EXPECT_EQ(exibido(), "0,00");
    ASSERT_TRUE(w.panel("pnlPercentualCadastrado"));
    EXPECT_EQ(w.panel("pnlPercentualCadastrado")->height(), 28);
    EXPECT_FALSE(w.panel("pnlPercentualCadastrado")->isEnabled());
    EXPECT_EQ(w.textoContador(), "Nenhum registro");
}

TEST_P(CadastroJanela, EditingKeepsTheRunningTotal)
{
    TnFrmCadastro& w = abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "60"));
    EXPECT_EQ(exibido(), "100,00");
    // Codes 1 and 2 were proposed by the program, and -1 is the module of a record where none was
    // chosen.
    EXPECT_EQ(gravados(), (QStringList{"1 40.00 -1", "2 60.00 -1"}));
    EXPECT_EQ(w.textoContador(), "Registro 2 de 2");
    // A new department shows "Não Utiliza" as its module.
    EXPECT_EQ(qobject_cast<QComboBox*>(w.controleCampo("CODIGOMODULO"))->currentText(), "Não Utiliza");
    EXPECT_TRUE(w.textoUltimaAlteracao().startsWith("Última alteração: "));

    // Editing the 60 down to 50, and choosing a module in the combo.
    ASSERT_TRUE(w.DigitarCampo("PERCENTUALRATEIO", "50"));
    // Typing is enough to take the posted record from browsing to editing; no explicit edit call
    // is made.
    EXPECT_EQ(w.cds().State(), nDataSetState::Edit);
    // The combo is given the caption, while the table receives the number behind it: "Fiscal" is
    // read back as 5 below.
    ASSERT_TRUE(w.DigitarCampo("CODIGOMODULO", "Fiscal"));
    ASSERT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
    // The total replaces the old value of the edited row instead of adding to it: 40 + 50 = 90,
    // not 150.
    EXPECT_EQ(exibido(), "90,00");
    EXPECT_EQ(gravados(), (QStringList{"1 40.00 -1", "2 50.00 5"}));

    // The grid page lists every row as the fields display them.
    QAbstractItemModel* m = w.grade()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(1, 1).data().toString(), "Pessoal");
    EXPECT_EQ(m->index(1, 2).data().toString(), "50,00");
    // Moving in the grid moves the record.
    w.grade()->setCurrentIndex(m->index(0, 1));
    EXPECT_EQ(w.cds().FieldByName("DESCRDPTOESCRIT").asString(), "Contábil");
    EXPECT_EQ(w.textoContador(), "Registro 1 de 2");
}

TEST_P(CadastroJanela, RefusedRecordStaysInEditWithTheFocusOnItsField)
{
    TnFrmCadastro& w = abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "60"));
    // The two rows already add up to 100, so even 0,01 more, 100,01 in total, is refused. A
    // further record with 0 is accepted below.
    EXPECT_FALSE(novo("Fiscal", "0,01"));
    ASSERT_FALSE(dialogos.log().isEmpty());
    EXPECT_EQ(dialogos.log().last(), vEscSPercentualRateioInvalido);
    // A refused post must not lose what was typed: the record is still being inserted, and the
    // next Gravar() posts this same one.
    EXPECT_EQ(w.cds().State(), nDataSetState::Insert);
    QWidget* perc = w.controleCampo("PERCENTUALRATEIO");
    // A field's control can be a container with the real editor inside it, so the focus may be on
    // the control itself or on one of its descendants.
    EXPECT_TRUE(perc == w.focusWidget() || perc->isAncestorOf(w.focusWidget()));
    // The refused 0,01 is not left behind in the display.
    EXPECT_EQ(exibido(), "100,00");

    // Fixing the value lets it through; a required field left empty is refused on its own field.
    ASSERT_TRUE(w.DigitarCampo("PERCENTUALRATEIO", "0"));
    ASSERT_TRUE(w.Gravar());
    EXPECT_EQ(gravados().size(), 3);
    w.Inserir();
    // The description is left out on purpose. The percentage is valid, so the missing description
    // is what stops the post.
    w.DigitarCampo("PERCENTUALRATEIO", "0");
    EXPECT_FALSE(w.Gravar());
    QWidget* descr = w.controleCampo("DESCRDPTOESCRIT");
    EXPECT_TRUE(descr == w.focusWidget() || descr->isAncestorOf(w.focusWidget()));
    // Abandons the unposted record, so the table still has the three rows counted before.
    EXPECT_TRUE(w.Cancelar());
    EXPECT_EQ(gravados().size(), 3);

    // Bad text typed into a number is refused on the spot.
    EXPECT_FALSE(w.DigitarCampo("PERCENTUALRATEIO", "1,2,3"));
    w.Cancelar();
}

TEST_P(CadastroJanela, KeyIsReadOnlyAfterPosting)
{
    TnFrmCadastro& w = abrir();
    w.Inserir();
    nIControl* codigo = w.EdFindFieldControl("CODIGODPTOESCRIT");
    ASSERT_TRUE(codigo);
    // The editor may be a child of the field's control or the control itself, so both are tried.
    auto* chave = w.controleCampo("CODIGODPTOESCRIT")->findChild<QLineEdit*>();
    if (!chave)
        chave = qobject_cast<QLineEdit*>(w.controleCampo("CODIGODPTOESCRIT"));
    ASSERT_TRUE(chave);
    // During insertion the proposed code can still be changed; it locks only once the record is
    // posted.
    EXPECT_FALSE(chave->isReadOnly());
    EXPECT_EQ(codigo->text(), "1");   // next free code proposed
    w.DigitarCampo("DESCRDPTOESCRIT", "Contábil");
    w.DigitarCampo("PERCENTUALRATEIO", "10");
    ASSERT_TRUE(w.Gravar());
    // The lock is checked in both places: on the data set's field and on the editor the user types
    // into.
    EXPECT_TRUE(w.cds().FieldByName("CODIGODPTOESCRIT").ReadOnly);
    EXPECT_TRUE(chave->isReadOnly());
    auto* edit = w.controleCampo("CODIGODPTOESCRIT")->findChild<QLineEdit*>();
    if (!edit)
        edit = qobject_cast<QLineEdit*>(w.controleCampo("CODIGODPTOESCRIT"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isReadOnly());
    // Typing into it is refused.
    EXPECT_FALSE(w.DigitarCampo("CODIGODPTOESCRIT", "7"));
    EXPECT_EQ(w.cds().FieldByName("CODIGODPTOESCRIT").asInteger(), 1);
}

// Each answer is queued before Excluir(), which takes it from the script when it asks. "Não" must
// leave both rows in the table and make the call return false.
TEST_P(CadastroJanela, DeleteAsksFirst)
{
    TnFrmCadastro& w = abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "60"));
    dialogos.dlg().addAnswer("Não");
    EXPECT_FALSE(w.Excluir());
    EXPECT_EQ(gravados().size(), 2);
    dialogos.dlg().addAnswer("Sim");
    ASSERT_TRUE(w.Excluir());
    EXPECT_EQ(gravados(), QStringList{"1 40.00 -1"});
    // Pessoal, the record just posted and so the current one, is the one deleted. The total drops
    // from 100 to 40 and the remaining row becomes current.
    EXPECT_EQ(exibido(), "40,00");
    EXPECT_EQ(w.textoContador(), "Registro 1 de 1");
    EXPECT_EQ(w.cds().FieldByName("DESCRDPTOESCRIT").asString(), "Contábil");
}

// "Cancelar" keeps the window open with its record still pending, so the second close() asks
// again. "Sim" then posts the record before the window closes, which the row read afterwards
// proves.
TEST_P(CadastroJanela, ClosingWithPendingChangesAsks)
{
    TnFrmCadastro& w = abrir();
    w.Inserir();
    w.DigitarCampo("DESCRDPTOESCRIT", "Contábil");
    w.DigitarCampo("PERCENTUALRATEIO", "10");
    dialogos.dlg().addAnswer("Cancelar");
    EXPECT_FALSE(w.close());
    dialogos.dlg().addAnswer("Sim");
    EXPECT_TRUE(w.close());
    EXPECT_EQ(gravados(), QStringList{"1 10.00 -1"});
}

TEST_P(CadastroJanela, TitlesOrderTheRowsAndWidthsComeBackPerUser)
{
    // Opened only so that novo() has a form to type into; the test itself is about the
    // consultation window.
    abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "10"));
    ASSERT_TRUE(novo("Tributário", "30"));
    const auto abrirConsulta = [] {
        return nAbrirJanelaTeste<TnFrmConsulta>("TvEscDCDepartamentoEscrit");
    };
    auto c = abrirConsulta();
    ASSERT_TRUE(c);
    // Looks a column up by its title, and gives -1 when there is none. It captures `c` by
    // reference, so it goes on working with each window opened later in the test.
    const auto coluna = [&](const QString& titulo) {
        QAbstractItemModel* m = c->grade()->model();
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->headerData(i, Qt::Horizontal).toString() == titulo)
                return i;
        return -1;
    };
    const auto descricoes = [&] {
        QAbstractItemModel* m = c->grade()->model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, coluna("Descrição")).data().toString();
        return out;
    };
    const int perc = coluna("Percentual Rateio");
    ASSERT_GE(perc, 0);
    // This header belongs to the first window and is gone after c.reset(); the later checks fetch
    // the header again from the new window.
    QHeaderView* h = c->grade()->horizontalHeader();
    const auto clicar = [&](int col) {
        // A real click on the title, five pixels in from the section's left edge.
        // sectionViewportPosition takes horizontal scrolling into account.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    };
    // The first click orders upwards (10, 30, 40) and the second one downwards (40, 30, 10).
    clicar(perc);
    EXPECT_EQ(descricoes(), (QStringList{"Pessoal", "Tributário", "Contábil"}));
    // The order by title is none of the declared ones, so the chooser shows no entry as selected.
    EXPECT_EQ(c->indices()->currentIndex(), -1);
    clicar(coluna("Percentual Rateio"));
    EXPECT_EQ(descricoes(), (QStringList{"Contábil", "Tributário", "Pessoal"}));
    // The search follows the order shown.
    EXPECT_TRUE(c->Localizar("30"));
    EXPECT_EQ(c->Escolhidos({"DESCRDPTOESCRIT"}), (QList<QVariantList>{{"Tributário"}}));
    // Entry 0 brings back the code order, which is the order the three were inserted in.
    c->EscolherIndice(0);
    EXPECT_EQ(descricoes(), (QStringList{"Contábil", "Pessoal", "Tributário"}));

    // The width has to survive the window being destroyed and another one being built, under the
    // same user.
    h->resizeSection(coluna("Descrição"), 233);
    c.reset();
    c = abrirConsulta();
    EXPECT_EQ(c->grade()->horizontalHeader()->sectionSize(coluna("Descrição")), 233);
    c.reset();
    // Another user has widths of their own.
    const int usuario = con().CodigoUsuario();
    // Changed only while no consultation is open, so that the next one reads its widths under the
    // new user from the start.
    con().setCodigoUsuario(usuario + 1);
    c = abrirConsulta();
    EXPECT_NE(c->grade()->horizontalHeader()->sectionSize(coluna("Descrição")), 233);
    c.reset();
    con().setCodigoUsuario(usuario);
}

TEST_P(CadastroJanela, AConsultationOverManyRowsReadsPagesAsTheGridScrollsAndStillSearchesAndOrders)
{
    // 3,000 departments; the descriptions run the other way round from the codes.
    const int total = 3000;
    {
        // Written by SQL in a single transaction, since posting 3,000 records through the form
        // would be far slower.
        nTransaction t(con());
        // Code 1 gets 'Depto 3000' and code 3000 gets 'Depto 0001'. The zeros pad the number to
        // four digits, so that alphabetical order is also numeric order.
        for (int i = 1; i <= total; ++i)
            con().exec(QStringLiteral("insert into DEPARTAMENTOESCRIT (CODIGODPTOESCRIT, DESCRDPTOESCRIT, PERCENTUALRATEIO, "
                                      "CODIGOMODULO) values (%1, 'Depto %2', 0, -1)")
                           .arg(i)
                           .arg(total + 1 - i, 4, 10, QChar('0')));
        t.commit();
    }
    auto c = nAbrirJanelaTeste<TnFrmConsulta>("TvEscDCDepartamentoEscrit");
    ASSERT_TRUE(c);
    QAbstractItemModel* m = c->grade()->model();
    const auto coluna = [&](const QString& titulo) {
        for (int i = 0; i < m->columnCount(); ++i)
            if (m->headerData(i, Qt::Horizontal).toString() == titulo)
                return i;
        return -1;
    };
    const int codigo = coluna("Departamento");
    ASSERT_GE(codigo, 0);
    // Opening reads one page only, although the table has 3,000 rows.
    EXPECT_EQ(m->rowCount(), nLinhasPorPagina);
    EXPECT_EQ(m->index(0, codigo).data().toString(), "1");

    c->grade()->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(m->rowCount(), 2 * nLinhasPorPagina);
    // The codes run from 1 without gaps, so the last row of the second page must hold the code
    // equal to the row count. A skipped or repeated row at the page boundary would show here.
    EXPECT_EQ(m->index(2 * nLinhasPorPagina - 1, codigo).data().toString(), QString::number(2 * nLinhasPorPagina));

    // A code not read yet is found, and the grid stands on it.
    EXPECT_TRUE(c->Localizar("1150"));
    EXPECT_EQ(c->Escolhidos({"CODIGODPTOESCRIT"}), (QList<QVariantList>{{1150}}));
    EXPECT_EQ(m->index(c->grade()->currentIndex().row(), codigo).data().toString(), "1150");
    // The grid and the data set must agree on the rows read, or a grid row would stand for the
    // wrong record.
    EXPECT_EQ(m->rowCount(), c->consulta()->cds().RecordCount());
    // Far away: the rows from it on in place of those read; scrolled to the top, the grid reads those before.
    EXPECT_TRUE(c->Localizar("2900"));
    QApplication::processEvents();
    EXPECT_EQ(c->Escolhidos({"CODIGODPTOESCRIT"}), (QList<QVariantList>{{2900}}));
    // After the jump a row's position no longer tells its code, so the code is read from the row
    // the grid stands on.
    EXPECT_EQ(m->index(c->grade()->currentIndex().row(), codigo).data().toString(), "2900");
    EXPECT_LT(m->rowCount(), total / 2);   // not every row before it
    // Each scroll to the top may read earlier rows, which pushes the top away again. Events run in
    // between so that the next round starts from the new top.
    for (int i = 0; i < 3; ++i) {
        c->grade()->scrollToTop();
        QApplication::processEvents();
    }
    // The first row is more than one page before 2900, so earlier rows were read more than once,
    // and the chosen record did not change meanwhile.
    EXPECT_LT(m->index(0, codigo).data().toInt(), 2900 - nLinhasPorPagina);
    EXPECT_EQ(c->Escolhidos({"CODIGODPTOESCRIT"}), (QList<QVariantList>{{2900}}));

    // A title orders every row, not only those read: the first page again, in the database.
    QHeaderView* h = c->grade()->horizontalHeader();
    const int descr = coluna("Descrição");
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(descr) + 5, h->height() / 2));
    EXPECT_EQ(m->rowCount(), nLinhasPorPagina);
    EXPECT_EQ(m->index(0, descr).data().toString(), "Depto 0001");
    // Only an order made over the whole table can bring code 3000 to the first row.
    EXPECT_EQ(m->index(0, codigo).data().toString(), QString::number(total));
    // The search ignores case and stops at the first match in the order shown: 'Depto 1100',
    // before 1101 and the others that start the same way.
    EXPECT_TRUE(c->Localizar("depto 11"));
    EXPECT_EQ(c->Escolhidos({"DESCRDPTOESCRIT"}), (QList<QVariantList>{{"Depto 1100"}}));
}

// The size is kept under the name given to nLembrarTamanho(). The first window is destroyed before
// the second asks for it, and a window with another name must not receive it.
TEST(PreferenciasJanela, ASizeComesBackTheNextTime)
{
    nAplicacao::instance().reset();
    {
        QWidget w;
        nLembrarTamanho(&w, "TesteTamanho");
        w.show();
        w.resize(611, 433);
        QApplication::processEvents();
        w.close();
    }
    QWidget outra;
    nLembrarTamanho(&outra, "TesteTamanho");
    // The size is already applied by nLembrarTamanho(), without the window being shown.
    EXPECT_EQ(outra.size(), QSize(611, 433));
    QWidget nova;
    nLembrarTamanho(&nova, "OutraJanela");
    EXPECT_NE(nova.size(), QSize(611, 433));
    nAplicacao::instance().reset();
}

TEST_P(CadastroJanela, SearchBoxMovesThroughTheRowsAndEnterPicks)
{
    abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "30"));
    ASSERT_TRUE(novo("Tributário", "30"));
    auto* dm = dynamic_cast<TnDMClientDataSet*>(CriarDM("TvEscDCDepartamentoEscrit").release());
    ASSERT_TRUE(dm);
    std::unique_ptr<TnFrmConsulta> c(nCriarJanelaConsulta(nDMPtr<TnDMClientDataSet>(dm), true, false, nullptr));
    // The window is built here without nCriarJanela, so the test configures it itself before
    // showing it.
    c->Configurar();
    c->show();
    QApplication::setActiveWindow(c.get());
    QSignalSpy escolhas(c.get(), &TnFrmConsulta::escolhido);
    // With nothing chosen, value(0) yields empty values and the result is 0, not an out-of-range
    // access.
    const auto codigo = [&] { return c->Escolhidos({"CODIGODPTOESCRIT"}).value(0).value(0).toInt(); };

    QTest::keyClicks(c->localizar(), "tri");
    EXPECT_EQ(codigo(), 3);
    QTest::keyClick(c->localizar(), Qt::Key_Up);
    EXPECT_EQ(codigo(), 2);
    // Up goes from code 2 to 1 and Down returns to 2, so both keys are seen to move by one row.
    QTest::keyClick(c->localizar(), Qt::Key_Up);
    QTest::keyClick(c->localizar(), Qt::Key_Down);
    EXPECT_EQ(codigo(), 2);
    EXPECT_EQ(c->localizar()->text(), "tri");   // the keys went to the rows, the text stayed
    EXPECT_EQ(escolhas.count(), 0);
    QTest::keyClick(c->localizar(), Qt::Key_Return);
    // Enter picks the row reached with the arrows, code 2, and not code 3, which the text "tri"
    // would find.
    EXPECT_EQ(escolhas.count(), 1);
    EXPECT_EQ(codigo(), 2);
}

TEST_P(CadastroJanela, ConsultationFindsARecord)
{
    TnFrmCadastro& w = abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "60"));
    // The paired consultation, as its window shows it: ordered, searched incrementally.
    auto* c = qobject_cast<TnFrmConsulta*>(nCriarJanela(CriarDM("TvEscDCDepartamentoEscrit")));
    ASSERT_TRUE(c);
    std::unique_ptr<TnFrmConsulta> consulta(c);
    ASSERT_EQ(c->grade()->model()->rowCount(), 2);
    // The chooser shows the order in effect: the code order first, then the declared one.
    ASSERT_EQ(c->indices()->count(), 2);
    EXPECT_EQ(c->indices()->currentIndex(), 0);
    // An empty index name is the data set's code order, shown as entry 0 of the chooser.
    EXPECT_EQ(c->consulta()->cds().IndexName(), "");
    EXPECT_EQ(c->indices()->itemText(1), "Descrição");
    c->EscolherIndice(1);
    EXPECT_EQ(c->grade()->model()->index(0, 1).data().toString(), "Contábil");
    EXPECT_TRUE(c->Localizar("pes"));
    EXPECT_EQ(c->Escolhidos({"CODIGODPTOESCRIT"}), (QList<QVariantList>{{2}}));
    // Back in code order a name typed into the search box still finds its row.
    c->EscolherIndice(0);
    // The earlier search left the grid on Pessoal. Without going back to the first row, the next
    // check would pass even if the search did nothing.
    c->consulta()->cds().First();
    QTest::keyClicks(c->localizar(), "pes");
    EXPECT_EQ(c->Escolhidos({"CODIGODPTOESCRIT"}), (QList<QVariantList>{{2}}));
    // Of the percentages 40 and 60, only 40 is below 50.
    EXPECT_TRUE(c->AplicarFiltro("PERCENTUALRATEIO < 50"));
    EXPECT_EQ(c->grade()->model()->rowCount(), 1);
    // An expression that cannot be parsed is reported by the result.
    EXPECT_FALSE(c->AplicarFiltro("PERCENTUALRATEIO <<< 5"));
    consulta.reset();

    // Consult from the registration: the picked row becomes the current record.
    w.Primeiro();
    // Stands in for the user in the consultation window: it finds Pessoal and returns the fields
    // the registration asked for, which are then used to find the record.
    nSetEscolhaConsulta([](const QString& classe, TnDMClientDataSet& dm, const QStringList& campos) {
        EXPECT_EQ(classe, "TvEscDCDepartamentoEscrit");
        EXPECT_TRUE(dm.cds().Locate("DESCRDPTOESCRIT", QVariant("Pessoal")));
        return QList<QVariantList>{dm.cds().values(campos)};
    });
    EXPECT_TRUE(w.Consultar());
    nSetEscolhaConsulta({});
    EXPECT_EQ(w.cds().FieldByName("CODIGODPTOESCRIT").asInteger(), 2);
}

TEST_P(CadastroJanela, ScreenshotOfTheMainWindowWithTheRegistrationOpen)
{
    nInstalarJanelas();
    // Set again after nInstalarJanelas(), so that the scripted dialogs are the ones in force
    // whatever that call installed.
    nSetDialogs(&dialogos.dlg());
    {
        TvEscSMenu m;
        m.MontarMenu();
        m.resize(1100, 700);
        m.show();
        CriarForm("TvEscDMDepartamentoEscrit");
        QApplication::processEvents();
        // value(0) gives null when no window was opened, and the assertion then stops the test
        // before the pointer is used.
        auto* w = qobject_cast<TnFrmCadastro*>(m.janelasAbertas().value(0));
        ASSERT_TRUE(w);
        w->Inserir();
        w->DigitarCampo("DESCRDPTOESCRIT", "Departamento Contábil");
        w->DigitarCampo("PERCENTUALRATEIO", "45,5");
        w->Gravar();
        w->Inserir();
        w->DigitarCampo("DESCRDPTOESCRIT", "Departamento Pessoal");
        w->DigitarCampo("PERCENTUALRATEIO", "30");
        w->DigitarCampo("CODIGOMODULO", "Folha de Pagamento");
        w->Gravar();
        QApplication::processEvents();
        const QImage img = m.grab().toImage();
        // A window that failed to paint has very few colours. Sampling every third pixel both ways
        // is enough to tell and reads about a ninth of the picture.
        QSet<QRgb> cores;
        for (int y = 0; y < img.height(); y += 3)
            for (int x = 0; x < img.width(); x += 3)
                cores.insert(img.pixel(x, y));
        EXPECT_GT(cores.size(), 20);
        // 45,5 + 30 = 75,5, shown with two decimals.
        EXPECT_EQ(w->FindControl("edtPercentualCadastrado")->text(), "75,50");
        // VESC_SCREENSHOTS_DIR=docs/screenshots refreshes the pictures the README shows.
        const QString pasta = qEnvironmentVariable("VESC_SCREENSHOTS_DIR");
        // Only one engine saves the picture, so the runs do not overwrite each other's file.
        if (!isPg() && !pasta.isEmpty()) {
            QDir().mkpath(pasta);
            EXPECT_TRUE(img.save(pasta + "/departamentos.png"));
        }
        m.close();
    }
    // Removes the form factory once the main window is gone, so that later tests do not build
    // their windows through it.
    nSetFormFactory({});
}

TEST_P(CadastroJanela, RefusedValueShowsOneMessageAndKeepsTheFocus)
{
    TnFrmCadastro& w = abrir();
    ASSERT_TRUE(w.Inserir());
    auto* perc = qobject_cast<QLineEdit*>(w.controleCampo("PERCENTUALRATEIO"));
    ASSERT_TRUE(perc);
    perc->setFocus();
    QApplication::processEvents();
    // Hides the fixture's member of the same name and takes over the dialogs until the end of the
    // test, with a log that starts empty.
    DialogosTeste dialogos;
    // setText only changes the text in the editor, unlike DigitarCampo(); the value is checked
    // when Enter is pressed.
    perc->setText("1,2,3");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(perc, &enter);
    QApplication::processEvents();
    // Exactly one message: a refusal handled both by the key and by a change of focus would be
    // logged twice.
    EXPECT_EQ(dialogos.log().size(), 1) << dialogos.log().join("\n").toStdString();
    EXPECT_EQ(QApplication::focusWidget(), perc);
    w.Cancelar();
}

TEST_P(CadastroJanela, WindowsAndMenusShowCaptionsNotInternalNames)
{
    nSetReportPaths({QStringLiteral(VESC_SOURCE_DIR "/reports")});
    TnFrmCadastro& w = abrir();
    QMenu* menu = w.acao("Imprimir")->menu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), "Departamentos Escritório");
    EXPECT_FALSE(w.windowTitle().startsWith("Tv")) << w.windowTitle().toStdString();
    // The paired consultation opens titled by its caption.
    ASSERT_TRUE(novo("Contábil", "40"));
    QString titulo;
    // Armed before Consultar(), which does not return while its modal dialog is open. The timer
    // fires inside the dialog's own event loop, notes the title and dismisses it; otherwise the
    // test would wait forever. If no dialog appears, the title stays empty and the check below
    // fails.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            titulo = d->windowTitle();
            d->reject();
        }
    });
    w.Consultar();
    EXPECT_FALSE(titulo.isEmpty());
    EXPECT_FALSE(titulo.startsWith("Tv")) << titulo.toStdString();
    nSetReportPaths({});
}

TEST_P(CadastroJanela, ReportPreviewAndPdf)
{
    TnFrmCadastro& w = abrir();
    ASSERT_TRUE(novo("Contábil", "40"));
    ASSERT_TRUE(novo("Pessoal", "60"));
    nSetReportPaths({QStringLiteral(VESC_SOURCE_DIR "/reports")});
    nInstalarRelatorios();
    nReportOptions o;
    o.modo = nReportMode::Executar;
    o.dataModule = w.dm();
    std::unique_ptr<TnFrmReport> rel = ShowReport("vEscRRDepartamentoEscrit", o);
    ASSERT_TRUE(rel);
    ASSERT_GE(rel->Resultado().PageCount(), 1);

    // The preview paints the page: more than a blank sheet.
    nFrmPreviewRelatorio preview(*rel);
    EXPECT_EQ(preview.pagina(), 0);
    const QImage img = preview.imagem()->pixmap().toImage();
    // Counts the pixels darker than mid-grey. A blank page has practically none, while the text
    // and lines of two rows give well over 200.
    int escuros = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128)
                ++escuros;
    EXPECT_GT(escuros, 200);

    // Printing to PDF through the engine's printer.
    QTemporaryDir dir;
    const QString arq = dir.filePath("departamentos.pdf");
    nReportPrintOptions po;
    po.impressora = "PDF";
    po.arquivo = arq;
    rel->Imprimir(po);
    QFile f(arq);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF file starts with this signature; the size check then rules out a file with little more
    // than a header.
    EXPECT_TRUE(f.read(5).startsWith("%PDF"));
    EXPECT_GT(f.size(), 1000);
    // The printer, preview and report paths outlive the test, so they are cleared for the ones
    // that follow.
    nSetReportPrinter({});
    nSetReportPreview({});
    nSetReportPaths({});
}

// Supplies the engines as parameters; without it the TEST_P cases above would have nothing to run
// with.
VESC_DB_TEST_SUITE(CadastroJanela);
