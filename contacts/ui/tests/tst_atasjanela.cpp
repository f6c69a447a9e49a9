// The minutes and partner windows on each engine: reordering saved minutes, a formula typed at the
// caret of the minutes' text from the "Formulas" menu and from the editor's pop-up, and the contract
// pick of a partner entry listing only its company's contracts.
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnFrmCadastro.h"
#include "UiTestSupport.h"
#include "Wqconsts.h"
#include "nCampos.h"
#include "nConsultaUi.h"
#include "nQtControl.h"
#include "nRichText.h"
#include "nSQL.h"

#include <QApplication>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <gtest/gtest.h>

// Opens the real registration windows over a test database and works them through their fields,
// actions and menus, then compares what the window shows with what the tables hold. SetUp
// registers the modules before the base prepares the test, and seeds two companies and three
// minutes of the same day. DialogosTeste collects the messages a window would show, so a test can
// require a given message or none. The contract test also replaces the selection window with a
// function of its own, which must be removed again before the test ends.
void register_contacts(const QString& package, bool load);

namespace {
class TelasAta : public UiDbTest {
protected:
    void SetUp() override
    {
        register_contacts("vEscCad", true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Alfa')");
        con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (3, 'Gama')");
        // The three minutes differ only in sequence and description, and share the text "Início
        // fim" that the formula test types into.
        for (int seq = 1; seq <= 3; ++seq)
            con().query("insert into ATASOCIO (CODIGOEMPRESA, DATAATASOCIO, SEQATASOCIO, DESCRATASOCIO, DETALHEATASOCIO) "
                        "values (1, :d, :s, :ds, 'Início fim')")
                .bind("d", QDate(2025, 3, 1))
                .bind("s", seq)
                .bind("ds", QString("Ata %1").arg(seq))
                .exec();
    }
    // Reads the table and not the window, so it shows only an order that was really saved.
    QStringList ordem()
    {
        QStringList out;
        nQuery q(con(), "select DESCRATASOCIO from ATASOCIO order by SEQATASOCIO");
        q.exec();
        while (q.next())
            out << q.asString("DESCRATASOCIO");
        return out;
    }
    // The action of a menu by its path of captions; null when absent.
    static QAction* item(QMenu* menu, const QStringList& caminho)
    {
        // Goes one menu deeper per caption. With {"Empresa", "Razão Social", "@var(ctbEMP;3) -
        // Nome Empresa"} the first two steps open submenus and the third returns its action. A
        // caption in the middle that has no submenu makes menu null and ends the loop, as does an
        // empty path.
        for (int i = 0; menu && i < caminho.size(); ++i) {
            QAction* achado = nullptr;
            // Captions are compared without the '&' that marks a keyboard mnemonic. If two entries
            // share a caption, the last one is taken.
            for (QAction* a : menu->actions())
                if (QString(a->text()).remove('&') == caminho[i])
                    achado = a;
            if (!achado || i == caminho.size() - 1)
                return achado;
            menu = achado->menu();
        }
        return nullptr;
    }
};
} // namespace

TEST_P(TelasAta, MoverAcimaReordersTheSavedMinutes)
{
    DialogosTeste dialogos;
    auto w = nAbrirJanelaTeste<TnFrmCadastro>("TvEscDMAtaSocio");
    ASSERT_TRUE(w);
    // Starting from the last record, Ata 3, one move up must swap it with Ata 2.
    ASSERT_TRUE(w->Ultimo());
    nIAction* acima = w->FindAction("actMoverAcima");
    ASSERT_NE(acima, nullptr);
    acima->trigger();
    EXPECT_EQ(ordem(), (QStringList{"Ata 1", "Ata 3", "Ata 2"}));
    // The cursor stays on the record that moved, which is why the move down that follows brings
    // back the original order.
    EXPECT_EQ(w->cds().FieldByName("DESCRATASOCIO").asString(), "Ata 3");
    w->FindAction("actMoverAbaixo")->trigger();
    EXPECT_EQ(ordem(), (QStringList{"Ata 1", "Ata 2", "Ata 3"}));
    EXPECT_TRUE(dialogos.log().isEmpty());

    // With unsaved changes the move is refused and said so.
    ASSERT_TRUE(w->DigitarCampo("DESCRATASOCIO", "Ata 3 alterada"));
    // The typed description is still unsaved here; the refusal must leave the saved order as it
    // was.
    acima->trigger();
    EXPECT_EQ(dialogos.log(), QStringList{vEscSGravarRegistroAntes});
    EXPECT_EQ(ordem(), (QStringList{"Ata 1", "Ata 2", "Ata 3"}));
    w->Cancelar();
}

TEST_P(TelasAta, FormulaIsTypedAtTheCaretOfTheMinutesText)
{
    DialogosTeste dialogos;
    auto w = nAbrirJanelaTeste<TnFrmCadastro>("TvEscDMAtaSocio");
    ASSERT_TRUE(w);
    auto* editor = qobject_cast<QTextEdit*>(w->controleCampo("DETALHEATASOCIO"));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->toPlainText(), "Início fim");
    QTextCursor c = editor->textCursor();
    // Position 7 is just after "Início " (six letters and a space), so the formula must land
    // before "fim".
    c.setPosition(7);
    editor->setTextCursor(c);

