// The costs and contact-history pages of the general consultation on each engine: the seven kinds of
// information by month with their averages over every month of the period, the detail rows per user and
// per sub-item, and the conversations of the selected contacts as plain text.
#include "ConsultaGeralFixture.h"
#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "vEscDPConsultaGeralCustos_U.h"
#include "vEscDPConsultaGeralHistCont_U.h"

#include <gtest/gtest.h>

namespace {

// Runs the costs module and the contact-history module on small sets of rows and compares whole
// lines of text, so a change in order, format or rounding fails as surely as a wrong number. Rows
// go in by SQL through exec, a helper builds the module on the test connection and sets its
// parameters, and ExecutarProcesso fills the datasets that the test reads back. Cost tests load
// their rows and start the process themselves; the history fixture does the first in SetUp and the
// second in its helper. Reading a dataset moves its cursor, and AbrirDetalhe works from the
// current summary row.
class ConsultaCustos : public ConsultaGeralTest {
protected:
    void SetUp() override
    {
        ConsultaGeralTest::SetUp();
        if (IsSkipped())
            return;
    }
    // Each cost test calls this itself instead of finding the rows loaded by SetUp, because
    // ConsultaHistorico inherits that SetUp and inserts its own company 15 and user 1.
    void fixtureCustos()
    {
        // The rows sit on the edges of the rules. Company 16 has a cost of 999 and a fiscal entry
        // that must not reach company 15, and the 50 pages of April lie after the period. Of the
        // employees, 1 is still active, 2 is hired and dismissed inside February, 3 leaves on the
        // last day of 2024 and 4 on the first day of January 2025.
        exec({
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (15, 'Padaria Sol')",
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (16, 'Oficina Lua')",
            "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (1, 'ANA')",
            "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'BETO')",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, CUSTOFIXO) values (15, '2025-01-01', 100)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, CUSTOFIXO) values (15, '2025-03-01', 200.5)",
            "insert into TOTALCUSTO (CODIGOEMPRESA, DATAUSO, CUSTOFIXO) values (16, '2025-02-01', 999)",
            "insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, CUSTOFIXO, QTDEIMPRESSAO, TEMPOUSO) "
            "values (15, '2025-01-01', 50, 10, 3600)",
            "insert into TOTALCUSTOAPONT (CODIGOEMPRESA, DATAUSO, CUSTOFIXO, QTDEIMPRESSAO, TEMPOUSO) "
            "values (15, '2025-02-01', 30, 5, 1800)",
            "insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
            "NUMEROVEZIMPRESSO) values ('2025-01-10', 15, 1, 'Balancete', 1, 2, 1)",
            "insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
            "NUMEROVEZIMPRESSO) values ('2025-01-20', 15, 1, 'Razão', 1, 2, 1)",
            "insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
            "NUMEROVEZIMPRESSO) values ('2025-03-02', 15, 1, 'Balancete', 1, 3, 1)",
            "insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
            "NUMEROVEZIMPRESSO) values ('2025-02-02', 15, 2, 'Folha', 1, 5, 1)",
            "insert into IMPRESSAORELAT (DATAIMPRESSAO, CODIGOEMPRESA, CODIGOUSUARIO, NOMERELAT, CODIGOTIPOFORM, QTDEPAGINA, "
            "NUMEROVEZIMPRESSO) values ('2025-04-02', 15, 2, 'Folha', 1, 50, 1)",
            "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
            "values ('2025-01-03', 15, 1, 1, 1, 3600)",
            "insert into TEMPOUSO (DATAUSO, CODIGOEMPRESA, CODIGOUSUARIO, CODIGOATIVIDADE, ORIGEMDADO, TEMPOUSO) "
            "values ('2025-01-04', 15, 1, 2, 2, 1800)",
            "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS, VALORCONTABIL) values (15, 1, '2025-01-05', 10)",
            "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS, VALORCONTABIL) values (15, 2, '2025-01-31', 10)",
            "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS, VALORCONTABIL) values (15, 3, '2025-02-01', 10)",
            "insert into LCTOFISENT (CODIGOEMPRESA, CHAVELCTOFISENT, DATALCTOFIS, VALORCONTABIL) values (16, 1, '2025-01-05', 10)",
            "insert into LCTOFISSAI (CODIGOEMPRESA, CHAVELCTOFISSAI, DATALCTOFIS, VALORCONTABIL) values (15, 1, '2025-03-05', 10)",
            "insert into DUPLICATAENTPARCELA (CODIGOEMPRESA, CHAVEDUPLICATAENT, NUMEROPARCELA, DATALCTOFIS, VALORPARCELA) "
            "values (15, 1, 1, '2025-01-05', 5)",
            "insert into LCTOFISENTRETIDO (CODIGOEMPRESA, CHAVELCTOFISENTRETIDO, DATALCTOFIS, VALORCONTABIL) "
            "values (15, 1, '2025-02-05', 1)",
            "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, DATALCTOCTB) values (15, 1, '2025-01-02')",
            "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, DATALCTOCTB) values (15, 2, '2025-01-03')",
            "insert into LCTOCTB (CODIGOEMPRESA, CHAVELCTOCTB, DATALCTOCTB) values (15, 3, '2025-03-03')",
            "insert into FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, DATAADM) values (15, 1, '2024-06-01')",
            "insert into FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, DATAADM, DATADEM) values (15, 2, '2025-02-10', '2025-02-20')",
            "insert into FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, DATAADM, DATADEM) values (15, 3, '2024-01-01', '2024-12-31')",
            "insert into FUNCIONARIO (CODIGOEMPRESA, CODIGOFUNCCONTR, DATAADM, DATADEM) values (15, 4, '2024-01-01', '2025-01-01')",
        });
    }
    // Builds the module for company 15 but leaves ExecutarProcesso to the caller, so that a test
    // can expect an exception from the run alone. Dates are passed as dd/mm/yyyy text, unlike the
    // ISO dates of the SQL rows. The caller must keep the returned pointer while it uses
    // references to the datasets.
    std::unique_ptr<TvEscDPConsultaGeralCustos> custos(const char* inicio, const char* fim)
    {
        auto p = std::make_unique<TvEscDPConsultaGeralCustos>();
        p->setConexao(&con());
        p->DataModuleCreate();
        p->SetParam("pCodigoEmpresa", "15");
        p->SetParam("pDataInicial", inicio);
        p->SetParam("pDataFinal", fim);
        return p;
    }
    // Rows as "label|month...|average".
    static QStringList linhas(TnClientDataSet& ds, const char* rotulo)
    {
        // Walks the live dataset, so its cursor is left at the end; a test that needs a certain
        // row afterwards has to locate it again. TIPOINFO is left out of the text because it is
        // the key that links summary and detail, not a shown value.
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QStringList l;
            for (const auto& f : ds.Fields())
                if (f->FieldName() != "TIPOINFO")
                    l << (f->FieldName() == rotulo ? f->asString() : f->asString());
            out << l.join('|');
        }
        return out;
    }
};

