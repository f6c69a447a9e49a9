// The task screens' own windows on each engine: the plan tree of the task consultation, the extra-field
// editor of "Detalhe Tarefa", the "Movimento" dialog and the closing question of "Baixar Múltiplas Tarefas".
#include "UiDbTest.h"
#include "SuiteClasses.h"
#include "TarefaFixture.h"
#include "TnFrmCfgParam.h"
#include "TnpqPowerParam.h"
#include "UiTestSupport.h"
#include "nCampos.h"
#include "nQtControl.h"
#include "TnFrmCadastro.h"
#include "nConsultaUi.h"
#include "nJanelas.h"
#include "nPainelParametros.h"
#include "nSQL.h"
#include "vEscDMTarefa_U.h"
#include "vEscDPBaixarTarefas_U.h"
#include "vEscFCTarefa_U.h"
#include "vEscFCTarefaRelatorio_U.h"
#include "vEscFMovimentoTarefa_U.h"
#include "vEscFPBaixarTarefas_U.h"
#include "vEscJanelasTarefas.h"
#include "TnDMSelecao.h"
#include "TnStatusBar.h"
#include "nSelecaoUi.h"
#include "vEscDMSelecao_U.h"
#include "vEscSMenu_U.h"

#include "nDataSetModel.h"
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

void register_tasks(const QString& package, bool load);

using namespace tarefaFixture;

namespace {

// Runs `f` on the modal dialog of type D once it is shown; a dialog of another kind is refused so a
// wrong turn ends the test instead of waiting.
template <typename D>
void quandoAbrir(std::function<void(D&)> f)
{
    // Call this before the action that opens the dialog. The zero timer waits until an event loop
    // runs, which is the dialog's own, and by then the dialog is the active modal widget. f is
    // copied into the timer, but what it captures by reference must live until the dialog has
    // closed.
    QTimer::singleShot(0, [f] {
        QWidget* m = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<D*>(m))
            f(*d);
        else if (auto* q = qobject_cast<QDialog*>(m)) {
            ADD_FAILURE() << "unexpected dialog " << q->metaObject()->className();
            q->reject();
        } else
            ADD_FAILURE() << "no dialog open";
    });
}

// Packs field definitions into the text kept in CAMPOTAREFA, the form that
// TnpqPowerParam::FromObjectText reads back in the detail test.
QString campos(std::initializer_list<TnpqParamItem> itens)
{
    TnpqPowerParam p;
    for (const TnpqParamItem& i : itens)
        p.AddParam(i);
    return p.ObjectText();
}

class TelasTarefa : public UiDbTest {
protected:
    // The task classes are registered before the base SetUp, their windows only once the test is
    // known to run. The tests rely on user 4 being connected and on the classification mask.
    void SetUp() override
    {
        register_tasks("vEscCad", true);
        suiteRegisterClasses();
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        register_tasks_ui(QStringLiteral("vEscCadUi"), true);
        con().setCodigoUsuario(4);
        // Three levels of one, two and three digits, so "1", "1.02" and "2.01.001" are complete
        // codes of levels one to three.
        mascara(con(), "9.99.999");
    }
    // The windows' package is unloaded before the base class tears down, the reverse of the order
    // in SetUp.
    void TearDown() override
    {
        register_tasks_ui(QStringLiteral("vEscCadUi"), false);
        UiDbTest::TearDown();
    }
    template <typename W>
    std::unique_ptr<W> abrir(const QString& classe)
    {
        // classe names the data module, not the window: "TvEscDCTarefa" leads to a TvEscFCTarefa.
        // The result can be null, so callers assert it before use.
        return nAbrirJanelaTeste<W>(classe);
    }
    // "Baixar Múltiplas Tarefas" on task 10 over March 2025, the parameters on screen.
    std::unique_ptr<TvEscFPBaixarTarefas> abrirBaixaMarco()
    {
        auto w = abrir<TvEscFPBaixarTarefas>("TvEscDPBaixarTarefas");
        if (!w)
            return w;
        // The values are set on the process first and then loaded into the panel, so that controls
        // and process start out equal.
        TvEscDPBaixarTarefas& dp = *w->baixar();
        dp.SetParam("pCodigoTarefa", "10");
        dp.SetParam("pData", "01/03/2025");
        dp.SetParam("pDataFim", "31/03/2025");
        w->painel()->DisplayParamsLoad();
        return w;
    }
};

// The tree as lines "indent code", depth-first.
QStringList arvore(QTreeWidget& t)
{
    QStringList out;
    std::function<void(QTreeWidgetItem*, int)> visita = [&](QTreeWidgetItem* i, int n) {
        // Column 0 shows the classification with the description; column 1 holds the task code,
        // which the expected lists use.
        out << QString(n * 2, QLatin1Char(' ')) + i->text(1);
        for (int c = 0; c < i->childCount(); ++c)
            visita(i->child(c), n + 1);
    };
    for (int i = 0; i < t.topLevelItemCount(); ++i)
        visita(t.topLevelItem(i), 0);
    return out;
}

