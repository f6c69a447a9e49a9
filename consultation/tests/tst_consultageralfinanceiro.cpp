// The billing and receivables pages of the general consultation on each engine: invoices of the period
// with their service items before their taxes, and the six receivable groups with their delays.
#include "ConsultaGeralFixture.h"
#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "vEscDPConsultaGeralFaturamento_U.h"
#include "vEscDPConsultaGeralFinanceiro_U.h"

#include <gtest/gtest.h>

namespace {

// Compares the billing and receivables pages with rows from the shared billing fixture. SetUp
// loads it, pagina builds either module for a company, and the test adds what parameters the page
// needs before ExecutarProcesso fills a summary and a detail table. AbrirDetalhe then narrows the
// detail to the current summary row. The two static helpers turn the tables into lines of text, so
// one comparison covers values, order and count.
class ConsultaFinanceira : public ConsultaGeralTest {
protected:
    void SetUp() override
    {
        ConsultaGeralTest::SetUp();
        if (IsSkipped())
            return;
        // Open instalments are dated from the current day, so their delays come out the same
        // whenever the tests run.
        vEscFixtureFaturamento(con());
    }
    // One template serves both modules, which share these calls. It does not run the process,
    // because the billing page still needs its dates.
    template <typename T>
    std::unique_ptr<T> pagina(int empresa)
    {
        auto p = std::make_unique<T>();
        p->setConexao(&con());
        p->DataModuleCreate();
        p->SetParam("pCodigoEmpresa", QString::number(empresa));
        return p;
    }
    // Summary rows as "info|quantity|value".
    static QStringList resumo(TnClientDataSet& ds)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << QStringList{ds["INFO"].asString(), ds["QUANTIDADE"].asString(), ds["VALOR"].displayText()}.join('|');
        return out;
    }
    // The group is part of the text because one document may stand in several groups.
    static QStringList documentos(TnClientDataSet& ds)
    {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds["TIPOINFO"].asString() + ":" + ds["DOCUMENTO"].asString();
        return out;
    }
};

TEST_P(ConsultaFinanceira, NotasDoPeriodoComServicosAntesDosImpostos)
{
    auto f = pagina<TvEscDPConsultaGeralFaturamento>(15);
    f->SetParam("pDataInicial", "01/01/2025");
    f->SetParam("pDataFinal", "30/04/2025");
    f->ExecutarProcesso();
    TnClientDataSet& m = f->nClientDataSet();
    // Invoice 9 is from December 2024 and invoice 12 belongs to company 16, which leaves 10 and
    // 11.
    ASSERT_EQ(m.RecordCount(), 2) << "only the company's clients, only the period";
    m.First();
    EXPECT_EQ(m["NUMERONS"].asInteger(), 10);
    EXPECT_EQ(m["RAZAOSOCIALCLIENTE"].asString(), QString("Padaria Sol Ltda"));
    // The net value is the services less the tax: 500 + 1000 - 50 = 1450.
    EXPECT_EQ(m["VALORLIQUIDO"].displayText(), QString("1.450,00"));
    TnClientDataSet& d = f->nClientDataSetDet();
    EXPECT_EQ(d.RecordCount(), 4) << "every item and tax of the period's invoices";

    // Before this call the detail held the 3 rows of invoice 10 and the 1 of invoice 11; now it
    // keeps those of the current invoice.
    f->AbrirDetalhe();
    QStringList linhas;
    for (d.First(); !d.Eof(); d.Next())
        linhas << QStringList{d["TIPO"].asString(), d["CODIGOSERVICOESCRIT"].asString(), d["DESCRSERVICOESCRIT"].asString(),
                              d["OBSSERVNOTAITEM"].asString(), d["QTDADESERVNOTAITEM"].displayText(),
                              d["VALORTOTALSERVNOTAITEM"].displayText()}
                      .join('|');
    // The tax comes last although its code 1 is the lowest, so the type goes before the code. It
    // has no quantity, which shows as blank and not as zero.
    EXPECT_EQ(linhas, QStringList({"SRV|3|Folha de pagamento|12 funcionários|2,00|500,00",
                                   "SRV|7|Honorários contábeis||1,00|1.000,00", "IMP|1|ISS|||50,00"}));
    m.Next();
    // The detail is opened again after the move, so that it takes the new current invoice.
    f->AbrirDetalhe();
    EXPECT_EQ(d.RecordCount(), 1);
    d.First();
    EXPECT_EQ(d["NUMERONS"].asInteger(), 11);

    // A new run empties both tables first.
    f->SetParam("pDataInicial", "01/04/2025");
    f->ExecutarProcesso();
    EXPECT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(d.RecordCount(), 1);
}

