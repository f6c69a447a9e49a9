// The contact history: the cost entry opened after a new conversation of a marked type with a company's
// contact (and only then), the look-ups read afresh after each insert, the day filter, and the duration
// typed as hours.
#include "ContatoFixture.h"

#include "FakeForm.h"
#include "vEscDMContatoHistorico_U.h"

void register_costs(const QString& package, bool load);

namespace {

// Modal windows as a test sees them: each request is recorded with the record its module was prepared
// with.
struct JanelasModais {
    JanelasModais()
    {
        nSetModalFormFactory([this](nDMPtr<TnDataModule> dm, const nPrepararModulo& preparar) {
            if (preparar)
                preparar(*dm);
            auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get());
            abertas << dm->ClassName() + (cad ? " " + cad->cds().FieldByName("DATACUSTO").asString() + " " +
                                                    cad->cds().FieldByName("CODIGOEMPRESA").asString()
                                              : QString());
        });
    }
    ~JanelasModais() { nSetModalFormFactory({}); }
    QStringList abertas;
};

class Historico : public ContatoTest {
protected:
    void SetUp() override
    {
        register_costs(QStringLiteral("vEscCad"), true);
        ContatoTest::SetUp();
    }
    nDMPtr<TvEscDMContatoHistorico> historico(FakeForm* form)
    {
        auto h = abrir<TvEscDMContatoHistorico>("TvEscDMContatoHistorico");
        h->Configurar(form);
        return h;
    }
    static void conversa(TvEscDMContatoHistorico& h, const char* contato, const char* quando, const char* tipo,
                         nModoPost modo = nModoPost::Inserir)
    {
        h.post({{"CODIGOCONTATO", contato}, {"DATAHORACONTATO", quando}, {"CODIGOTIPOCONTATO", tipo},
                {"CODIGOFORMACONTATO", "1"}, {"CODIGOUSUARIO", "1"}, {"DETALHCONTATO", "<p>Dúvida sobre o DAS</p>"}},
               modo);
    }
};

TEST_P(Historico, ANewConversationOfAMarkedTypeWithACompanysContactOpensTheCostEntry)
{
    JanelasModais modais;
    FakeForm form;
    auto h = historico(&form);
    struct {
        const char* contato;
        const char* quando;
        const char* tipo;
        const char* aberta;   // "" when none
    } casos[] = {
        {"1", "05/03/2025 14:30", "1", "TvEscDMCustoEscritApont 05/03/2025 1"},
        {"1", "06/03/2025 09:00", "2", ""},   // the type generates no cost entry
        {"2", "06/03/2025 10:00", "1", ""},   // the contact has no company
        {"1", "07/03/2025 08:15", "1", "TvEscDMCustoEscritApont 07/03/2025 1"},
    };
    for (const auto& c : casos) {
        modais.abertas.clear();
        conversa(*h, c.contato, c.quando, c.tipo);
        EXPECT_EQ(modais.abertas, *c.aberta ? QStringList{c.aberta} : QStringList{}) << c.contato << " " << c.quando;
    }
    // Editing a conversation never opens one, whatever its type.
    modais.abertas.clear();
    h->post({{"CODIGOCONTATO", "1"}, {"DATAHORACONTATO", "05/03/2025 14:30"}, {"DURACAOCONTATO", "0:45"}},
            nModoPost::Alterar);
    EXPECT_TRUE(modais.abertas.isEmpty());
    // Both look-ups are read again after each insert: a type changed meanwhile counts at once.
    con().exec("update CONTATOTIPO set GERARAPONTCUSTO = '0' where CODIGOTIPOCONTATO = 1");
    conversa(*h, "1", "08/03/2025 08:00", "1");
    EXPECT_TRUE(modais.abertas.isEmpty());
    con().exec("update CONTATO set CODIGOEMPRESA = 1 where CODIGOCONTATO = 2");
    con().exec("update CONTATOTIPO set GERARAPONTCUSTO = '1' where CODIGOTIPOCONTATO = 1");
    conversa(*h, "2", "08/03/2025 09:00", "1");
    EXPECT_EQ(modais.abertas, QStringList{"TvEscDMCustoEscritApont 08/03/2025 1"});
    EXPECT_EQ(linhas("select count(*) from CONTATOHISTORICO"), QStringList{"6"});
}

TEST_P(Historico, WithoutAWindowNoCostEntryIsAsked)
{
    JanelasModais modais;
    auto h = historico(nullptr);
    conversa(*h, "1", "05/03/2025 14:30", "1");
    EXPECT_TRUE(modais.abertas.isEmpty());
    EXPECT_TRUE(h->gerarApontamento());
    EXPECT_EQ(h->codigoEmpresa().toInt(), 1);
}

TEST_P(Historico, DayFilterShowsTheConversationsOfThatDayAtAnyHour)
{
    for (const char* quando : {"2025-03-04 23:59:00", "2025-03-05 00:00:00", "2025-03-05 08:10:00", "2025-03-05 23:59:30",
                               "2025-03-06 00:00:00"})
        con().exec(QStringLiteral("insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOTIPOCONTATO, "
                                  "DETALHCONTATO) values (1, '%1', 2, 'x')")
                       .arg(QString::fromLatin1(quando)));
    FakeForm form;
    auto h = historico(&form);
    auto horas = [&] { return linhasDe(h->cds(), {"DATAHORACONTATO"}); };
    EXPECT_EQ(horas().size(), 5);
    h->FiltrarDataContato("05/03/2025");
    EXPECT_EQ(horas(), (QStringList{"05/03/2025 00:00", "05/03/2025 08:10", "05/03/2025 23:59:30"}));
    h->FiltrarDataContato("não é data");
    EXPECT_EQ(horas().size(), 5);
    // The window's buttons: the day of the conversation under the cursor, then every day.
    ASSERT_TRUE(h->cds().Locate("DATAHORACONTATO", QDateTime(QDate(2025, 3, 6), QTime(0, 0))));
    form.action("actFiltrarDia")->trigger();
    EXPECT_EQ(horas(), QStringList{"06/03/2025 00:00"});
    form.action("actTodososDias")->trigger();
    EXPECT_EQ(horas().size(), 5);
}

TEST_P(Historico, DurationIsTypedAndShownAsHoursAndMinutes)
{
    FakeForm form;
    auto h = historico(&form);
    h->post({{"CODIGOCONTATO", "2"}, {"DATAHORACONTATO", "05/03/2025 10:00"}, {"CODIGOTIPOCONTATO", "2"},
             {"DURACAOCONTATO", "1:30"}, {"DETALHCONTATO", "<p>Reunião</p>"}},
            nModoPost::Inserir);
    EXPECT_EQ(linhas("select DURACAOCONTATO from CONTATOHISTORICO"), QStringList{"90"});
    EXPECT_EQ(h->cds().FieldByName("DURACAOCONTATO").displayText(), "01:30");
    // The detail is required; the type too.
    EXPECT_NE(recusa(*h, {{"CODIGOCONTATO", "2"}, {"DATAHORACONTATO", "05/03/2025 11:00"}, {"CODIGOTIPOCONTATO", "2"}},
                     nModoPost::Inserir),
              QString());
    EXPECT_NE(recusa(*h, {{"CODIGOCONTATO", "2"}, {"DATAHORACONTATO", "05/03/2025 11:00"}, {"DETALHCONTATO", "x"}},
                     nModoPost::Inserir),
              QString());
}

} // namespace

VESC_DB_TEST_SUITE(Historico);
