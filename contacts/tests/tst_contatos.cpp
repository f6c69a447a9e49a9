// Contacts with their telephones: the messaging-address rule per kind, the code limits, the extension
// stored as 0, the list of contacts with telephones kept in step with what is posted, the telephone
// picked in that list selected in the contact's grid, and the consultation offered to every module.
#include "ContatoFixture.h"

#include "FakeForm.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "vEscDCContatoComFone_U.h"
#include "vEscDCContato_U.h"
#include "vEscDMContatoFone_U.h"
#include "vEscDMContato_U.h"

namespace {

class Contatos : public ContatoTest {
protected:
    nDMPtr<TvEscDMContato> contato(FakeForm* form = nullptr)
    {
        auto c = abrir<TvEscDMContato>("TvEscDMContato");
        c->Configurar(form);
        return c;
    }
    nDMPtr<TvEscDCContatoComFone> lista() { return abrir<TvEscDCContatoComFone>("TvEscDCContatoComFone"); }
    static QStringList linhasLista(TvEscDCContatoComFone& l)
    {
        return linhasDe(l.cds(), {"CODIGOCONTATO", "NOMECONTATO", "DDD", "FONE", "RAMAL"});
    }
};

TEST_P(Contatos, AddressesAreTypedAndRequiredOnlyWhileTheirKindIsNotNone)
{
    FakeForm form;
    auto c = contato(&form);
    TnClientDataSet& ds = c->cds();
    ds.Append();
    ds.FieldByName("NOMECONTATO").setText("Carla Dias");
    TnField& msg = ds.FieldByName("MSGINSTANTANEAEND");
    TnField& voz = ds.FieldByName("VOZIPEND");
    EXPECT_FALSE(msg.Enabled);
    EXPECT_FALSE(msg.Required);
    EXPECT_FALSE(voz.Enabled);

    ds.FieldByName("MSGINSTANTANEA").setText("MSN");
    EXPECT_TRUE(msg.Enabled);
    EXPECT_TRUE(msg.Required);
    EXPECT_TRUE(form.definicoesAlteradas.contains("MSGINSTANTANEAEND"));
    EXPECT_FALSE(voz.Enabled) << "the other kind keeps its own state";
    msg.setText("carla@msn.com");
    ds.FieldByName("MSGINSTANTANEA").setText("Nenhum");
    EXPECT_TRUE(msg.isNull()) << "choosing Nenhum clears the address";
    EXPECT_FALSE(msg.Enabled);
    EXPECT_FALSE(msg.Required);
    ds.Cancel();

    // A required address left empty is refused; "Nenhum" stores no address even when one came with it.
    EXPECT_EQ(recusa(*c, {{"NOMECONTATO", "Carla Dias"}, {"MSGINSTANTANEA", "MSN"}}, nModoPost::Inserir),
              "MSGINSTANTANEAEND: " + nFormat(vEscSCampoObrigatorio, {"Endereço"}));
    EXPECT_EQ(recusa(*c, {{"NOMECONTATO", "Carla Dias"}, {"VOZIP", "Skype"}, {"VOZIPEND", "carla.dias"}}, nModoPost::Inserir),
              QString());
    EXPECT_EQ(linhas("select CODIGOCONTATO, VOZIP, VOZIPEND from CONTATO where NOMECONTATO = 'Carla Dias'"),
              QStringList{"3 1 carla.dias"});
    EXPECT_EQ(recusa(*c, {{"CODIGOCONTATO", "3"}, {"VOZIP", "Nenhum"}}), QString());
    EXPECT_EQ(linhas("select VOZIP, VOZIPEND from CONTATO where CODIGOCONTATO = 3"), QStringList{"0 -"});
    // Moving to a record shows its own state.
    ASSERT_TRUE(ds.Locate("CODIGOCONTATO", 1));
    EXPECT_FALSE(voz.Enabled);
}

TEST_P(Contatos, CodesOutsideTheirLimitsAreRefusedWithTheFieldsMessage)
{
    auto c = contato();
    for (const char* codigo : {"0", "1000000"})
        EXPECT_EQ(recusa(*c, {{"CODIGOCONTATO", codigo}, {"NOMECONTATO", "X"}}, nModoPost::Inserir),
                  "CODIGOCONTATO: Código contato inválido!")
            << codigo;
    EXPECT_EQ(recusa(*c, {{"CODIGOCONTATO", "999999"}, {"NOMECONTATO", "Último"}}, nModoPost::Inserir), QString());
    auto tipo = abrir<TnDMClientDataSet>("TvEscDMContatoTipo");
    EXPECT_EQ(recusa(*tipo, {{"CODIGOTIPOCONTATO", "10000"}, {"DESCRTIPOCONTATO", "X"}}, nModoPost::Inserir),
              "CODIGOTIPOCONTATO: Código do tipo contato inválido!");
    // A new type proposes the next free code and generates cost entries unless told otherwise.
    EXPECT_EQ(recusa(*tipo, {{"DESCRTIPOCONTATO", "Visita"}}, nModoPost::Inserir), QString());
    EXPECT_EQ(linhas("select CODIGOTIPOCONTATO, GERARAPONTCUSTO from CONTATOTIPO where DESCRTIPOCONTATO = 'Visita'"),
              QStringList{"3 1"});
}

TEST_P(Contatos, TelephonesFollowTheirContactAndAnEmptyExtensionIsZero)
{
    auto c = contato();
    TvEscDMContatoFone& fones = c->fones();
    ASSERT_TRUE(c->cds().Locate("CODIGOCONTATO", 1));
    EXPECT_EQ(linhasDe(fones.cds(), {"DDD", "FONE", "RAMAL"}), (QStringList{"11 33331000 0", "11 988882000 0"}));
    ASSERT_TRUE(c->cds().Locate("CODIGOCONTATO", 2));
    EXPECT_TRUE(fones.cds().IsEmpty());
    EXPECT_EQ(recusa(fones, {{"DDD", "21"}, {"FONE", "25550101"}, {"RAMAL", ""}}, nModoPost::Inserir), QString());
    EXPECT_EQ(recusa(fones, {{"DDD", "21"}, {"FONE", "25550101"}, {"RAMAL", "12"}}, nModoPost::Inserir), QString());
    EXPECT_EQ(linhas("select CODIGOCONTATO, DDD, FONE, RAMAL from CONTATOFONE where CODIGOCONTATO = 2 order by RAMAL"),
              (QStringList{"2 21 25550101 0", "2 21 25550101 12"}));
    // The same four-part key twice is refused.
    EXPECT_NE(recusa(fones, {{"DDD", "21"}, {"FONE", "25550101"}}, nModoPost::Inserir), QString());

    // Deleting the contact deletes its telephones.
    c->cds().Delete();
    EXPECT_EQ(linhas("select count(*) from CONTATOFONE where CODIGOCONTATO = 2"), QStringList{"0"});
    EXPECT_EQ(linhas("select count(*) from CONTATO where CODIGOCONTATO = 2"), QStringList{"0"});
    EXPECT_EQ(c->cds().MsgDelete, vEscSExclusaoContato);
}

TEST_P(Contatos, OpenListOfContactsWithTelephonesFollowsWhatIsPosted)
{
    auto l = lista();
    l->cds().setIndexName("_1");
    EXPECT_EQ(linhasLista(*l), (QStringList{"1 Ana Souza 11 33331000 0", "1 Ana Souza 11 988882000 0"}))
        << "a contact without telephones is not listed when the list is read";

    auto c = contato();
    // A new contact shows as one row without telephone; its first telephone fills that row, the second
    // adds a row with its name.
    c->post({{"NOMECONTATO", "Carla Dias"}}, nModoPost::Inserir);
    EXPECT_TRUE(linhasLista(*l).contains("3 Carla Dias 0 0 0")) << linhasLista(*l).join("|").toStdString();
    c->fones().post({{"DDD", "41"}, {"FONE", "30301111"}}, nModoPost::Inserir);
    c->fones().post({{"DDD", "41"}, {"FONE", "30302222"}, {"RAMAL", "5"}}, nModoPost::Inserir);
    EXPECT_EQ(linhasLista(*l), (QStringList{"1 Ana Souza 11 33331000 0", "1 Ana Souza 11 988882000 0",
                                            "3 Carla Dias 41 30301111 0", "3 Carla Dias 41 30302222 5"}));

    // Renaming a contact renames each of its rows; changing a telephone's note adds no row.
    ASSERT_TRUE(c->cds().Locate("CODIGOCONTATO", 1));
    c->post({{"CODIGOCONTATO", "1"}, {"NOMECONTATO", "Ana Souza Reis"}}, nModoPost::Alterar);
    c->fones().post({{"DDD", "11"}, {"FONE", "988882000"}, {"RAMAL", "0"}, {"OBSERVFONECONTATO", "Particular"}},
                    nModoPost::Alterar);
    EXPECT_EQ(linhasLista(*l), (QStringList{"1 Ana Souza Reis 11 33331000 0", "1 Ana Souza Reis 11 988882000 0",
                                            "3 Carla Dias 41 30301111 0", "3 Carla Dias 41 30302222 5"}));
    ASSERT_TRUE(l->cds().Locate("CODIGOCONTATO;FONE", {1, 988882000}));
    EXPECT_EQ(l->cds().FieldByName("OBSERVFONECONTATO").asString(), "Particular");

    // Deleting a telephone removes exactly its row.
    ASSERT_TRUE(c->fones().cds().Locate("FONE", 33331000));
    c->fones().cds().Delete();
    EXPECT_EQ(linhasLista(*l), (QStringList{"1 Ana Souza Reis 11 988882000 0", "3 Carla Dias 41 30301111 0",
                                            "3 Carla Dias 41 30302222 5"}));

    // A new contact without telephones is dropped when the list is read again; deleting a contact takes
    // its rows.
    c->post({{"NOMECONTATO", "Davi Rocha"}}, nModoPost::Inserir);
    EXPECT_TRUE(linhasLista(*l).contains("4 Davi Rocha 0 0 0"));
    ASSERT_TRUE(c->cds().Locate("CODIGOCONTATO", 3));
    c->cds().Delete();
    EXPECT_EQ(linhasLista(*l), (QStringList{"1 Ana Souza Reis 11 988882000 0", "4 Davi Rocha 0 0 0"}));
    l->Close();
    l->Open();
    l->cds().setIndexName("_1");
    EXPECT_EQ(linhasLista(*l), QStringList{"1 Ana Souza Reis 11 988882000 0"});
}

TEST_P(Contatos, PickingATelephoneInTheListSelectsItInTheContactsGrid)
{
    con().exec("insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (1, 11, 33331000, 7)");
    auto c = contato();
    ASSERT_TRUE(c->cds().Locate("CODIGOCONTATO", 1));
    EXPECT_EQ(c->CamposConsulta(), (QStringList{"DDD", "FONE", "RAMAL"}));
    TnClientDataSet& f = c->fones().cds();
    EXPECT_EQ(f.RecNo(), 1);
    c->DepoisConsultar({{"DDD", 11}, {"FONE", 988882000}, {"RAMAL", 0}});
    EXPECT_EQ(f.FieldByName("FONE").asInteger(), 988882000);
    c->DepoisConsultar({{"DDD", 11}, {"FONE", 33331000}, {"RAMAL", 7}});
    EXPECT_EQ(f.FieldByName("RAMAL").asInteger(), 7);
    // A telephone that is not there (the row without telephone) leaves the grid where it is.
    c->DepoisConsultar({{"DDD", 0}, {"FONE", 0}, {"RAMAL", 0}});
    EXPECT_EQ(f.FieldByName("RAMAL").asInteger(), 7);
}

TEST_P(Contatos, ContactConsultationIsOfferedToEveryModule)
{
    nRegisterClasses<TvEscDCContato>(QStringLiteral("vEscApur"), true);
    for (const QList<int>& modulos : {QList<int>{nModulos::vEsc}, QList<int>{3}, QList<int>{2, 5}}) {
        TnActionList acoes;
        auto dc = CriarDM("TvEscDCContato");
        dc->GerarPrincAction(acoes, nModulos{modulos});
        ASSERT_EQ(acoes.size(), 1u);
        EXPECT_EQ(acoes.front()->Name, "actTvEscDCContato");
        EXPECT_EQ(acoes.front()->Category, "01 Cadastros\\30 Contatos\\00 Consultas");
        EXPECT_FALSE(acoes.front()->CriarMenu);
    }
    EXPECT_EQ(nClassPackage("TvEscDCContato"), "vEscApur");
    auto dc = abrir<TvEscDCContato>("TvEscDCContato");
    EXPECT_EQ(linhasDe(dc->cds(), {"CODIGOCONTATO", "NOMECONTATO", "EMAIL", "CODIGOEMPRESA"}),
              (QStringList{"1 Ana Souza ana@modelo.com.br 1", "2 Bruno Lima - -"}));
    dc->cds().setIndexName("_1");
    ASSERT_TRUE(dc->LocalizarIncremental("bru"));
    EXPECT_EQ(dc->cds().FieldByName("CODIGOCONTATO").asInteger(), 2);
    nRegisterClasses<TvEscDCContato>(QStringLiteral("vEscApur"), false);
}

} // namespace

VESC_DB_TEST_SUITE(Contatos);