TEST_P(TelasTarefa, ArvoreAninhaTitulosETarefasPelaClassificacao)
{
    // Codes out of classification order; "1.10" after "1.02"; a heading two levels deep.
    tarefa(con(), {1, 1, "1", "Fiscal", 0});
    // The first four values are code, type, classification and description; type 1 is a heading
    // and 2 a task.
    tarefa(con(), {2, 2, "1.10", "ICMS"});
    tarefa(con(), {3, 1, "2", "Pessoal", 0});
    tarefa(con(), {4, 2, "2.01.001", "Holerites"});
    tarefa(con(), {5, 1, "2.01", "Folha", 0});
    tarefa(con(), {6, 2, "1.02", "IPI"});
    auto w = abrir<TvEscFCTarefa>("TvEscDCTarefa");
    ASSERT_TRUE(w);
    QTreeWidget& t = *w->arvore();
    // Nesting follows the classification: 4 ("2.01.001") lies under 5 ("2.01"), which lies under 3
    // ("2"), although 4 was written before 5. Among siblings "1.02" comes before "1.10", so 6
    // precedes 2.
    EXPECT_EQ(arvore(t), (QStringList{"1", "  6", "  2", "3", "  5", "    4"}));
    EXPECT_EQ(t.topLevelItem(0)->child(0)->text(0), "1.02     IPI");
    EXPECT_TRUE(t.topLevelItem(1)->font(0).bold());    // headings stand out
    EXPECT_FALSE(t.topLevelItem(0)->child(0)->font(0).bold());

    // Choosing a leaf moves the consultation to it: what picking returns.
    t.setCurrentItem(t.topLevelItem(1)->child(0)->child(0));
    EXPECT_EQ(w->Escolhidos({"CODIGOTAREFA", "TIPOTAREFA"}), (QList<QVariantList>{{4, 2}}));

    // A new task appears after a refresh, in its place.
    tarefa(con(), {7, 2, "1.05", "PIS"});
    w->consulta()->Refresh();
    EXPECT_EQ(arvore(t), (QStringList{"1", "  6", "  7", "  2", "3", "  5", "    4"}));

    // Lookups pick from the tree as well.
    nDMPtr<TnDataModule> dm = CriarDM("TvEscDCTarefa");
    // The factory takes over the data module, so it is released from dm and wrapped again under
    // the type the factory asks for.
    std::unique_ptr<TnFrmConsulta> pick(nCriarJanelaConsulta(
        nDMPtr<TnDMClientDataSet>(static_cast<TnDMClientDataSet*>(dm.release())), true, false));
    // The cast succeeds only if the factory chose the tree window for this module.
    EXPECT_TRUE(qobject_cast<TvEscFCTarefa*>(pick.get()));
}

// The tree reads 1, 6 ("1.02"), 2 ("1.10"), 3 ("2"), 4 ("2.01") from top to bottom. Typing "2.01"
// lands on 4; one step up is its heading 3, and the next is 2, the last task in the branch before.
TEST_P(TelasTarefa, LocalizarNaArvoreLevaAoRamoESetasAndamPelaArvore)
{
    tarefa(con(), {1, 1, "1", "Fiscal", 0});
    tarefa(con(), {2, 2, "1.10", "ICMS"});
    tarefa(con(), {3, 1, "2", "Pessoal", 0});
    tarefa(con(), {4, 2, "2.01", "Holerites"});
    tarefa(con(), {6, 2, "1.02", "IPI"});
    auto w = abrir<TvEscFCTarefa>("TvEscDCTarefa");
    ASSERT_TRUE(w);
    QTreeWidget& t = *w->arvore();
    // Gives an empty text when nothing is current, so a failed search shows as a failed comparison
    // and not as a crash.
    const auto atual = [&] { return t.currentItem() ? t.currentItem()->text(1) : QString(); };
    QTest::keyClicks(w->localizar(), "2.01");
    EXPECT_EQ(atual(), "4");
    EXPECT_EQ(w->Escolhidos({"CODIGOTAREFA"}), (QList<QVariantList>{{4}}));
    // The arrows walk the tree's order (classification), not the rows' order.
    QTest::keyClick(w->localizar(), Qt::Key_Up);
    EXPECT_EQ(atual(), "3");
    QTest::keyClick(w->localizar(), Qt::Key_Up);
    EXPECT_EQ(atual(), "2");
    // The consultation has to follow the arrows too, since picking reads from its current row.
    EXPECT_EQ(w->Escolhidos({"CODIGOTAREFA"}), (QList<QVariantList>{{2}}));
}

TEST_P(TelasTarefa, GradeDasTarefasPorFilialMostraOsNomesAoLadoDosCodigos)
{
    empresa(con(), 1, "Contábil Souza");
    estab(con(), 1, 1, "Matriz");
    usuario(con(), 7, "Ana Lima");
    tarefa(con(), {1, 1, "1", "Fiscal", 0});
    tarefa(con(), {2, 2, "1.01", "ICMS"});
    // Task 2 of this establishment has user 7 as the person responsible.
    tarefaEstab(con(), 1, 1, 2, 7);
    tarefaEstab(con(), 1, 1, 1);   // no one responsible: the name stays empty
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefaEstab");
    ASSERT_TRUE(w);
    auto* m = qobject_cast<nDataSetModel*>(w->grade()->model());
    ASSERT_TRUE(m);
    // Each name in the column after its code, titled after the code's caption.
    const auto nomeDe = [&](const QString& campo, int linha) {
        // The column after a code must be marked as a name column and have no dataset field of its
        // own; its text is what the test compares.
        const int c = m->coluna(campo);
        EXPECT_TRUE(m->colunaDeNome(c + 1)) << campo.toStdString();
        EXPECT_FALSE(m->campo(c + 1));
        return m->index(linha, c + 1).data().toString();
    };
    // The row is found by its task code, so the test does not depend on the grid's order. With
    // only two rows, the one without a responsible user is 1 - comResp.
    int comResp = -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, m->coluna("CODIGOTAREFA")).data().toString() == "2")
            comResp = r;
    ASSERT_GE(comResp, 0);
    EXPECT_EQ(nomeDe("CODIGOEMPRESA", comResp), "Contábil Souza");
    EXPECT_EQ(nomeDe("CODIGOESTAB", comResp), "Matriz");
    EXPECT_EQ(nomeDe("CODIGOUSUARIORESP", comResp), "Ana Lima");
    EXPECT_EQ(nomeDe("CODIGOUSUARIORESP", 1 - comResp), "");
    EXPECT_TRUE(m->headerData(m->coluna("CODIGOEMPRESA") + 1, Qt::Horizontal).toString().startsWith("Nome "));
    // A name changed elsewhere shows after a refresh.
    nQuery(con(), "update USUARIO set NOMEUSUARIO = 'Ana Lima Souza' where CODIGOUSUARIO = 7").exec();
    w->cds().Refresh();
    EXPECT_EQ(nomeDe("CODIGOUSUARIORESP", comResp), "Ana Lima Souza");
}