// Checks the summary and then the unfiltered detail for a period that starts and ends in the
// middle of a month.
TEST_P(ConsultaCustos, SeteInformacoesPorMesComMedia)
{
    fixtureCustos();
    // Months count whole even when the period cuts them: the report printed on 10/01 comes before
    // the start on 15/01, yet its 2 pages are in the January figure of ANA.
    auto p = custos("15/01/2025", "10/03/2025");
    p->ExecutarProcesso();
    ASSERT_EQ(p->Meses().size(), 3) << "every calendar month, both ends included";
    TnClientDataSet& m = p->nClientDataSet();
    // Month columns are created per run and named by month and year without a separator, so
    // January 2025 is field 012025 with the caption 01/2025.
    EXPECT_EQ(m["012025"].caption(), QString("01/2025"));
    EXPECT_EQ(m["MEDIA"].caption(), QString("Média"));
    // The average divides by the three months, empty ones included: (100 + 0 + 200.5) / 3 =
    // 100.17. Pages and time come from TOTALCUSTOAPONT, so 3600 and 1800 seconds give one hour,
    // half an hour and an average of 5400 / 3 = 1800 seconds. January has 3 fiscal entries, two
    // Entradas and one instalment payable. Active employees are 1 and 4 in January, 1 and 2 in
    // February and 1 in March, so one day of work in a month is enough: 5 / 3 = 1.67.
    EXPECT_EQ(linhas(m, "INFO"),
              QStringList({"Análise Custos por Tempo|100,00|0,00|200,50|100,17",
                           "Demonstrativo Custos por Apontamento|50,00|30,00|0,00|26,67", "Páginas Impressas|10|5|0|5",
                           "Tempo de Uso|00001:00:00|00000:30:00|0|00000:30:00", "Lançamentos Fiscais|3|2|1|2",
                           "Lançamentos Contábeis|2|0|1|1", "Funcionários Ativos|2|2|1|1,67"}));
    TnClientDataSet& d = p->nClientDataSetDet();
    // No AbrirDetalhe has run, so the rows of the seven kinds stand together, in the order of the
    // summary. Pages and time per user come from IMPRESSAORELAT and TEMPOUSO, not from the totals
    // behind the summary, so the two need not agree: ANA has 3600 + 1800 seconds in January, one
    // and a half hours, against one hour above. A fiscal sub-item without entries, such as
    // Duplicatas a Receber, keeps its row of zeros.
    EXPECT_EQ(linhas(d, "USUARIO"),
              QStringList({"Custos por Tempo|100,00|0,00|200,50|100,17", "Custos por Apontamento|50,00|30,00|0,00|26,67",
                           "1 - ANA|4|0|3|2,33", "2 - BETO|0|5|0|1,67", "1 - ANA|00001:30:00|0|0|00000:30:00",
                           "Duplicatas a Pagar|1|0|0|0,33", "Duplicatas a Receber|0|0|0|0", "Entradas|2|1|0|1",
                           "Saídas|0|0|1|0,33", "Retidos Entradas|0|1|0|0,33", "Quantidade|2|0|1|1",
                           "Quantidade|2|2|1|1,67"}));
}

