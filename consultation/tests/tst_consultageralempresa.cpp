// The company page of the general consultation on each engine: the composed texts of establishments and
// partners, the contacts one row per telephone, the configuration panel, and a company that lacks rows.
#include "ConsultaGeralFixture.h"
#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "nIPaginas.h"
#include "vEscConsultaGeralComum.h"
#include "vEscDPConsultaGeralEmpresa_U.h"

#include <gtest/gtest.h>

namespace {

// Checks what the company page shows for a company with full data and for one with little more
// than a name. SetUp inserts both and creates a single module, executar loads a company into it,
// and the tests read its datasets and its parameter panels, which follow the current row of the
// matching dataset. Because the module is kept between runs, a test can load company 15 and then
// 16 and see whether anything of the first remains. The telephone format is tested apart, as a
// plain function that needs no database.
class ConsultaEmpresa : public ConsultaGeralTest {
protected:
    void SetUp() override
    {
        ConsultaGeralTest::SetUp();
        // The base SetUp has returned before creating the schema when the test is skipped, so
        // neither the inserts nor the module may follow.
        if (IsSkipped())
            return;
        // Company 15 fills the composed texts and also holds their gaps: an address number 0, an
        // establishment without a trade name, a partner that is a firm, a telephone without area
        // code. Company 16 has one bare establishment and a history entry without a user.
        const char* sql[] = {
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (15, 'Padaria Sol')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (16, 'Oficina Lua')",
            "insert into ESTADO (SIGLAESTADO, NOMEESTADO) values ('SP', 'São Paulo')",
            "insert into MUNICIPIO (CODIGOMUNICIPIO, NOMEMUNICIPIO, SIGLAESTADO) values (3550308, 'São Paulo', 'SP')",
            "insert into TIPOLOGRADOURO (CODIGOTIPOLOGRADOURO, DESCRTIPOLOGRADOURO) values (1, 'Rua')",
            "insert into NATURJURIDICA (CODIGONATURJURIDICA, DESCRNATURJURIDICA) values (2062, 'Sociedade Empresária Limitada')",
            "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, CODIGOTIPOLOGRADOURO, ENDERECOESTAB, NUMEROENDERECO, "
            "COMPLEMENTOENDERECO, SIGLAESTADO, CODIGOMUNICIPIO, DDDFONE, NUMEROFONE, TIPOINSCR, INSCRFEDERAL, "
            "CODIGONATURJURIDICA, CAPITALSOCIAL) values (15, 1, 'Padaria Sol Ltda', 1, 'das Flores', 0, 'Loja 2', 'SP', "
            "3550308, 11, 32345678, 2, '12.345.678/0001-90', 2062, 150000.5)",
            "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, NOMEFANTASIAESTAB, CODIGOTIPOLOGRADOURO, ENDERECOESTAB, "
            "NUMEROENDERECO) values (15, 2, 'Padaria Sol Filial', 'Sol Centro', 1, 'Direita', 120)",
            "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (16, 1, 'Oficina Lua ME')",
            "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL, DDDFONE, NUMEROFONE, RAMAL, "
            "IDADE) values (15, 1, 'Ana Souza', 1, '123.456.789-09', 11, 987654321, 12, 2)",
            "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL) values (15, 2, 'Beta Participações', 2, "
            "'98.765.432/0001-10')",
            "insert into CONTADOR (CODIGOCONT, NOMECONT) values (3, 'Carlos Contador')",
            "insert into CFGEMPRESAGEM (CODIGOEMPRESA, CONTADORRESPCNPJ, SOCIORESPCNPJ, TIPOENQUAD) values (15, 3, 1, 2)",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, EMAIL) values (1, 'Recepção', 15, 'oi@sol.com')",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, CODIGOESTAB, CODIGOSOCIO) values (2, 'Ana', 15, 1, 1)",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, CODIGOESTAB) values (3, 'Gerente', 15, 2)",
            "insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (1, 11, 32345678, 21)",
            "insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (1, 11, 32345679, 0)",
            "insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE, RAMAL) values (1, 0, 987651234, 0)",
            "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (1, 'ADMIN')",
            "insert into HISTORICOEMPRESA (CODIGOEMPRESA, CODIGOESTAB, DATAEVENTO, TIPOEVENTOHISTORICO, MOTIVOHISTORICO, "
            "ANOTACOES, CODIGOUSUARIO) values (15, 1, '2020-02-03', 1, 1, 'Início', 1)",
            "insert into HISTORICOEMPRESA (CODIGOEMPRESA, CODIGOESTAB, DATAEVENTO, TIPOEVENTOHISTORICO, ANOTACOES) "
            "values (16, 1, '2021-05-06', 1, 'Sem usuário')",
        };
        for (const char* s : sql)
            con().exec(QString::fromUtf8(s));
        // The module is created but not run, so each test chooses the company through executar.
        pagina = nDMPtr<TvEscDPConsultaGeralEmpresa>(new TvEscDPConsultaGeralEmpresa());
        pagina->setConexao(&con());
        pagina->DataModuleCreate();
    }
    // The module works on the connection of the test, so it is released before the base class
    // resets the application and ends the database part.
    void TearDown() override
    {
        pagina.reset();
        ConsultaGeralTest::TearDown();
    }
    // May be called again on the same module; the new run has to replace the datasets and panels
    // of the company before.
    void executar(int empresa)
    {
        pagina->SetParam("pCodigoEmpresa", QString::number(empresa));
        pagina->ExecutarProcesso();
    }
    // Parameters of the establishment and partner panels carry the field name with a leading t, so
    // FILIAL is read from tFILIAL. The company panel has names of its own and is read directly.
    QString painel(TnpqPowerParam& set, const char* campo) { return set.GetValues(QStringLiteral("t") + campo); }
    nDMPtr<TvEscDPConsultaGeralEmpresa> pagina;
};