// The codes of the rows the grid shows, in order.
QStringList codigos(TnFrmConsulta& w)
{
    QStringList out;
    TnClientDataSet& ds = w.consulta()->cds();
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName("CODIGOTAREFA").asString();
    // Also proves that the grid shows as many rows as the dataset holds. The walk leaves the
    // dataset at its end, not on the row it came from.
    EXPECT_EQ(w.grade()->model()->rowCount(), out.size());
    return out;
}

TEST_P(TelasTarefa, ListaDeRelatorioBuscaPelosCamposDoIndiceMantendoOsTitulos)
{
    tarefa(con(), {1, 1, "1", "Fiscal", 0});
    tarefa(con(), {2, 2, "1.01", "ICMS"});
    tarefa(con(), {3, 2, "1.02", "IPI"});
    tarefa(con(), {4, 1, "2", "Pessoal", 0});
    tarefa(con(), {5, 2, "2.01", "Folha"});
    auto w = abrir<TvEscFCTarefaRelatorio>("TvEscDCTarefaRelatorio");
    ASSERT_TRUE(w);
    const int descricao = w->indices()->findText("Descrição");
    ASSERT_GE(descricao, 0);
    w->indices()->setCurrentIndex(descricao);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent by hand to make the window react.
    emit w->indices()->activated(descricao);
    ASSERT_EQ(w->camposBusca().size(), 1);
    // The search box is named after the field of the chosen index. The boxes are read again after
    // each change of index, because another index brings another field.
    EXPECT_EQ(w->camposBusca()[0]->objectName(), "DESCRTAREFA");
    // Matching is at the start of the text and ignores case: "i" finds ICMS and IPI and drops
    // Folha.
    w->camposBusca()[0]->setText("i");
    EXPECT_EQ(codigos(*w), (QStringList{"1", "2", "3", "4"}));   // headings stay
    w->FiltrarTitulos = true;
    w->Buscar();
    // Fiscal contains an "i" but does not begin with one, so it goes as soon as headings are
    // searched too.
    EXPECT_EQ(codigos(*w), (QStringList{"2", "3"}));
    // Put back before the index changes, because the searches below expect headings to stay.
    w->FiltrarTitulos = false;

    const int classif = w->indices()->findText("Classificação");
    w->indices()->setCurrentIndex(classif);
    emit w->indices()->activated(classif);
    ASSERT_EQ(w->camposBusca().size(), 1);
    EXPECT_EQ(w->camposBusca()[0]->objectName(), "CLASSIFTAREFA");
    EXPECT_EQ(codigos(*w), (QStringList{"1", "2", "3", "4", "5"}));   // a new index starts unfiltered
    w->camposBusca()[0]->setText("2");
    // "2" finds "2" and "2.01"; heading 1 does not match and stays only because headings are kept.
    EXPECT_EQ(codigos(*w), (QStringList{"1", "4", "5"}));
    // An expression typed in the filter box narrows the search further; clearing it keeps the search.
    w->filtro()->setText("CODIGOTAREFA <> 5");
    // setText does not send returnPressed, so the Enter key's signal is emitted here to apply the
    // expression.
    emit w->filtro()->returnPressed();
    EXPECT_EQ(codigos(*w), (QStringList{"1", "4"}));
    w->filtro()->clear();
    emit w->filtro()->returnPressed();
    EXPECT_EQ(codigos(*w), (QStringList{"1", "4", "5"}));
}

TEST_P(TelasTarefa, DetalheTarefaGravaDefinicoesEmCampoTarefa)
{
    tarefa(con(), {1, 1, "1", "Fiscal", 0});
    // The task starts with one definition, pProtocolo, which is the row the editor opens with.
    tarefa(con(), {2, 2, "1.01", "ICMS", 4, "3", 0, 0, 0,
                   campos({TnpqParamItem("pProtocolo").setCaption("Protocolo")})});
    // Records the texts of message dialogs in log; where a test passes it a list, as in the
    // closing test, that list gives the answers.
    DialogosTeste dialogos;
    nDMPtr<TnDataModule> m = CriarDM("TvEscDMTarefa");
    auto* dm = static_cast<TvEscDMTarefa*>(m.get());
    dm->Open();
    ASSERT_TRUE(dm->cds().Locate("CODIGOTAREFA", 2));
    bool visto = false;
    // This body runs inside the first DetalheTarefa call below, while the editor is open. visto
    // proves that it ran at all, as its checks would otherwise be passed over in silence.
    quandoAbrir<TnFrmCfgParam>([&](TnFrmCfgParam& d) {
        visto = true;
        EXPECT_EQ(d.windowTitle(), "Detalhe Tarefa");
        ASSERT_EQ(d.tabela()->rowCount(), 1);
        EXPECT_EQ(d.tabela()->item(0, TnFrmCfgParam::ColNome)->text(), "pProtocolo");
        const int r = d.IncluirLinha();
        d.DefinirCelula(r, TnFrmCfgParam::ColNome, "pProtocolo");   // duplicate: refused, stays open
        d.accept();
        // The refused accept leaves the result at the value a QDialog starts with.
        EXPECT_EQ(d.result(), QDialog::Rejected);
        EXPECT_EQ(dialogos.log().size(), 1);
        // The cursor goes to row 0, the earlier row with the same name, and not to the row just
        // added.
        EXPECT_EQ(d.tabela()->currentRow(), 0);
        d.DefinirCelula(r, TnFrmCfgParam::ColNome, "pEnviado");
        d.DefinirCelula(r, TnFrmCfgParam::ColCaption, "Enviado?");
        d.DefinirCelula(r, TnFrmCfgParam::ColTipo, "Boolean");
        d.DefinirCelula(r, TnFrmCfgParam::ColControle, "Combo");
        // Caption and stored value are joined by "=", and pairs are separated by ";". Read back,
        // this is a list of two entries.
        d.DefinirCelula(r, TnFrmCfgParam::ColValores, "Sim=1;Não=0");
        d.DefinirCelula(r, TnFrmCfgParam::ColRequerido, "1");
        // The table's order is the order of the definitions, so moving the row to the top makes
        // pEnviado parameter 0 below.
        d.MoverLinha(r, 0);
        d.accept();
    });
    dm->DetalheTarefa();
    ASSERT_TRUE(visto);
    // The editor changes only the current record; this Post is what stores it, and the check after
    // it reads from the database.
    dm->cds().Post();
    const TnpqPowerParam p = TnpqPowerParam::FromObjectText(
        PegarValorCampo(con(), "TAREFA", "CAMPOTAREFA", "CODIGOTAREFA = 2").toString());
    ASSERT_EQ(p.GetCount(), 2);
    const TnpqParamItem& e = p.GetParams(0);
    EXPECT_EQ(e.Alias(), "pEnviado");
    EXPECT_EQ(e.Caption(), "Enviado?");
    EXPECT_EQ(e.ParType(), nParType::Boolean);
    EXPECT_EQ(e.CtrlType(), nCtrlType::Combo);
    EXPECT_EQ(e.CtrlNameValues(), (QStringList{"Sim=1", "Não=0"}));
    EXPECT_TRUE(e.Requerid());
    EXPECT_EQ(p.GetParams(1).Alias(), "pProtocolo");
    EXPECT_EQ(p.GetParams(1).Caption(), "Protocolo");

    // Cancelling leaves the record alone.
    quandoAbrir<TnFrmCfgParam>([](TnFrmCfgParam& d) {
        d.IncluirLinha();
        d.reject();
    });
    dm->DetalheTarefa();
    // The row added in the cancelled editor must not have put the dataset into a changed state.
    EXPECT_FALSE(dm->cds().Modified());
}