// Follows the detail table as it is narrowed to one kind, switched to another and opened up again,
// then checks the limits of the period.
TEST_P(ConsultaCustos, DetalheDoTipoComColunaPropria)
{
    fixtureCustos();
    auto p = custos("01/01/2025", "31/03/2025");
    p->ExecutarProcesso();
    TnClientDataSet& m = p->nClientDataSet();
    TnClientDataSet& d = p->nClientDataSetDet();
    // AbrirDetalhe takes the kind from the current row of the summary, so the cursor has to be
    // placed first; the assertion stops the test when the row is not there.
    ASSERT_TRUE(m.Locate("TIPOINFO", 4));
    p->AbrirDetalhe();
    EXPECT_EQ(d.RecordCount(), 1) << "only the time rows";
    EXPECT_EQ(d["USUARIO"].caption(), QString("Usuário"));
    ASSERT_TRUE(m.Locate("TIPOINFO", 5));
    p->AbrirDetalhe();
    EXPECT_EQ(d.RecordCount(), 5);
    // The USUARIO column serves every kind and changes its caption with the one opened: it holds
    // users for kind 4 and the five movement types for kind 5.
    EXPECT_EQ(d["USUARIO"].caption(), QString("Movimento"));
    p->FecharDetalhe();
    // Closing lifts the restriction: 1 + 1 cost rows, 2 users with pages, 1 with time, 5 fiscal
    // movements, 1 accounting row and 1 employee row make 12.
    EXPECT_EQ(d.RecordCount(), 12);

    // A period whose end comes before its start is refused; a new period rebuilds the month columns.
    auto errado = custos("01/03/2025", "28/02/2025");
    // The check belongs to ExecutarProcesso: setting the reversed dates in custos must not throw,
    // or the test would end before this line.
    EXPECT_THROW(errado->ExecutarProcesso(), EnParam);
    auto um = custos("01/02/2025", "28/02/2025");
    um->ExecutarProcesso();
    // One month gives four fields: TIPOINFO, INFO, 022025 and MEDIA.
    EXPECT_EQ(um->nClientDataSet().FieldCount(), 4);
    EXPECT_EQ(um->nClientDataSet().FindField("012025"), nullptr);
    // February has a time cost for company 16 alone, so company 15 shows zero and an average of
    // zero over its single month.
    EXPECT_EQ(linhas(um->nClientDataSet(), "INFO")[0], QString("Análise Custos por Tempo|0,00|0,00"));
}

// Fixture of the contact-history page. It derives from ConsultaCustos for the database set-up and
// makes no use of the cost rows.
class ConsultaHistorico : public ConsultaCustos {
protected:
    void SetUp() override
    {
        ConsultaCustos::SetUp();
        // A skip in the base SetUp leaves only that function, so without this check the inserts
        // would run although the schema was not created.
        if (IsSkipped())
            return;
        // Contact codes run against the names (Beto is 1, Ana is 2), so ordering by code would be
        // noticed. Caio has no history and Davi belongs to company 16; neither may be listed. The
        // texts come as HTML, plain text and RTF, and Ana's second entry has no form of contact
        // and no user.
        exec({
            "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (15, 'Padaria Sol')",
            "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO, NOMEUSUARIOCOMPL) values (1, 'ADMIN', 'Administrador do Sistema')",
            "insert into CONTATOTIPO (CODIGOTIPOCONTATO, DESCRTIPOCONTATO) values (1, 'Cobrança')",
            "insert into CONTATOFORMA (CODIGOFORMACONTATO, DESCRFORMACONTATO) values (2, 'Telefone')",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (1, 'Beto', 15)",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (2, 'Ana', 15)",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (3, 'Caio', 15)",
            "insert into CONTATO (CODIGOCONTATO, NOMECONTATO, CODIGOEMPRESA) values (4, 'Davi', 16)",
            "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOFORMACONTATO, CODIGOTIPOCONTATO, "
            "CODIGOUSUARIO, DETALHCONTATO) values (2, '2025-03-01 10:00:00', 2, 1, 1, '<p>Ligou sobre a guia</p>')",
            "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOTIPOCONTATO, DETALHCONTATO) "
            "values (2, '2025-03-05 09:30:00', 1, 'E-mail enviado')",
            "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOFORMACONTATO, CODIGOTIPOCONTATO, "
            "CODIGOUSUARIO, DETALHCONTATO) values (1, '2025-03-03 14:00:00', 2, 1, 1, '{\\rtf1 Pediu o boleto\\par}')",
            "insert into CONTATOHISTORICO (CODIGOCONTATO, DATAHORACONTATO, CODIGOTIPOCONTATO, DETALHCONTATO) "
            "values (4, '2025-03-04 09:30:00', 1, 'Outra empresa')",
        });
    }
    // Runs the process at once, since this page takes the company as its single parameter here;
    // the list and the text of the first contact are ready on return.
    std::unique_ptr<TvEscDPConsultaGeralHistCont> historico(int empresa)
    {
        auto p = std::make_unique<TvEscDPConsultaGeralHistCont>();
        p->setConexao(&con());
        p->DataModuleCreate();
        p->SetParam("pCodigoEmpresa", QString::number(empresa));
        p->ExecutarProcesso();
        return p;
    }
};

