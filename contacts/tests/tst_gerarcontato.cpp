// "Gerar Contatos" over its four sources: counters, telephones and faxes with their extension, a second
// run that creates nothing twice and keeps a typed e-mail, the filters of each source, which records
// are never read, the parameters each choice enables, and the failures that stop the run.
#include "ContatoFixture.h"

#include "TnDMPowerParam.h"
#include "Wqconsts.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "vEscDPGerarContato_U.h"

namespace {

// Runs the generation process on a small hand-written set of establishments, partners, clients and
// persons, then compares the rows of CONTATO and CONTATOFONE and the messages of the run with
// exact lists. SetUp empties the contacts and seeds the sources; processo opens a process and
// fills its parameters, and gerar also executes it and returns its messages. Tests that need the
// process after a failure, or before any run, hold it themselves instead of using gerar. The
// expected codes count from 1, so they depend on the contact tables being empty at the start.
class GerarContato : public ContatoTest {
protected:
    void SetUp() override
    {
        ContatoTest::SetUp();
        if (IsSkipped())
            return;
        // Only what the sources give: no hand-made contacts.
        con().exec("delete from CONTATOFONE");
        // Telephones are deleted first because their rows refer to contacts by CODIGOCONTATO.
        con().exec("delete from CONTATO");
        // The order matters: the updates name only CODIGOESTAB, so they must run before
        // establishment 1 of company 2 exists, or that row would take the Matriz data as well. The
        // rows cover the cases the tests tell apart: establishment 1 has telephone and fax, 2 only
        // a telephone, 3 neither. Client 8 points at an establishment and client 9 at person 11,
        // while client 7 and person 10 stand alone.
        for (const char* sql : {
                 "update ESTAB set DDDFONE = 11, NUMEROFONE = 30001000, DDDFAX = 11, NUMEROFAX = 30001001, "
                 "EMAIL = 'matriz@modelo.com.br' where CODIGOESTAB = 1",
                 "update ESTAB set DDDFONE = 11, NUMEROFONE = 30002000 where CODIGOESTAB = 2",
                 "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 3, 'Depósito')",
                 "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Padaria Pão Quente')",
                 "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, DDDFONE, NUMEROFONE) values "
                 "(2, 1, 'Padaria Pão Quente', 21, 25550000)",
                 "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, DDDFONE, NUMEROFONE, RAMAL, DDDFAX, NUMEROFAX, "
                 "EMAIL) values (1, 1, 'Carlos Prado', 11, 40001000, 12, 11, 40001001, 'carlos@modelo.com.br')",
                 "insert into SOCIO (CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, DDDFONE, NUMEROFONE) values "
                 "(2, 1, 'Helena Prado', 21, 988887777)",
                 "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, DDDFONECLIENTE, NUMEROFONECLIENTE, EMAILCLIENTE) "
                 "values (7, 'Condomínio Solar', 31, 32320000, 'sindico@solar.com.br')",
                 "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOEMPRESA, CODIGOESTAB) values "
                 "(8, 'Contábil Modelo', 1, 1)",
                 "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, CODIGOPESSOA) values (9, 'Gráfica Rápida', 11)",
                 "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, DDDFONE, NUMEROFONE, EMAIL) values "
                 "(10, 'Papelaria Central', 11, 32110000, 'vendas@papelaria.com.br')",
                 "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA) values (11, 'Gráfica Rápida')",
             })
            con().exec(QString::fromUtf8(sql));
    }
    // Parameters are set in list order, after the process is configured. Callers put pTipoGeracao
    // first, the choice that decides which of the code parameters are enabled.
    nDMPtr<TvEscDPGerarContato> processo(const QList<QPair<QString, QString>>& params)
    {
        auto dp = nAbrirProcesso();
        for (const auto& [alias, valor] : params)
            dp->SetParam(alias, valor);
        return dp;
    }
    // Configures the process without a window, which is why both steps receive nullptr. The
    // release passes ownership from the general pointer to the typed one, so the module keeps a
    // single owner.
    nDMPtr<TvEscDPGerarContato> nAbrirProcesso()
    {
        nDMPtr<TnDataModule> dm = CriarDM("TvEscDPGerarContato");
        nDMPtr<TvEscDPGerarContato> dp(static_cast<TvEscDPGerarContato*>(dm.release()));
        dp->setConexao(&con());
        dp->AntesConfigurar(nullptr);
        dp->DepoisConfigurar(nullptr);
        return dp;
    }
    // Each call opens a new process, so no parameter or message carries over from an earlier run.
    // The last message is cut at its first colon, which also removes any colon within the time
    // itself; otherwise the comparison would change from run to run.
    QStringList gerar(const QList<QPair<QString, QString>>& params)
    {
        auto dp = processo(params);
        dp->ExecutarProcesso();
        QStringList m = dp->FraListaMensagem().Textos();
        if (!m.isEmpty())
            m.last() = m.last().section(':', 0, 0);   // without the elapsed time
        return m;
    }
    QStringList contatos()
    {
        return linhas("select CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA, CODIGOESTAB, CODIGOSOCIO, CODIGOCLIENTE, "
                      "CODIGOPESSOA, EMAIL from CONTATO order by CODIGOCONTATO");
    }
    // The sort goes down to the number, so a contact's telephone and fax come in a fixed order
    // whichever was written first.
    QStringList fones()
    {
        return linhas("select CODIGOCONTATO, DDD, FONE, RAMAL, OBSERVFONECONTATO from CONTATOFONE "
                      "order by CODIGOCONTATO, DDD, FONE, RAMAL");
    }
    // The full message list of a run that finished: both counters, even when zero, and then the
    // closing line as gerar cuts it.
    static QStringList contadores(int gerados, int atualizados)
    {
        return {nFormat(vEscSGerarContatoGerados, {QString::number(gerados)}),
                nFormat(vEscSGerarContatoAtualizados, {QString::number(atualizados)}), "Operação concluída! Tempo decorrido"};
    }
};

TEST_P(GerarContato, EstablishmentsTwiceCreateNothingTwiceAndKeepATypedEmail)
{
    // The company filter leaves out the establishment of company 2, so three of the four are
    // generated.
    EXPECT_EQ(gerar({{"pTipoGeracao", "0"}, {"pCodigoEmpresa", "1"}}), contadores(3, 0));
    EXPECT_EQ(contatos(), (QStringList{"1 Matriz 1 1 - - - matriz@modelo.com.br", "2 Filial Centro 1 2 - - - -",
                                       "3 Depósito 1 3 - - - -"}));
    // The fax is a telephone of its own; without fax only the telephone; without either, no telephone.
    EXPECT_EQ(fones(), (QStringList{"1 11 30001000 0 -", "1 11 30001001 0 Fax", "2 11 30002000 0 -"}));

    // Second run: every contact is counted as updated; a source e-mail replaces the contact's, an empty
    // one leaves what was typed.
    con().exec("update ESTAB set EMAIL = 'contato@modelo.com.br' where CODIGOESTAB = 1");
    // Establishment 2 has no e-mail of its own, so this typed address is the one the second run
    // must leave alone.
    con().exec("update CONTATO set EMAIL = 'filial@modelo.com.br' where CODIGOCONTATO = 2");
    // A fax that appears between the runs must be added to the existing contact, taking the
    // telephones from three to four.
    con().exec("update ESTAB set DDDFAX = 11, NUMEROFAX = 30002001 where CODIGOESTAB = 2");
    // Depósito did not change and is still among the three updated: the counter tells contacts
    // found, not contacts altered.
    EXPECT_EQ(gerar({{"pTipoGeracao", "0"}, {"pCodigoEmpresa", "1"}}), contadores(0, 3));
    EXPECT_EQ(contatos(), (QStringList{"1 Matriz 1 1 - - - contato@modelo.com.br", "2 Filial Centro 1 2 - - - filial@modelo.com.br",
                                       "3 Depósito 1 3 - - - -"}));
    EXPECT_EQ(fones(), (QStringList{"1 11 30001000 0 -", "1 11 30001001 0 Fax", "2 11 30002000 0 -", "2 11 30002001 0 Fax"}));
}

TEST_P(GerarContato, PartnersKeepTheirExtensionOnTelephoneAndFax)
{
    // Without a company filter the partners of both companies are read. Both have CODIGOSOCIO 1,
    // so only the company tells their contacts apart.
    EXPECT_EQ(gerar({{"pTipoGeracao", "1"}}), contadores(2, 0));
    EXPECT_EQ(contatos(), (QStringList{"1 Carlos Prado 1 - 1 - - carlos@modelo.com.br", "2 Helena Prado 2 - 1 - - -"}));
    // Extension 12 is stored once on the partner and repeated on both rows; a partner without one
    // gets 0.
    EXPECT_EQ(fones(), (QStringList{"1 11 40001000 12 -", "1 11 40001001 12 Fax", "2 21 988887777 0 -"}));
}

TEST_P(GerarContato, EachSourceReadsOnlyItsOwnRecordsAndFilters)
{
    // nomes lists the expected contacts in the order they are created, which follows the sources
    // and then their codes.
    struct Caso {
        const char* nome;
        QList<QPair<QString, QString>> params;
        QStringList nomes;
    };
    // In "both", the range 1..2 drops establishment 3. In "clients and persons", client 8 is left
    // out for its establishment and person 11 because client 9 points at it, so Gráfica Rápida
    // comes once, as a client. "client code" asks for exactly those two excluded records and gets
    // nothing.
    const Caso casos[] = {
        // The company filter applies to establishments and partners.
        {"company", {{"pTipoGeracao", "0;1"}, {"pCodigoEmpresa", "2"}}, {"Padaria Pão Quente", "Helena Prado"}},
        // An establishment filter without a company one leaves the partners unfiltered.
        {"establishment", {{"pTipoGeracao", "0;1"}, {"pCodigoEstab1", "2"}}, {"Filial Centro", "Carlos Prado", "Helena Prado"}},
        {"both", {{"pTipoGeracao", "0"}, {"pCodigoEmpresa", "1"}, {"pCodigoEstab1", "1..2"}}, {"Matriz", "Filial Centro"}},
        // Clients that are client companies, and persons that are clients, are never read.
        {"clients and persons", {{"pTipoGeracao", "2;3"}}, {"Condomínio Solar", "Gráfica Rápida", "Papelaria Central"}},
        {"client code", {{"pTipoGeracao", "2;3"}, {"pCodigoCliente1", "8"}, {"pCodigoPessoa", "11"}}, {}},
        // A code of a source left unchecked does not count.
        {"unchecked", {{"pTipoGeracao", "3"}, {"pCodigoCliente1", "7"}}, {"Papelaria Central"}},
    };
    for (const Caso& c : casos) {
        // Each case starts without contacts; otherwise names left by the previous case would show
        // in its list.
        con().exec("delete from CONTATOFONE");
        con().exec("delete from CONTATO");
        gerar(c.params);
        QStringList nomes = linhas("select NOMECONTATO from CONTATO order by CODIGOCONTATO");
        EXPECT_EQ(nomes, c.nomes) << c.nome;
    }
    // Reads what the last case left behind, so that case has to stay last: only person 10, linked
    // by CODIGOPESSOA and not by a client code.
    EXPECT_EQ(linhas("select CODIGOCLIENTE, CODIGOPESSOA, EMAIL from CONTATO order by CODIGOCONTATO"),
              QStringList{"- 10 vendas@papelaria.com.br"});
}

TEST_P(GerarContato, EachChoiceEnablesItsCodes)
{
    auto dp = nAbrirProcesso();
    const char* aliases[] = {"pCodigoEmpresa", "pCodigoEstab1", "pCodigoSocio1", "pCodigoCliente1", "pCodigoPessoa"};
    // Each digit of habilitados answers for the alias at the same position. "0;3" gives 11001:
    // company and establishment from the first choice, person from the last. The same process goes
    // through all the rows, so codes must also be disabled again, as from "0" to "1", where 11000
    // becomes 10100.
    const struct {
        const char* selecao;
        const char* habilitados;
    } casos[] = {
        {"", "00000"}, {"0", "11000"}, {"1", "10100"}, {"2", "00010"}, {"3", "00001"}, {"0;3", "11001"}, {"0;1;2;3", "11111"},
    };
    for (const auto& c : casos) {
        dp->SetParam("pTipoGeracao", c.selecao);
        QString estado;
        for (const char* a : aliases)
            estado += dp->ParamItem(a).Enabled() ? '1' : '0';
        EXPECT_EQ(estado, QString(c.habilitados)) << c.selecao;
    }
    EXPECT_EQ(dp->ParamItem("pCodigoCliente1").Dicionario(), "CodigoCliente");
    EXPECT_THROW(processo({})->ExecutarProcesso(), EnParam) << "the choice is required";
}

TEST_P(GerarContato, AFailedWriteStopsTheRunKeepingWhatWasWritten)
{
    // Both triggers refuse only the third establishment, so two contacts are already written when
    // the run fails. PostgreSQL needs a separate function for the trigger; the other engine takes
    // the body inline.
    if (isPg()) {
        con().exec("create function recusar_contato() returns trigger as $$ begin if new.NOMECONTATO = 'Depósito' then "
                   "raise exception 'nome recusado'; end if; return new; end $$ language plpgsql");
        con().exec("create trigger tg_recusar_contato before insert on CONTATO for each row execute function recusar_contato()");
    } else {
        con().exec("create trigger tg_recusar_contato before insert on CONTATO when new.NOMECONTATO = 'Depósito' "
                   "begin select raise(abort, 'nome recusado'); end");
    }
    // Held here and not run through gerar, because its messages are read after the exception.
    auto dp = processo({{"pTipoGeracao", "0"}, {"pCodigoEmpresa", "1"}});
    try {
        dp->ExecutarProcesso();
        ADD_FAILURE() << "the run went through";
    } catch (const EnError& e) {
        // The registration's own message of the row refused, naming its table.
        EXPECT_TRUE(e.message().contains("CONTATO")) << e.message().toStdString();
    }
    EXPECT_TRUE(dp->FraListaMensagem().Textos().isEmpty()) << "no counters for a stopped run";
    EXPECT_EQ(linhas("select NOMECONTATO from CONTATO order by CODIGOCONTATO"), (QStringList{"Matriz", "Filial Centro"}));
    // The three telephones are the two of Matriz and the one of Filial Centro.
    EXPECT_EQ(fones().size(), 3);
}

TEST_P(GerarContato, AUserWithoutTheRightToContactsIsRefused)
{
    con().exec("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Estagiário')");
    con().setCodigoUsuario(2);
    // Opening the process is outside the try: the refusal is expected from the execution, not from
    // the configuration.
    auto dp = processo({{"pTipoGeracao", "0"}});
    try {
        dp->ExecutarProcesso();
        ADD_FAILURE() << "the run went through";
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().contains("Contatos")) << e.message().toStdString();
    }
    EXPECT_EQ(contatos(), QStringList{});
    nConcederDireito(con(), 2, "actTvEscDMContato");
    nConcederDireito(con(), 2, "actTvEscDMContatoFone");
    // Once the rights are granted the same user generates the one establishment of company 2,
    // which shows that the refusal came from the missing rights.
    EXPECT_EQ(gerar({{"pTipoGeracao", "0"}, {"pCodigoEmpresa", "2"}}), contadores(1, 0));
}

} // namespace

VESC_DB_TEST_SUITE(GerarContato);
