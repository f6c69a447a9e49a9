// The contact window, offscreen, on each engine: the telephone grid typed into (extension left empty,
// the open list of contacts with telephones following), the messaging address following its kind, and
// a telephone picked in the consultation selected in the grid.
#include "ContatoFixture.h"

#include "TnFraDetalhe.h"
#include "TnFrmCadastro.h"
#include "UiTestSupport.h"
#include "nConsultaUi.h"
#include "nJanelas.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

class ContatoJanela : public ContatoTest {
protected:
    void SetUp() override
    {
        ContatoTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        nSetDialogs(&dialogos.dlg());
    }
    void TearDown() override
    {
        janela.reset();
        nSetEscolhaConsulta({});
        ContatoTest::TearDown();
    }
    TnFrmCadastro& abrirContatos()
    {
        janela = nAbrirJanelaTeste<TnFrmCadastro>(QStringLiteral("TvEscDMContato"));
        return *janela;
    }
    static QStringList celulas(TnFraDetalhe& d) { return nCelulasDetalhe(d); }

    DialogosTeste dialogos;
    std::unique_ptr<TnFrmCadastro> janela;
};

TEST_P(ContatoJanela, TelephoneGridIsTypedIntoAndTheOpenListFollows)
{
    auto lista = abrir<TnDMClientDataSet>(QStringLiteral("TvEscDCContatoComFone"));
    TnFrmCadastro& w = abrirContatos();
    TnFraDetalhe* d = w.detalhe(QStringLiteral("TvEscDMContatoFone"));
    ASSERT_TRUE(d);
    ASSERT_TRUE(w.cds().Locate("CODIGOCONTATO", 2));
    QApplication::processEvents();
    EXPECT_TRUE(celulas(*d).isEmpty());
    // The contact's code is the master's: not a column of the grid.
    EXPECT_EQ(d->grade()->model()->columnCount(), 4);
    EXPECT_EQ(d->grade()->model()->headerData(0, Qt::Horizontal).toString(), QString("DDD Fone"));

    ASSERT_TRUE(d->Inserir());
    ASSERT_TRUE(d->Digitar(0, "DDD", "31"));
    ASSERT_TRUE(d->Digitar(0, "FONE", "32221234"));
    ASSERT_TRUE(d->Digitar(0, "RAMAL", ""));
    ASSERT_TRUE(d->Digitar(0, "OBSERVFONECONTATO", "Recepção"));
    ASSERT_TRUE(d->Gravar()) << dialogos.log().join("|").toStdString();
    EXPECT_EQ(celulas(*d), QStringList{"31|32221234|0|Recepção"});
    EXPECT_EQ(linhas("select CODIGOCONTATO, DDD, FONE, RAMAL, OBSERVFONECONTATO from CONTATOFONE where CODIGOCONTATO = 2"),
              QStringList{"2 31 32221234 0 Recepção"});
    // Bruno was not in the list when it was read (no telephone then): a telephone of his adds no row
    // there until the list is read again; Ana's rows are untouched.
    EXPECT_EQ(linhasDe(lista->cds(), {"CODIGOCONTATO", "FONE"}), (QStringList{"1 33331000", "1 988882000"}));

    // A second telephone for Ana through the grid adds a row to the list with her name.
    ASSERT_TRUE(w.cds().Locate("CODIGOCONTATO", 1));
    QApplication::processEvents();
    ASSERT_EQ(celulas(*d).size(), 2);
    ASSERT_TRUE(d->Inserir());
    ASSERT_TRUE(d->Digitar(2, "DDD", "11"));
    ASSERT_TRUE(d->Digitar(2, "FONE", "30004000"));
    ASSERT_TRUE(d->Digitar(2, "RAMAL", "21"));
    ASSERT_TRUE(d->Gravar()) << dialogos.log().join("|").toStdString();
    EXPECT_TRUE(linhasDe(lista->cds(), {"CODIGOCONTATO", "NOMECONTATO", "FONE", "RAMAL"}).contains("1 Ana Souza 30004000 21"));

    // Deleting from the grid asks, deletes the row and takes it out of the list.
    dialogos.dlg().addAnswer("Sim");
    ASSERT_TRUE(d->Excluir());
    EXPECT_EQ(celulas(*d).size(), 2);
    EXPECT_EQ(linhasDe(lista->cds(), {"CODIGOCONTATO", "FONE"}).size(), 2);
}

TEST_P(ContatoJanela, MessagingAddressFollowsItsKindOnTheWindow)
{
    TnFrmCadastro& w = abrirContatos();
    ASSERT_TRUE(w.cds().Locate("CODIGOCONTATO", 2));
    QApplication::processEvents();
    QWidget* endereco = w.controleCampo("MSGINSTANTANEAEND");
    ASSERT_TRUE(endereco);
    EXPECT_FALSE(endereco->isEnabled());
    ASSERT_TRUE(w.Alterar());
    ASSERT_TRUE(w.DigitarCampo("MSGINSTANTANEA", "MSN"));
    QApplication::processEvents();
    EXPECT_TRUE(endereco->isEnabled());
    // Saving without the address is refused; with it, saved.
    EXPECT_FALSE(w.Gravar());
    ASSERT_TRUE(w.DigitarCampo("MSGINSTANTANEAEND", "bruno@msn.com"));
    ASSERT_TRUE(w.Gravar()) << dialogos.log().join("|").toStdString();
    EXPECT_EQ(linhas("select MSGINSTANTANEA, MSGINSTANTANEAEND from CONTATO where CODIGOCONTATO = 2"),
              QStringList{"1 bruno@msn.com"});
}

TEST_P(ContatoJanela, TelephonePickedInTheConsultationIsSelectedInTheGrid)
{
    con().exec("insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (1, 11, 33331000, 7)");
    // The user picks Ana's third telephone (extension 7) in the list of contacts with telephones.
    QString aberta;
    nSetEscolhaConsulta([&](const QString& classe, TnDMClientDataSet& dm, const QStringList& campos) {
        aberta = classe;
        EXPECT_TRUE(dm.cds().Locate("CODIGOCONTATO;RAMAL", {1, 7}));
        return QList<QVariantList>{dm.cds().values(campos)};
    });
    TnFrmCadastro& w = abrirContatos();
    ASSERT_TRUE(w.cds().Locate("CODIGOCONTATO", 2));
    ASSERT_TRUE(w.Consultar());
    QApplication::processEvents();
    EXPECT_EQ(aberta, "TvEscDCContatoComFone");
    EXPECT_EQ(w.cds().FieldByName("CODIGOCONTATO").asInteger(), 1);
    TnFraDetalhe* d = w.detalhe(QStringLiteral("TvEscDMContatoFone"));
    ASSERT_TRUE(d);
    const int linha = d->modelo()->linhaAtual();
    ASSERT_EQ(linha, 1) << celulas(*d).join(" / ").toStdString();
    EXPECT_EQ(d->grade()->model()->index(linha, 2).data().toString(), "7");
}

} // namespace

VESC_DB_TEST_SUITE(ContatoJanela);