TEST_P(TelasTarefa, MovimentoMostraOsCamposExtrasEDevolveOsValores)
{
    TnpqPowerParam defs;
    defs.AddParam("pProtocolo", nParType::String, "Protocolo").setRequerid(true);
    defs.AddParam("pEnviado", nParType::Boolean, "Enviado").setCtrlType(nCtrlType::CheckBox);
    // The combo shows the caption and keeps the value: a default of E appears as "Email" and is
    // returned as "E".
    defs.AddParam("pMeio", nParType::String, "Meio").setCtrlType(nCtrlType::Combo).setCtrlNameValues("Correio=C;Email=E")
        .SetValue(QStringLiteral("E"));
    DialogosTeste dialogos;
    TvEscFMovimentoTarefa d(defs);
    EXPECT_EQ(d.windowTitle(), "Movimento");
    EXPECT_EQ(d.size(), QSize(730, 250));
    ASSERT_TRUE(d.painel()->rotulo("pProtocolo"));
    EXPECT_TRUE(d.painel()->rotulo("pProtocolo")->text().contains("Protocolo"));
    auto* meio = qobject_cast<QComboBox*>(d.painel()->controle("pMeio"));
    ASSERT_TRUE(meio);
    EXPECT_EQ(meio->currentText(), "Email");   // the definition's default
    // The refusal is reported in one message, and the same dialog can be confirmed once the field
    // is filled.
    EXPECT_FALSE(d.Confirmar());               // the protocol is required
    EXPECT_EQ(dialogos.log().size(), 1);
    auto* protocolo = qobject_cast<QLineEdit*>(d.painel()->controle("pProtocolo"));
    protocolo->setText("P-9");
    // setText alone sends no editingFinished, so the signal is emitted by hand.
    emit protocolo->editingFinished();   // leaving the control
    qobject_cast<QCheckBox*>(d.painel()->controle("pEnviado"))->setChecked(true);
    ASSERT_TRUE(d.Confirmar()) << dialogos.log().join("\n").toStdString();
    // Values come in the order of the definitions, with a ticked box as "1" and the combo's value
    // in place of its caption.
    EXPECT_EQ(d.valores(), (QStringList{"P-9", "1", "E"}));
    EXPECT_EQ(defs.GetValues("pProtocolo"), "");   // the task's definitions stay as they are
}