TEST_P(ConsultaHistorico, DetalheDosContatosSelecionados)
{
    auto p = historico(15);
    TnClientDataSet& l = p->nClientDataSetContatoHistorico();
    QStringList nomes;
    for (l.First(); !l.Eof(); l.Next())
        nomes << l["NOMECONTATO"].asString();
    EXPECT_EQ(nomes, QStringList({"Ana", "Beto"})) << "contacts with history, by name";
    // The loop above has left the list at its end, yet the text is still Ana's: it follows the
    // selection made by the run, not the cursor.
    const QString um = p->npqPowerParamContatoHistorico().GetValues("pDetalhe");
    // Entries go from newest to oldest, each closed by three line breaks. The paragraph tags of
    // the HTML entry are gone, and the user appears by NOMEUSUARIOCOMPL, not by the short name
    // ADMIN.
    EXPECT_EQ(um, QString("05/03/2025 09:30:00\r\nTipo Contato: 1 - Cobrança\r\n\r\nE-mail enviado\r\n\r\n\r\n"
                          "01/03/2025 10:00:00\r\nForma Contato: 2 - Telefone\r\nTipo Contato: 1 - Cobrança\r\n"
                          "Usuário: 1 - Administrador do Sistema\r\n\r\nLigou sobre a guia\r\n\r\n\r\n"))
        << "the first contact alone: no contact line; no form nor user when the entry has none";

    l.First();
    const long long ana = l.GetBookmark();
    l.Next();
    const long long beto = l.GetBookmark();
    // Beto is passed before Ana on purpose: the result must be merged by date, 05/03, 03/03 and
    // 01/03, whatever the order of the bookmarks.
    p->SelecionarContatos({beto, ana});
    const QString dois = p->npqPowerParamContatoHistorico().GetValues("pDetalhe");
    // Every entry ends with the separator, so the split leaves an empty last piece, which
    // SkipEmptyParts drops to give 3.
    const QStringList entradas = dois.split("\r\n\r\n\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(entradas.size(), 3);
    // With more than one contact selected, each entry names its contact right after the date.
    EXPECT_TRUE(entradas[0].startsWith("05/03/2025 09:30:00\r\nContato: 2 - Ana\r\n"));
    EXPECT_TRUE(entradas[1].startsWith("03/03/2025 14:00:00\r\nContato: 1 - Beto\r\n"));
    EXPECT_TRUE(entradas[1].endsWith("Pediu o boleto")) << entradas[1].toStdString();
    // This also guards the end of the RTF entry before it: a line break left over from its
    // paragraph mark would land at the start of this piece and break the match.
    EXPECT_TRUE(entradas[2].startsWith("01/03/2025 10:00:00\r\nContato: 2 - Ana\r\n"));
    // Building the text may walk the list, but the row the user stands on, here Beto, must be
    // current again afterwards.
    EXPECT_EQ(l.GetBookmark(), beto) << "the list stays where it was";

    p->SelecionarContatos({});
    EXPECT_EQ(p->npqPowerParamContatoHistorico().GetValues("pDetalhe"), QString());
}

// With no contact to select, the run must still succeed and leave the text empty.
TEST_P(ConsultaHistorico, EmpresaSemHistorico)
{
    exec({"insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (17, 'Sem Histórico')"});
    auto p = historico(17);
    EXPECT_EQ(p->nClientDataSetContatoHistorico().RecordCount(), 0);
    EXPECT_EQ(p->npqPowerParamContatoHistorico().GetValues("pDetalhe"), QString());
}

// TEST_P cases run only when their suite is instantiated. Deriving the fixture does not pass on
// the tests of ConsultaCustos, so each suite needs its own line.
VESC_DB_TEST_SUITE(ConsultaCustos);
VESC_DB_TEST_SUITE(ConsultaHistorico);

} // namespace
