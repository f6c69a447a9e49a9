// The demo office's contacts: every partner and establishment has its contact with its telephones, the
// conversations point at registered contacts, types and users, and "Gerar Contatos" over the demo finds
// every partner's and establishment's contact already there.
#include "ContatoFixture.h"

#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "nAplicacao.h"
#include "TnDMPowerParam.h"
#include "nSQL.h"
#include "nRichText.h"
#include "vEscDPGerarContato_U.h"

namespace {

// Builds the demo office in a newly created schema and measures it with count queries, each
// answered by one number. The totals of partners, establishments and conversations are taken
// before the generation runs, because they are then the expected results of that run. SetUp has to
// leave a connection and a user in place, since the single test both queries the database and runs
// a process over it.
class DemoContatos : public ContatoTest {
protected:
    // DbTest::SetUp is called directly, so ContatoTest::SetUp does not run and schema, data and
    // user are prepared here. A skip inside the base only returns from the base, hence the check
    // before the connection is used.
    void SetUp() override
    {
        register_contacts(QStringLiteral("vEscCad"), true);
        suiteRegisterClasses();
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        suiteGerarEscritorioDemo(con());
        nAplicacao::instance().setConexao(&con());
        con().setCodigoUsuario(1);
    }
    // The query must name its number N. Without a row the result is -1, which no count can equal.
    long long contar(const QString& sql)
    {
        nQuery q(con(), sql);
        q.exec();
        return q.next() ? q.asLongLong("N") : -1;
    }
};

TEST_P(DemoContatos, ContactsTelephonesAndAYearOfConversations)
{
    const long long socios = contar("select count(*) N from SOCIO");
    const long long estabs = contar("select count(*) N from ESTAB");
    // An empty SOCIO would let the next equality hold as 0 = 0.
    ASSERT_GT(socios, 0);
    EXPECT_EQ(contar("select count(*) N from CONTATO where CODIGOSOCIO is not null"), socios);
    EXPECT_EQ(contar("select count(*) N from CONTATO where CODIGOESTAB is not null"), estabs);
    EXPECT_GT(contar("select count(*) N from CONTATO where CODIGOPESSOA is not null"), 0);
    EXPECT_GT(contar("select count(*) N from CONTATOFONE where OBSERVFONECONTATO = 'Fax'"), 0);
    EXPECT_EQ(contar("select count(*) N from CONTATOFONE F left join CONTATO C on (C.CODIGOCONTATO = F.CODIGOCONTATO) "
                     "where C.CODIGOCONTATO is null"),
              0);
    // An address only with its kind.
    EXPECT_EQ(contar("select count(*) N from CONTATO where (MSGINSTANTANEA = 0) <> (MSGINSTANTANEAEND is null)"), 0);
    // Without such a row the check above could pass on contacts that all lack an address.
    EXPECT_GT(contar("select count(*) N from CONTATO where MSGINSTANTANEA <> 0"), 0);

    const long long conversas = contar("select count(*) N from CONTATOHISTORICO");
    EXPECT_GT(conversas, contar("select count(*) N from CONTATO where CODIGOEMPRESA is not null"));
    // The inner joins drop a conversation whose contact, type or user does not exist, so equality
    // with the full count shows that none is dangling.
    EXPECT_EQ(contar("select count(*) N from CONTATOHISTORICO H join CONTATO C on (C.CODIGOCONTATO = H.CODIGOCONTATO) "
                     "join CONTATOTIPO T on (T.CODIGOTIPOCONTATO = H.CODIGOTIPOCONTATO) "
                     "join USUARIO U on (U.CODIGOUSUARIO = H.CODIGOUSUARIO) where C.CODIGOEMPRESA is not null"),
              conversas);
    EXPECT_GT(contar("select count(*) N from CONTATOHISTORICO H join CONTATOTIPO T on "
                     "(T.CODIGOTIPOCONTATO = H.CODIGOTIPOCONTATO) where T.GERARAPONTCUSTO = '1'"),
              0);
    const QString detalhe = PegarValorCampo(con(), "CONTATOHISTORICO", "DETALHCONTATO").toString();
    EXPECT_TRUE(nTextoRico(detalhe));
    EXPECT_FALSE(RTFToTXT(detalhe).contains('<'));

    // The generation over the demo: partners and establishments are all there already.
    nDMPtr<TnDataModule> dm = CriarDM("TvEscDPGerarContato");
    auto* dp = static_cast<TvEscDPGerarContato*>(dm.get());
    dp->setConexao(&con());
    dp->SetParam("pTipoGeracao", "0;1");
    dp->ExecutarProcesso();
    EXPECT_EQ(dp->gerados(), 0);
    EXPECT_EQ(dp->atualizados(), socios + estabs);
    EXPECT_EQ(contar("select count(*) N from CONTATOHISTORICO"), conversas);
}

} // namespace

VESC_DB_TEST_SUITE(DemoContatos);