TEST_P(TelasTarefa, BaixarPerguntaAntesDeFecharEGravaOsCamposDoMovimento)
{
    empresa(con(), 1, "Alfa");
    estab(con(), 1, 1, "Alfa Matriz");
    // The extra field is what makes saving this task ask for values in the "Movimento" dialog at
    // the end.
    tarefa(con(), {10, 2, "1.01", "Folha", 4, "3", 5, 0, 0,
                   campos({TnpqParamItem("pProtocolo").setCaption("Protocolo")})});
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    auto w = abrirBaixaMarco();
    ASSERT_TRUE(w);
    QMenu* menu = w->menuLista();
    ASSERT_TRUE(menu);
    QStringList itens;
    for (QAction* a : menu->actions())
        itens << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // The separator takes up position 2, so the menu is used by index below with "Executar" as
    // action 3; adding or moving an entry shifts these indexes.
    EXPECT_EQ(itens, (QStringList{"Marcar Todos", "Desmarcar Todos", "-", "Executar", "Salvar Alterações"}));
    auto* lista = qobject_cast<nCheckList*>(w->painel()->controle("pTarefa"));
    ASSERT_TRUE(lista);
    // Leaving "Ordenação" with Tab builds the list; "Executar" of the pop-up menu builds it again.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // sendEvent delivers the key to the control at once, without the window having to hold the
    // keyboard focus.
    QApplication::sendEvent(w->painel()->controle("pOrdem"), &tab);
    ASSERT_EQ(lista->lista()->count(), 1);
    // The row is added behind the window's back, so it can only appear if the list is built again.
    // The deletion further down checks the same in the other direction.
    movimento(con(), 1, 1, 10, dt("06/03/2025"), 1);
    menu->actions()[3]->trigger();
    ASSERT_EQ(lista->lista()->count(), 2);
    // ValorParaSQL writes the date as the connected engine expects it, which lets one statement
    // serve each engine.
    con().exec("delete from TAREFAMOVIM where DATATAREFA > " + ValorParaSQL(con(), dt("05/03/2025"), nTipoCampo::Data));
    menu->actions()[3]->trigger();
    ASSERT_EQ(lista->lista()->count(), 1);
    EXPECT_TRUE(lista->lista()->item(0)->text().contains("Alfa Matriz"));
    EXPECT_FALSE(w->acaoExecutar()->isEnabled());
    lista->lista()->item(0)->setCheckState(Qt::Checked);   // ticking enables saving
    EXPECT_TRUE(w->acaoExecutar()->isEnabled());

    {
        // The block ends this recorder before the next one, with a different answer, takes over.
        // Cancelling must leave both the window and the stored row as they were.
        DialogosTeste cancela({"Cancelar"});
        EXPECT_FALSE(w->close());
        EXPECT_TRUE(w->isVisible());
        ASSERT_EQ(cancela.log().size(), 1);
        EXPECT_TRUE(cancela.log()[0].contains("Atualizações não foram gravadas. Deseja Gravar?"));
    }
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "SITUACTAREFA", "CODIGOTAREFA = 10").toString(), "0");

    // "Sim" saves: the ticked line of a task with extra fields asks for them in the "Movimento" dialog.
    DialogosTeste grava({"Sim"});
    // The question itself is answered by grava, so the first modal window the timer meets is the
    // "Movimento" dialog. It has to be set up before close, which returns only after that dialog
    // is done.
    quandoAbrir<TvEscFMovimentoTarefa>([](TvEscFMovimentoTarefa& d) {
        qobject_cast<QLineEdit*>(d.painel()->controle("pProtocolo"))->setText("P-7");
        d.accept();
    });
    EXPECT_TRUE(w->close());
    // Two fields joined by ";" come back as a list. In VALORMOVIM each extra value is followed by
    // "|", so the single field gives "P-7|".
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "SITUACTAREFA;VALORMOVIM", "CODIGOTAREFA = 10"),
              QVariant(QVariantList{"1", "P-7|"}));
}

// "Marcar Todos" from the list's menu ticks every line; saving with the window's execute action writes
// them and rebuilds the list, which lists only the open lines: none are left.
TEST_P(TelasTarefa, BaixarTodasPelaJanelaGravaEReconstroiSoAsAbertas)
{
    empresa(con(), 1, "Alfa");
    for (int s = 1; s <= 3; ++s)
        estab(con(), 1, s, QStringLiteral("Filial %1").arg(s));
    tarefa(con(), {10, 2, "1.01", "Folha", 4, "3", 5, 0, 0});
    // Three establishments with 20 dates each make 60 open rows. With the closed one of 25 March
    // the table holds 61, which is the count of closed rows expected after saving.
    for (int s = 1; s <= 3; ++s)
        for (int d = 1; d <= 20; ++d)
            movimento(con(), 1, s, 10, QDate(2025, 3, d), 1);
    movimento(con(), 1, 1, 10, QDate(2025, 3, 25), 1, "1");   // already done: not listed
    DialogosTeste dialogos;
    auto w = abrirBaixaMarco();
    ASSERT_TRUE(w);
    TvEscDPBaixarTarefas& dp = *w->baixar();
    auto* lista = qobject_cast<nCheckList*>(w->painel()->controle("pTarefa"));
    QMenu* menu = w->menuLista();
    ASSERT_TRUE(lista && menu);
    menu->actions()[3]->trigger();   // Executar
    ASSERT_EQ(lista->lista()->count(), 60);
    EXPECT_FALSE(w->acaoExecutar()->isEnabled());
    menu->actions()[0]->trigger();   // Marcar Todos
    int marcadas = 0;
    for (int i = 0; i < lista->lista()->count(); ++i)
        marcadas += lista->lista()->item(i)->checkState() == Qt::Checked;
    EXPECT_EQ(marcadas, 60);
    ASSERT_TRUE(w->acaoExecutar()->isEnabled());
    w->acaoExecutar()->trigger();
    // Lets queued events run before the list is checked, so a rebuild that was put off has taken
    // place.
    QApplication::processEvents();
    EXPECT_EQ(contar(con(), "TAREFAMOVIM", "SITUACTAREFA = '1'"), 61);
    EXPECT_EQ(lista->lista()->count(), 0);
    // The process's own lines must be empty as well, not just the widget that shows them.
    EXPECT_EQ(dp.linhas().size(), 0u);
    EXPECT_FALSE(w->acaoExecutar()->isEnabled());

    // The same with the F4 key and with "Salvar Alterações" of the menu, after ticking again.
    const std::vector<std::function<void()>> gravacoes{
        [&] {
            QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
            // The key goes to the list, where the focus would be after ticking, and must still
            // reach the window's save action. Press and release are both sent, as a real key does.
            QApplication::sendEvent(lista->lista(), &f4);
            QKeyEvent f4solta(QEvent::KeyRelease, Qt::Key_F4, Qt::NoModifier);
            QApplication::sendEvent(lista->lista(), &f4solta);
        },
        [&] { menu->actions()[4]->trigger(); }};
    for (size_t g = 0; g < gravacoes.size(); ++g) {
        // Names the case in a failure message: 0 is the F4 key, 1 the menu entry.
        SCOPED_TRACE(g);
        // Reopens the 60 rows of 1 to 20 March. The row of the 25th falls outside the date limit
        // and stays closed, so the same counts of 60 and 61 hold in each round.
        con().exec("update TAREFAMOVIM set SITUACTAREFA = '0' where DATATAREFA < " +
                   ValorParaSQL(con(), QDate(2025, 3, 25), nTipoCampo::Data));
        // The rows were reopened by SQL, so the emptied list has to be built again before anything
        // can be ticked.
        menu->actions()[3]->trigger();
        ASSERT_EQ(lista->lista()->count(), 60);
        menu->actions()[0]->trigger();
        gravacoes[g]();
        QApplication::processEvents();
        EXPECT_EQ(contar(con(), "TAREFAMOVIM", "SITUACTAREFA = '1'"), 61);
        EXPECT_EQ(lista->lista()->count(), 0);
        EXPECT_FALSE(w->acaoExecutar()->isEnabled());
    }
    // Saving left nothing ticked, so the window closes although no answer to a question was
    // prepared.
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(dialogos.log().filter("Erro").isEmpty()) << dialogos.log().join("\n").toStdString();
}