    // The "Formulas" button's menu, group by group.
    auto* menu = w->findChild<QMenu*>("actFormulasMenu");
    ASSERT_NE(menu, nullptr);
    QAction* nome = item(menu, {"Empresa", "Razão Social", "@var(ctbEMP;3) - Nome Empresa"});
    ASSERT_NE(nome, nullptr);
    nome->trigger();
    // Only the placeholder is typed; the description after the dash in the caption stays out of
    // the text.
    EXPECT_EQ(editor->toPlainText(), "Início @var(ctbEMP;3)fim");
    // Typing from the menu must put the record in edit, as typing by hand does, or Gravar would
    // have no change to write.
    EXPECT_EQ(w->cds().State(), nDataSetState::Edit);
    EXPECT_EQ(RTFToTXT(w->cds().FieldByName("DETALHEATASOCIO").asString(), "\n"), "Início @var(ctbEMP;3)fim");

    // The editor's pop-up types at the caret too, after the placeholder just typed.
    QMenu* popup = static_cast<nQtControl*>(w->EdFindFieldControl("DETALHEATASOCIO"))->menu();
    ASSERT_NE(popup, nullptr);
    QAction* socios = item(popup, {"Outras", "@var(ctbSocios) - Sócios e Informações da Participação"});
    ASSERT_NE(socios, nullptr);
    socios->trigger();
    EXPECT_EQ(editor->toPlainText(), "Início @var(ctbEMP;3)@var(ctbSocios)fim");
    ASSERT_TRUE(w->Gravar());
    // All three minutes began with the same text, so the condition on the sequence is needed to
    // read the one that was edited.
    EXPECT_EQ(RTFToTXT(PegarValorCampo(con(), "ATASOCIO", "DETALHEATASOCIO", "SEQATASOCIO = 1").toString(), "\n"),
              "Início @var(ctbEMP;3)@var(ctbSocios)fim");

    // Its edit commands act on the editor.
    QAction* tudo = item(popup, {"Selecionar tudo"});
    ASSERT_NE(tudo, nullptr);
    EXPECT_EQ(tudo->shortcut(), QKeySequence("Ctrl+A"));
    tudo->trigger();
    EXPECT_EQ(editor->textCursor().selectedText(), "Início @var(ctbEMP;3)@var(ctbSocios)fim");
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join("; ").toStdString();
}

TEST_P(TelasAta, PartnerEntryListsOnlyItsCompanysContracts)
{
    con().exec("insert into TIPOCONTRSOCIAL (CODIGOTIPOCONTR, DESCRTIPOCONTR, TIPOCONTR) values (1, 'Contrato', 1)");
    // Company 1 has one contract and company 3 has two, so a list without the company filter would
    // show three rows.
    for (const auto& [empresa, data] : {std::pair{1, QDate(2019, 1, 2)}, std::pair{3, QDate(2020, 5, 4)}, std::pair{3, QDate(2023, 8, 9)}})
        con().query("insert into CONTRATOSOCIAL (CODIGOEMPRESA, DATACONTRATO, CODIGOTIPOCONTR, VALORNOMINALCOTAS, VALORCAPITAL, "
                    "OBJETIVOSOCIAL, DETALHCONTRATO, TIPOREGIST) values (:e, :d, 1, 1, 1000, 'Comércio', 'texto', 1)")
            .bind("e", empresa)
            .bind("d", data)
            .exec();
    QStringList listados;
    // Answers in place of the selection window: it notes every row offered and returns the
    // requested fields of one of them.
    nSetEscolhaConsulta([&](const QString&, TnDMClientDataSet& dm, const QStringList& campos) {
        QList<QVariantList> escolha;
        for (dm.cds().First(); !dm.cds().Eof(); dm.cds().Next()) {
            listados << dm.cds().FieldByName("CODIGOEMPRESA").asString() + " " + dm.cds().FieldByName("DATACONTRATO").text();
            QVariantList v;
            for (const QString& c : campos)
                v << dm.cds().FieldByName(c).value();
            // Replaced on each pass, so the last row is the one chosen; with no rows the choice
            // stays empty.
            escolha = {v};
        }
        return escolha;
    });
    DialogosTeste dialogos;
    auto w = nAbrirJanelaTeste<TnFrmCadastro>("TvEscDMContrSocialSocio");
    ASSERT_TRUE(w);
    auto* data = qobject_cast<nLookupEdit*>(w->controleCampo("DATACONTRATO"));
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(w->Inserir());
    // The company has to be typed before the search, because it is what restricts the list.
    ASSERT_TRUE(w->DigitarCampo("CODIGOEMPRESA", "3"));
    emit data->buscar();
    // The function holds references to this test's local variables, so it is removed once the pick
    // is done.
    nSetEscolhaConsulta({});
    EXPECT_EQ(listados, (QStringList{"3 04/05/2020", "3 09/08/2023"}));
    // The pick only fills the field: the new entry is still being inserted and takes the date of
    // the last row offered.
    EXPECT_EQ(w->cds().State(), nDataSetState::Insert);
    EXPECT_EQ(data->text(), "09/08/2023");
    EXPECT_EQ(w->cds().FieldByName("DATACONTRATO").text(), "09/08/2023");
    w->Cancelar();
}

VESC_DB_TEST_SUITE(TelasAta);
