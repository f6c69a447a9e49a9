// The contact history window, offscreen, on each engine: a new conversation of a type that generates
// cost entries opens the variable cost entry modal, filled with the company and the day; saving it
// closes it, closing it unsaved keeps only the conversation.
#include "ContatoFixture.h"

#include "TnFrmCadastro.h"
#include "UiTestSupport.h"
#include "nJanelas.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

void register_costs(const QString& package, bool load);

namespace {

class HistoricoJanela : public ContatoTest {
protected:
    void SetUp() override
    {
        register_costs(QStringLiteral("vEscCad"), true);
        ContatoTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        nSetDialogs(&dialogos.dlg());
        con().exec("insert into OPCAOSISTEMA (CODIGOOPCAOSISTEMA, MASCCLASSIFCUSTOESCRIT) values (1, '9.99')");
        con().exec("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, "
                   "VALORCUSTO) values (1, 1, '1', 'Atendimento', 0)");
        con().exec("insert into CUSTOESCRIT (CODIGOCUSTOESCRIT, TIPOCUSTOESCRIT, CLASSIFCUSTOESCRIT, DESCRCUSTOESCRIT, "
                   "VALORCUSTO) values (7, 2, '1.01', 'Consultoria por Telefone', 150)");
    }
    void TearDown() override
    {
        janela.reset();
        ContatoTest::TearDown();
    }
    // While the cost entry is open `usuario` plays what the user does in it; what it saw is returned.
    QStringList conversar(const char* tipo, const char* quando, const std::function<void(TnFrmCadastro&)>& usuario)
    {
        visto.clear();
        QTimer::singleShot(0, janela.get(), [this, usuario] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* custo = qobject_cast<TnFrmCadastro*>(top);
                if (!custo || custo == janela.get() || !custo->isVisible())
                    continue;
                visto << custo->cadastro()->ClassName() << QString::number(custo->windowModality() == Qt::ApplicationModal)
                      << custo->cds().FieldByName("DATACUSTO").asString()
                      << custo->cds().FieldByName("CODIGOEMPRESA").asString();
                usuario(*custo);
            }
        });
        // A window left open would hold the test: it is closed after a while and said so.
        QTimer::singleShot(5000, janela.get(), [this] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* w = qobject_cast<TnFrmCadastro*>(top); w && w != janela.get() && w->isVisible()) {
                    visto << "still open";
                    w->close();
                }
        });
        TnFrmCadastro& w = *janela;
        EXPECT_TRUE(w.Inserir());
        for (const auto& [campo, valor] : {std::pair{"CODIGOCONTATO", "1"}, {"DATAHORACONTATO", quando},
                                           {"DURACAOCONTATO", "00:40"}, {"CODIGOTIPOCONTATO", tipo},
                                           {"DETALHCONTATO", "Dúvida sobre o DAS"}})
            EXPECT_TRUE(w.DigitarCampo(campo, valor)) << campo;
        EXPECT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
        QApplication::processEvents();
        return visto;
    }

    DialogosTeste dialogos;
    std::unique_ptr<TnFrmCadastro> janela;
    QStringList visto;   // what the user saw in the cost entry
};

TEST_P(HistoricoJanela, SavingTheCostEntryClosesItAndKeepsBoth)
{
    janela = nAbrirJanelaTeste<TnFrmCadastro>(QStringLiteral("TvEscDMContatoHistorico"));
    ASSERT_TRUE(janela);
    conversar("1", "05/03/2025 14:30:00", [](TnFrmCadastro& custo) {
        EXPECT_TRUE(custo.DigitarCampo("CODIGOCUSTOESCRIT", "7"));
        EXPECT_TRUE(custo.DigitarCampo("QTDECUSTO", "2"));
        EXPECT_TRUE(custo.Gravar());
    });
    EXPECT_EQ(visto, (QStringList{"TvEscDMCustoEscritApont", "1", "05/03/2025", "1"}));
    EXPECT_EQ(linhas("select CODIGOEMPRESA, CODIGOCUSTOESCRIT, QTDECUSTO, TOTALCUSTO from CUSTOESCRITAPONT").size(), 1);
    EXPECT_EQ(linhas("select DURACAOCONTATO from CONTATOHISTORICO"), QStringList{"40"});
}

TEST_P(HistoricoJanela, ClosingTheCostEntryUnsavedKeepsOnlyTheConversation)
{
    janela = nAbrirJanelaTeste<TnFrmCadastro>(QStringLiteral("TvEscDMContatoHistorico"));
    ASSERT_TRUE(janela);
    dialogos.dlg().addAnswer("Não");   // "discard the changes?" of the cost entry: do not save
    conversar("1", "05/03/2025 14:30:00", [](TnFrmCadastro& custo) { custo.close(); });
    ASSERT_EQ(visto.size(), 4) << visto.join("|").toStdString();
    EXPECT_EQ(linhas("select count(*) from CUSTOESCRITAPONT"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from CONTATOHISTORICO"), QStringList{"1"});
    // A type that generates none opens nothing.
    ASSERT_TRUE(janela->cds().Locate("CODIGOCONTATO", 1));
    conversar("2", "05/03/2025 16:00:00", [](TnFrmCadastro&) {});
    EXPECT_TRUE(visto.isEmpty()) << visto.join("|").toStdString();
}

} // namespace

VESC_DB_TEST_SUITE(HistoricoJanela);