// Clicks "Configurar..." of a parameter-set field; `f` gets the dialog's panel and answers whether to
// press OK. Returns the aliases shown.
QStringList configurar(TnFrmCadastro& w, const QString& campo, std::function<bool(nPainelParametros&)> f)
{
    QStringList mostrados;
    // A parameter-set field is edited through a button, not a text control; another kind of
    // control fails here before a dialog is awaited.
    auto* botao = qobject_cast<QPushButton*>(w.controleCampo(campo));
    EXPECT_TRUE(botao);
    if (!botao)
        return {};
    // QDialog as the type lets through whichever dialog opens; the panel found inside it is what
    // shows that it is the right one.
    quandoAbrir<QDialog>([&](QDialog& d) {
        auto* painel = d.findChild<nPainelParametros*>();
        if (!painel) {
            ADD_FAILURE() << "no parameter panel";
            d.reject();
            return;
        }
        mostrados = painel->aliases();
        if (f(*painel))
            d.accept();
        else
            d.reject();
    });
    // click returns only after the modal dialog has closed, so mostrados is filled by then and the
    // references captured above are still valid.
    botao->click();
    return mostrados;
}

QString texto(nPainelParametros& p, const QString& alias)
{
    return nTextoWidget(p.controle(alias));
}

// Returns void because ASSERT_TRUE can be used only in a void function. The emitted signal does
// what leaving the control would do.
void digitar(nPainelParametros& p, const QString& alias, const QString& t)
{
    auto* e = qobject_cast<QLineEdit*>(p.controle(alias));
    ASSERT_TRUE(e) << alias.toStdString();
    e->setText(t);
    emit e->editingFinished();
}

TEST_P(TelasTarefa, ConfigurarDoMovimentoMostraOsCamposDaTarefaEGravaOsValores)
{
    empresa(con(), 1, "Alfa");
    estab(con(), 1, 1, "Alfa Matriz");
    tarefa(con(), {10, 2, "1.01", "Folha", 4, "3", 5, 0, 0,
                   campos({TnpqParamItem("pProtocolo").setCaption("Protocolo"),
                           TnpqParamItem("pQtde", nParType::Integer).setCaption("Quantidade")})});
    tarefa(con(), {11, 2, "1.02", "Guias", 4, "3", 5, 0, 0, campos({TnpqParamItem("pGuia").setCaption("Guia")})});
    // Values as the generator and the bulk completion write them.
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1, "0", "P-1|3|");
    movimento(con(), 1, 1, 11, dt("05/03/2025"), 1, "0", "");
    usuario(con(), 4, "Ana");
    DialogosTeste dialogos;
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefaMovim");
    ASSERT_TRUE(w);
    // The current row decides which task's definitions the dialog shows, so each step first moves
    // to the movement it is about.
    ASSERT_TRUE(w->cds().Locate("CODIGOTAREFA", 10));
    const QStringList mostrados = configurar(*w, "VALORMOVIM", [](nPainelParametros& p) {
        EXPECT_EQ(texto(p, "pProtocolo"), "P-1");
        EXPECT_EQ(texto(p, "pQtde"), "3");
        digitar(p, "pProtocolo", "P-2");
        return true;
    });
    EXPECT_EQ(mostrados, (QStringList{"pProtocolo", "pQtde"}));
    ASSERT_TRUE(w->Gravar()) << dialogos.log().join("\n").toStdString();
    // Only the first value was typed; the 3 must survive in its place when the text is put
    // together again.
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "VALORMOVIM", "CODIGOTAREFA = 10").toString(), "P-2|3|");

    // Another task's movement shows that task's fields, an empty value with them.
    ASSERT_TRUE(w->cds().Locate("CODIGOTAREFA", 11));
    EXPECT_EQ(configurar(*w, "VALORMOVIM",
                         [](nPainelParametros& p) {
                             // An empty stored text still gives the task's full set of fields,
                             // each of them blank.
                             EXPECT_EQ(texto(p, "pGuia"), "");
                             digitar(p, "pGuia", "G-5");
                             return true;
                         }),
              QStringList{"pGuia"});
    ASSERT_TRUE(w->Gravar()) << dialogos.log().join("\n").toStdString();
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAMOVIM", "VALORMOVIM", "CODIGOTAREFA = 11").toString(), "G-5|");

    // Changing the task of a new movement changes the fields shown.
    ASSERT_TRUE(w->Inserir());
    ASSERT_TRUE(w->DigitarCampo("CODIGOEMPRESA", "1"));
    ASSERT_TRUE(w->DigitarCampo("CODIGOESTAB", "1"));
    ASSERT_TRUE(w->DigitarCampo("CODIGOTAREFA", "10"));
    // Answering false cancels the dialog: only the fields shown matter here, and the new record's
    // value is left alone.
    EXPECT_EQ(configurar(*w, "VALORMOVIM", [](nPainelParametros&) { return false; }),
              (QStringList{"pProtocolo", "pQtde"}));
    // The record has not been saved, so the fields must follow the code just typed and not a
    // stored one.
    ASSERT_TRUE(w->DigitarCampo("CODIGOTAREFA", "11"));
    EXPECT_EQ(configurar(*w, "VALORMOVIM", [](nPainelParametros&) { return false; }), QStringList{"pGuia"});
    // Drops the unfinished movement, so it is never written.
    w->Cancelar();
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join("\n").toStdString();
}