TEST_P(ConsultaFinanceira, SeisGruposDeParcelas)
{
    auto f = pagina<TvEscDPConsultaGeralFinanceiro>(15);
    f->ExecutarProcesso();
    // The late receipts took 3, 4, 4 and 4 days, so the average is 15 / 4 = 3.75. The first group
    // counts just the instalments that share the greatest delay, three of the four. The open total
    // of 100 includes the 70 already late.
    EXPECT_EQ(resumo(f->nClientDataSet()),
              QStringList({"Dias Maior Atraso: 4 dia(s).|3|900,50", "Média de Atraso em Dias: 3,75 dia(s).|4|1.000,50",
                           "Parcelas Recebidas em Dia|1|50,00", "Parcelas Recebidas em Atraso|4|1.000,50",
                           "Parcelas Atualmente em Atraso|1|70,00", "Total Parcelas em Aberto|2|100,00"}));
    TnClientDataSet& d = f->nClientDataSetDet();
    // An instalment is repeated for each group it falls in, which gives 3 + 4 + 1 + 4 + 1 + 2 = 15
    // rows. D1, the one received 3 days late, is in groups 2 and 4 but not in 1.
    EXPECT_EQ(documentos(d), QStringList({"1:D2", "1:D4", "1:D5", "2:D2", "2:D4", "2:D5", "2:D1", "3:D3", "4:D2", "4:D4",
                                          "4:D5", "4:D1", "5:D6", "6:D6", "6:D7"}));
    // Received rows carry the receipt date; open ones none.
    ASSERT_TRUE(d.Locate("DOCUMENTO", "D2"));
    EXPECT_EQ(d["QUITACAO"].asDate(), QDate(2025, 2, 14));
    ASSERT_TRUE(d.Locate("DOCUMENTO", "D7"));
    EXPECT_TRUE(d["QUITACAO"].isNull());

    // The detail panel of group 5 lists the late open instalments only; closed, every row again.
    TnClientDataSet& m = f->nClientDataSet();
    ASSERT_TRUE(m.Locate("TIPOINFO", 5));
    f->AbrirDetalhe();
    EXPECT_EQ(documentos(d), QStringList({"5:D6"}));
    f->FecharDetalhe();
    EXPECT_EQ(d.RecordCount(), 15);
}

TEST_P(ConsultaFinanceira, MediaComSeparadorDoLocalESemParcelas)
{
    auto f = pagina<TvEscDPConsultaGeralFinanceiro>(16);
    f->ExecutarProcesso();
    // Delays of 3 and 4 days average 3.5, written with a decimal comma and no padding zero.
    EXPECT_EQ(resumo(f->nClientDataSet()).mid(0, 2),
              QStringList({"Dias Maior Atraso: 4 dia(s).|1|20,00", "Média de Atraso em Dias: 3,5 dia(s).|2|30,00"}));
    auto vazio = pagina<TvEscDPConsultaGeralFinanceiro>(17);
    vazio->ExecutarProcesso();
    // With no instalments there is nothing to divide by, and the average must come out as 0. The
    // six groups keep their rows, so the summary has the same shape for every company.
    EXPECT_EQ(resumo(vazio->nClientDataSet()),
              QStringList({"Dias Maior Atraso: 0 dia(s).|0|0,00", "Média de Atraso em Dias: 0 dia(s).|0|0,00",
                           "Parcelas Recebidas em Dia|0|0,00", "Parcelas Recebidas em Atraso|0|0,00",
                           "Parcelas Atualmente em Atraso|0|0,00", "Total Parcelas em Aberto|0|0,00"}));
    EXPECT_EQ(vazio->nClientDataSetDet().RecordCount(), 0);
}

VESC_DB_TEST_SUITE(ConsultaFinanceira);

} // namespace