// The hyphen goes before the last four digits, so 987654321 becomes 98765-4321 and 32345678
// becomes 3234-5678, while a number of four digits gets none. An area code or extension that is
// null or 0 leaves no brackets and no R., and three nulls give an empty text.
TEST(TelefoneConsulta, FormatoDoNumero)
{
    // The parts are QVariant because a null and a zero are different inputs that must lead to the
    // same text.
    struct Caso {
        QVariant ddd, numero, ramal;
        const char* esperado;
    } casos[] = {
        {11, 32345678, 21, "(11) 3234-5678 R.21"},
        {QVariant(), 32345678, 0, "3234-5678"},
        {0, 987654321, QVariant(), "98765-4321"},
        {11, 5678, QVariant(), "(11) 5678"},
        {QVariant(), QVariant(), QVariant(), ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(vEscFormatarTelefone(c.ddd, c.numero, c.ramal), QString::fromUtf8(c.esperado)) << c.esperado;
}

// Covers the texts joined from several columns and the panel that follows the list.
TEST_P(ConsultaEmpresa, EstabelecimentosComTextosCompostos)
{
    executar(15);
    TnClientDataSet& e = pagina->cdsEstab();
    ASSERT_EQ(e.RecordCount(), 2);
    // Ordered by name: the filial first.
    e.First();
    // Codes are padded to four digits, and the trade name is added as a third part when there is
    // one.
    EXPECT_EQ(e["FILIAL"].asString(), QString("0002 - Padaria Sol Filial - Sol Centro"));
    EXPECT_EQ(e["ENDERECO"].asString(), QString("Rua Direita 120"));
    e.Next();
    EXPECT_EQ(e["FILIAL"].asString(), QString("0001 - Padaria Sol Ltda")) << "no trade name, code and name only";
    EXPECT_EQ(e["ENDERECO"].asString(), QString("Rua das Flores Loja 2")) << "number 0 is left out";
    EXPECT_EQ(e["EMPRESA"].asString(), QString("0015 - Padaria Sol"));
    // The state puts its name before the abbreviation, while the other composed texts start with
    // the code.
    EXPECT_EQ(e["ESTADO"].asString(), QString("São Paulo - SP"));
    EXPECT_EQ(e["MUNICIPIO"].asString(), QString("3550308 - São Paulo"));
    // The label comes from TIPOINSCR, where 2 stands for a CNPJ.
    EXPECT_EQ(e["INSCRICAOFEDERAL"].asString(), QString("CNPJ - 12.345.678/0001-90"));
    // The code is stored as 2062 without punctuation; the last digit is set off by a dot for
    // display.
    EXPECT_EQ(e["NATUREZAJURIDICA"].asString(), QString("206.2 - Sociedade Empresária Limitada"));
    EXPECT_EQ(e["TELEFONE"].asString(), QString("(11) 3234-5678"));
    // The panel follows the current establishment; amounts with thousands separator.
    EXPECT_EQ(painel(pagina->npqPowerParamEstab(), "FILIAL"), QString("0001 - Padaria Sol Ltda"));
    EXPECT_EQ(painel(pagina->npqPowerParamEstab(), "CAPITALSOCIAL"), QString("150.000,50"));
    e.First();
    // Going back to the first row must refill the panel without another run.
    EXPECT_EQ(painel(pagina->npqPowerParamEstab(), "FILIAL"), QString("0002 - Padaria Sol Filial - Sol Centro"));
}

// Moves between a natural person and a firm to see which parameters of the partner panel are
// enabled.
TEST_P(ConsultaEmpresa, SociosHabilitamDocumentosPessoais)
{
    executar(15);
    TnClientDataSet& s = pagina->cdsSocio();
    TnpqPowerParam& p = pagina->npqPowerParamSocio();
    // Placing the cursor is what refreshes the panel, its values and its enabled flags alike.
    ASSERT_TRUE(s.Locate("CODIGOSOCIO", 1));
    EXPECT_EQ(s["SOCIO"].asString(), QString("0001 - Ana Souza"));
    EXPECT_EQ(s["TELEFONE"].asString(), QString("(11) 98765-4321 R.12"));
    // IDADE holds a code and not years: the stored 2 is shown as Menor, which is also what enables
    // the legal representative below.
    EXPECT_EQ(painel(p, "IDADE"), QString("Menor"));
    EXPECT_TRUE(p.Param("tNUMERORG").Enabled());
    EXPECT_TRUE(p.Param("tNOMEREPRLEGAL").Enabled()) << "a minor natural person has a legal representative";
    ASSERT_TRUE(s.Locate("CODIGOSOCIO", 2));
    EXPECT_EQ(painel(p, "INSCRICAOFEDERAL"), QString("CNPJ - 98.765.432/0001-10"));
    EXPECT_FALSE(p.Param("tNUMERORG").Enabled()) << "a CNPJ partner has no personal documents";
    // The flags were on for the partner before, so this also shows that they are worked out again
    // on each move.
    EXPECT_FALSE(p.Param("tDATANASCIMENTO").Enabled());
    EXPECT_FALSE(p.Param("tNOMEREPRLEGAL").Enabled());
}

TEST_P(ConsultaEmpresa, ContatosUmaLinhaPorTelefone)
{
    executar(15);
    TnClientDataSet& c = pagina->cdsContato();
    // The three telephones belong to contact 1; contacts 2 and 3 have none and must not drop out.
    ASSERT_EQ(c.RecordCount(), 5) << "three telephones, and two contacts without any once each";
    QStringList linhas;
    for (c.First(); !c.Eof(); c.Next())
        linhas << QStringList{c["TIPOCONTATO"].displayText(), c["CONTATOCODIGO"].asString(), c["CONTATONOME"].asString(),
                              c["CONTATOEMAIL"].asString(), c["TELEFONE"].asString()}
                      .join('|');
    // The name, type and e-mail stand on the first row of a contact and stay blank on its further
    // telephones. The number with area code 0 comes first although it was inserted last. The type
    // follows the most specific link: contact 2 has both an establishment and a partner and counts
    // as Sócio, contact 3 has just an establishment and is Filial, and contact 1 has neither and
    // is Empresa.
    EXPECT_EQ(linhas, QStringList({"Empresa|1|Recepção|oi@sol.com|98765-1234", "||||(11) 3234-5678 R.21",
                                   "||||(11) 3234-5679", "Sócio|2|Ana||", "Filial|3|Gerente||"}));
}

// Loads two companies one after the other into the same module and compares panel and history.
TEST_P(ConsultaEmpresa, PainelDaEmpresaESituacao)
{
    executar(15);
    TnpqPowerParam& p = pagina->npqPowerParamEmpresa();
    // CFGEMPRESAGEM stores bare codes, accountant 3, partner 1 and size class 2; the panel must
    // turn them into names.
    EXPECT_EQ(p.GetValues("pCodigoContadorResp"), QString("0003 - Carlos Contador"));
    EXPECT_EQ(p.GetValues("pCodigoSocioResp"), QString("0001 - Ana Souza"));
    EXPECT_EQ(p.GetValues("pTipoEnquadramento"), QString("Empresa de Pequeno Porte"));
    TnClientDataSet& h = pagina->cdsSituacao();
    ASSERT_EQ(h.RecordCount(), 1);
    EXPECT_EQ(h["TIPOEVENTOHISTORICO"].displayText(), QString("Abertura"));
    EXPECT_EQ(h["NOMEUSUARIO"].asString(), QString("ADMIN"));

    // A company without configuration, partners or contacts still shows what it has; the panels of the
    // previous company are cleared.
    executar(16);
    EXPECT_EQ(p.GetValues("pCodigoContadorResp"), QString());
    EXPECT_EQ(p.GetValues("pCodigoSocioResp"), QString());
    EXPECT_EQ(pagina->cdsEstab().RecordCount(), 1);
    // With no part of the address present, the joined text is empty, without stray spaces.
    EXPECT_EQ(pagina->cdsEstab()["ENDERECO"].asString(), QString());
    EXPECT_EQ(pagina->cdsSocio().RecordCount(), 0);
    // There is no partner row to follow, so the values of Ana Souza must be cleared explicitly and
    // not just left unrefreshed.
    EXPECT_EQ(painel(pagina->npqPowerParamSocio(), "SOCIO"), QString());
    EXPECT_EQ(pagina->cdsContato().RecordCount(), 0);
    EXPECT_EQ(pagina->cdsSituacao().RecordCount(), 1) << "an entry without user still shows";
}

// Follows the index of the partner list through clicks on column titles.
TEST_P(ConsultaEmpresa, TitulosOrdenam)
{
    executar(15);
    TnClientDataSet& s = pagina->cdsSocio();
    // The last argument tells whether the column is added to the present order; false starts a new
    // one. The numbers compare as text, so 123.456.789-09 comes before 98.765.432/0001-10.
    EXPECT_TRUE(nOrdenarPorTitulo(s, "INSCRFEDERAL", false));
    s.First();
    EXPECT_EQ(s["CODIGOSOCIO"].asInteger(), 1);
    EXPECT_TRUE(nOrdenarPorTitulo(s, "NOMESOCIO", true));
    // Added columns go to the end, so the name decides only between equal registrations.
    EXPECT_EQ(s.IndexFieldNames(), QString("INSCRFEDERAL;NOMESOCIO"));
    EXPECT_TRUE(nCampoOrdena(s, "NOMESOCIO"));
    EXPECT_FALSE(nOrdenarPorTitulo(s, "SOCIO", false)) << "a composed column does not order";
    // The refused column came with false, which would have replaced the order; a refusal must
    // leave the index as it was.
    EXPECT_EQ(s.IndexFieldNames(), QString("INSCRFEDERAL;NOMESOCIO"));
    EXPECT_TRUE(nOrdenarPorTitulo(s, "NOMESOCIO", false));
    EXPECT_EQ(s.IndexFieldNames(), QString("NOMESOCIO"));
}

// TelefoneConsulta is not named here because a plain TEST registers itself.
VESC_DB_TEST_SUITE(ConsultaEmpresa);

} // namespace