TEST_P(TelasTarefa, RotuloDoDiaSegueOPeriodo)
{
    DialogosTeste dialogos;
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefa");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Inserir());
    // The label belongs to the control's wrapper and not to the Qt widget, so this test asks for
    // the wrapper where others use controleCampo.
    auto* dia = static_cast<nQtControl*>(w->EdFindFieldControl("PERIODOTAREFADIA"));
    ASSERT_TRUE(dia && dia->label());
    const struct {
        const char* periodo;
        const char* rotulo;
    } casos[] = {{"2", "Dia Decêndio:"}, {"3", "Dia Quinzena:"}, {"4", "Dia Mês:"}};
    for (const auto& c : casos) {
        // All cases run on the same unsaved record, so the label has to change with each typed
        // period.
        ASSERT_TRUE(w->DigitarCampo("PERIODOTAREFA", c.periodo));
        // The captions are plain char text with accented letters, hence the explicit UTF-8
        // conversion before comparing.
        EXPECT_EQ(dia->label()->text(), QString::fromUtf8(c.rotulo)) << c.periodo;
    }
    w->Cancelar();
}

// A key typed into an edit: pressed (the text goes in) and released.
void tecla(QWidget* w, Qt::Key key, const QString& t)
{
    // A line edit inserts the text carried by the event and not the key code, so both are passed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
    QApplication::sendEvent(w, &release);
}

TEST_P(TelasTarefa, ClassificacaoMostraAMascaraEnquantoEDigitada)
{
    DialogosTeste dialogos;
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefa");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Inserir());
    auto* classif = qobject_cast<QLineEdit*>(w->controleCampo("CLASSIFTAREFA"));
    ASSERT_TRUE(classif);
    classif->setFocus();
    tecla(classif, Qt::Key_4, "4");
    tecla(classif, Qt::Key_0, "0");
    tecla(classif, Qt::Key_2, "2");
    // Three digits were typed under the mask 9.99.999, and the field put in the point after the
    // first. The cursor at 4 is the end of "4.02", ready for the next digit.
    EXPECT_EQ(classif->text(), "4.02");
    EXPECT_EQ(classif->cursorPosition(), 4);
    tecla(classif, Qt::Key_A, "a");   // refused by the valid characters, and no key of the help
    EXPECT_EQ(classif->text(), "4.02");
    w->Cancelar();
}

TEST_P(TelasTarefa, ListaDeMesesFicaMaisAlta)
{
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefa");
    ASSERT_TRUE(w);
    auto* meses = qobject_cast<nCheckList*>(w->controleCampo("PERIODOTAREFAMES"));
    ASSERT_TRUE(meses);
    QList<QPair<QString, QString>> opcoes;
    // Copies the texts and values of the window's list, so the comparison list below has the same
    // content.
    for (int i = 0; i < meses->lista()->count(); ++i)
        opcoes << qMakePair(meses->lista()->item(i)->text(), meses->lista()->item(i)->data(Qt::UserRole).toString());
    // A plain list with the same options shows the height it would have by itself. Comparing the
    // two keeps the check on the added 47 pixels and off the height of a text line.
    nCheckList natural(opcoes);
    EXPECT_EQ(meses->minimumHeight() - natural.minimumHeight(), 47);
}

TEST_P(TelasTarefa, PrevisaoEmHorasAceitaHorasEMinutos)
{
    empresa(con(), 1, "Alfa");
    estab(con(), 1, 1, "Alfa Matriz");
    tarefa(con(), {10, 2, "1.01", "Folha"});
    usuario(con(), 4, "Ana");
    DialogosTeste dialogos;
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefaEstab");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Inserir());
    ASSERT_TRUE(w->DigitarCampo("CODIGOEMPRESA", "1"));
    ASSERT_TRUE(w->DigitarCampo("CODIGOESTAB", "1"));
    ASSERT_TRUE(w->DigitarCampo("CODIGOTAREFA", "10"));
    auto* previsao = qobject_cast<QLineEdit*>(w->controleCampo("PREVISAOHORA"));
    ASSERT_TRUE(previsao);
    previsao->setFocus();
    // Removes whatever the new record put there, so the text checked below is only what the keys
    // typed.
    previsao->clear();
    tecla(previsao, Qt::Key_2, "2");
    // Sent as a key and not with setText, so the field's own check of typed characters has to let
    // the colon through.
    tecla(previsao, Qt::Key_Colon, ":");
    tecla(previsao, Qt::Key_3, "3");
    tecla(previsao, Qt::Key_0, "0");
    EXPECT_EQ(previsao->text(), "2:30");
    ASSERT_TRUE(w->Gravar()) << dialogos.log().join("\n").toStdString();
    // The forecast is stored in minutes: 2 * 60 + 30 = 150.
    EXPECT_EQ(PegarValorCampo(con(), "TAREFAESTAB", "PREVISAOHORA", "CODIGOTAREFA = 10").toInt(), 150);
}

TEST_P(TelasTarefa, SalvarDaBaixaUsaOValorAindaNoCampoEAListaCresceComAJanela)
{
    empresa(con(), 1, "Alfa");
    estab(con(), 1, 1, "Alfa Matriz");
    tarefa(con(), {10, 2, "1.01", "Folha"});
    movimento(con(), 1, 1, 10, dt("05/03/2025"), 1);
    DialogosTeste dialogos;
    // Not opened through abrirBaixaMarco, which would set pDataFim beforehand; here the final date
    // must reach the process from the control alone.
    auto w = abrir<TvEscFPBaixarTarefas>("TvEscDPBaixarTarefas");
    ASSERT_TRUE(w);
    TvEscDPBaixarTarefas& dp = *w->baixar();
    dp.SetParam("pCodigoTarefa", "10");
    dp.SetParam("pData", "01/03/2025");
    w->painel()->DisplayParamsLoad();
    // The final date is typed and the cursor stays in it: "Salvar" (F5) takes it first.
    QWidget* fim = w->painel()->controle("pDataFim");
    ASSERT_TRUE(fim);
    nDefinirTextoWidget(fim, "31/03/2025");
    nIAction* salvar = w->FindAction("actSalvar");
    ASSERT_TRUE(salvar);
    // The control has not been left, so its text is still pending when the action starts. The
    // action has to take it over first; the one line listed afterwards shows that the movement of
    // 5 March was found.
    salvar->trigger();
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join("\n").toStdString();
    auto* lista = qobject_cast<nCheckList*>(w->painel()->controle("pTarefa"));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->lista()->count(), 1);
    // A parameter without a caption shows no label (not its alias).
    ASSERT_TRUE(w->painel()->rotulo("pTarefa"));
    EXPECT_EQ(w->painel()->rotulo("pTarefa")->text(), "");

    // The first size is set and laid out before measuring, so that antes is a settled height.
    w->resize(760, 560);
    QApplication::processEvents();
    const int antes = lista->lista()->height();
    w->resize(760, 900);
    QApplication::processEvents();
    // The window gains 340 pixels in height, and the list has to take more than 200 of them.
    EXPECT_GT(lista->lista()->height(), antes + 200);
}

TEST_P(TelasTarefa, CampoDesabilitadoNaoAbre)
{
    DialogosTeste dialogos;
    auto w = abrir<TnFrmCadastro>("TvEscDMTarefa");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->Inserir());
    // A synthetic task (a heading) has no period: its combo cannot be opened.
    ASSERT_TRUE(w->DigitarCampo("TIPOTAREFA", "1"));
    // The same combo is checked under both types: changing the typed type must switch it on again
    // without saving the record.
    auto* periodo = qobject_cast<QComboBox*>(w->controleCampo("PERIODOTAREFA"));
    ASSERT_TRUE(periodo);
    EXPECT_FALSE(periodo->isEnabled());
    ASSERT_TRUE(w->DigitarCampo("TIPOTAREFA", "2"));
    EXPECT_TRUE(periodo->isEnabled());
    w->Cancelar();
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join("\n").toStdString();
}

TEST_P(TelasTarefa, AlterarEstruturaMostraAMascaraAtual)
{
    auto w = abrir<TnFrmPowerParam>("TvEscDPAlterarClassifTarefa");
    ASSERT_TRUE(w);
    // The mask is the one the fixture's SetUp stores. It is shown for information and cannot be
    // edited, as the next check confirms.
    EXPECT_EQ(nTextoWidget(w->painel()->controle("pMascAtual")), "9.99.999");
    EXPECT_FALSE(w->painel()->controle("pMascAtual")->isEnabled());
}

// A period chosen in the main window reaches the open "Movimento de Tarefas": it shows the rows of the
// new period, not those of the period it was opened with; F5 reads with the period in force too.
TEST_P(TelasTarefa, PeriodoEscolhidoChegaAJanelaAberta)
{
    empresa(con(), 1, "Alfa");
    estab(con(), 1, 1, "Matriz");
    tarefa(con(), {10, 2, "1.01.001", "ICMS"});
    tarefaEstab(con(), 1, 1, 10);
    // One date in March and two in April, so each period chosen below gives a different list.
    for (const char* d : {"10/03/2025", "10/04/2025", "20/04/2025"})
        movimento(con(), 1, 1, 10, dt(d), 2);
    nInstalarJanelas();   // as the program starts: the selection's step refreshes the open windows
    // The class has to be set before nCriarDMSelecao, so that the selection it creates is of this
    // type.
    nSetDMSelecaoClass([] { return new TvEscDMSelecao; });
    nDMPtr<TnDMSelecao> sel = nCriarDMSelecao();
    // Clears both hooks even when an ASSERT ends the test early. Declared after sel, it is
    // destroyed before it.
    struct Restaurar {
        ~Restaurar()
        {
            nSetSelecaoDialogo({});
            nSetDMSelecaoClass({});
        }
    } restaurar;
    const auto escolher = [](QString ini, QString fim) {
        // Takes the place of the period dialog: it fills the first control with the start and the
        // second with the end, then confirms. The dates are captured by value because escolher has
        // returned by the time the hook runs.
        nSetSelecaoDialogo([ini, fim](TnSelecaoForm& form) {
            nFrmSelecao d(form);
            nDefinirTextoWidget(d.controle(0), ini);
            nDefinirTextoWidget(d.controle(1), fim);
            EXPECT_TRUE(d.confirmar());
        });
    };
    TvEscSMenu menu;
    menu.MontarMenu();
    escolher("01/03/2025", "31/03/2025");
    ASSERT_TRUE(menu.SelecionarPeriodo());

    auto w = abrir<TnFrmCadastro>("TvEscDMTarefaMovim");
    ASSERT_TRUE(w);
    // The same dataset is read throughout, and the window is not reopened, so a new list of dates
    // can only come from a refresh.
    TnClientDataSet& cds = *PegarCDS(w->dm());
    const auto datas = [&] {
        QStringList out;
        for (cds.First(); !cds.Eof(); cds.Next())
            out << cds.FieldByName("DATATAREFA").asString();
        return out;
    };
    EXPECT_EQ(datas(), QStringList{"10/03/2025"});

    escolher("01/04/2025", "30/04/2025");
    ASSERT_TRUE(menu.SelecionarPeriodo());
    EXPECT_EQ(menu.nStatusBar()->panelText(3), "Período: 01/04/2025 a 30/04/2025");
    // The test itself does not refresh the window; choosing the period in the menu has to do it.
    EXPECT_EQ(datas(), (QStringList{"10/04/2025", "20/04/2025"}));

    // The period changed without the main window's step: F5 still reads with the one in force.
    sel->nSelecao().SetValues("DATATAREFA_MAIORIGUAL", "15/04/2025");
    bool f5 = false;
    // The action is found by its shortcut, so the test does not depend on its name.
    for (QAction* a : w->findChildren<QAction*>())
        if (a->shortcuts().contains(QKeySequence(Qt::Key_F5))) {
            a->trigger();
            f5 = true;
            break;
        }
    // Without this check a missing F5 action would show up only as a wrong list of dates.
    ASSERT_TRUE(f5);
    EXPECT_EQ(datas(), QStringList{"20/04/2025"});
}

VESC_DB_TEST_SUITE(TelasTarefa);

} // namespace
