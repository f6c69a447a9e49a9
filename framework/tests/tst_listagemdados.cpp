// The listing of what a window shows (nGerarListagemDados): tables one after the other, each row with the
// rows of its detail under it whatever the detail shows now, captions of the detail that depend on the
// row, empty tables, the page turned when the columns need it and the pages counted for the company.
#include "TnClientDataSet.h"
#include "TnFrmReport.h"
#include "nDecimal.h"
#include "nListagemRelatorio.h"
#include "nMsgReport.h"

#include <gtest/gtest.h>

namespace {

TnField& campo(TnClientDataSet& ds, const QString& nome, nColType tipo, const QString& label, int tamanho = 0,
               int escala = 0, const QString& formato = {})
{
    TnField& f = ds.AddField(nome, tipo, tamanho, escala);
    f.DisplayLabel = label;
    f.DisplayFormat = formato;
    return f;
}

// Groups of instalments: the summary rows and each group's instalments.
struct Grupos {
    TnClientDataSet resumo, parcelas;
    Grupos()
    {
        campo(resumo, "GRUPO", nColType::Integer, "Grupo").Visible = false;
        campo(resumo, "INFO", nColType::Varchar, "Informação", 40);
        campo(resumo, "VALOR", nColType::Numeric, "Valor", 18, 2, "#,##0.00");
        resumo.CreateDataSet();
        campo(parcelas, "GRUPO", nColType::Integer, "Grupo").Visible = false;
        campo(parcelas, "DOCUMENTO", nColType::Varchar, "Documento", 15);
        campo(parcelas, "VALOR", nColType::Numeric, "Valor", 18, 2, "#,##0.00");
        parcelas.CreateDataSet();
        const struct {
            int grupo;
            const char* info;
            const char* valor;
        } rs[] = {{1, "Em dia", "1500.5"}, {2, "Em atraso", "20"}, {3, "Em aberto", "0"}};
        for (const auto& r : rs) {
            resumo.Append();
            resumo["GRUPO"].setValue(r.grupo);
            resumo["INFO"].setValue(QString::fromUtf8(r.info));
            resumo["VALOR"].setValue(QVariant::fromValue(nDecimal::parse(QString::fromLatin1(r.valor))));
            resumo.Post();
        }
        const struct {
            int grupo;
            const char* doc;
            const char* valor;
        } ps[] = {{2, "D-20", "20"}, {1, "D-10", "1000.5"}, {1, "D-11", "500"}};
        for (const auto& p : ps) {
            parcelas.Append();
            parcelas["GRUPO"].setValue(p.grupo);
            parcelas["DOCUMENTO"].setValue(QString::fromLatin1(p.doc));
            parcelas["VALOR"].setValue(QVariant::fromValue(nDecimal::parse(QString::fromLatin1(p.valor))));
            parcelas.Post();
        }
    }
};

std::unique_ptr<TnFrmReport> executar(const nListagemDados& d)
{
    auto r = std::make_unique<TnFrmReport>(nGerarListagemDados(d), nReportOptions{});
    r->Executar();
    return r;
}

// Every caption printed, band after band, "|" between the objects of a band.
QStringList linhas(const nReportOutput& out)
{
    QStringList l;
    for (const nReportPlacedBand* b : out.Bandas()) {
        if (b->kind == nBandKind::PageFooter)
            continue;
        QStringList partes;
        for (const nReportPlacedObject& o : b->objects)
            if (o.type != nObjectType::Line)
                partes << o.caption;
        l << partes.join('|');
    }
    return l;
}

TEST(ListagemDados, CadaLinhaComSeuDetalheMesmoComODetalheFiltrado)
{
    Grupos g;
    // The window shows the groups ordered by their text, and its detail panel is open on group 2.
    g.resumo.setIndexFieldNames("INFO");
    g.parcelas.setFilter("GRUPO = 2");
    nListagemDados d;
    d.nome = "vEscRRTesteGrupos";
    d.titulo = "Financeiro";
    d.subtitulo = "Empresa: 0015 - Padaria Sol";
    nListagemTabela t;
    t.ds = &g.resumo;
    t.detalhe = &g.parcelas;
    t.chaveMestre = t.chaveDetalhe = QStringList{"GRUPO"};
    t.rotuloDetalhe = [](TnClientDataSet& linha, const TnField& f) {
        return f.FieldName() == "DOCUMENTO" ? "Documento " + linha["INFO"].asString() : QString();
    };
    d.tabelas << t;
    auto r = executar(d);
    EXPECT_EQ(linhas(r->Resultado()),
              QStringList({"Financeiro|Empresa: 0015 - Padaria Sol", "Informação|Valor", "Em aberto|0,00", "Em atraso|20,00",
                           "Documento Em atraso|Valor", "D-20|20,00", "Em dia|1.500,50", "Documento Em dia|Valor",
                           "D-10|1.000,50", "D-11|500,00"}));
    EXPECT_EQ(g.parcelas.RecordCount(), 1) << "the window's detail is left as it was";
    EXPECT_EQ(r->Resultado().page.width, 210) << "portrait while the columns fit";
}

TEST(ListagemDados, TabelasEmSequenciaEVaziaAvisada)
{
    Grupos g;
    TnClientDataSet vazia;
    campo(vazia, "NOME", nColType::Varchar, "Nome", 30);
    vazia.CreateDataSet();
    nListagemDados d;
    d.nome = "vEscRRTesteTabelas";
    d.titulo = "Consulta";
    nListagemTabela a;
    a.titulo = "Contatos";
    a.ds = &vazia;
    nListagemTabela b;
    b.titulo = "Grupos";
    b.ds = &g.resumo;
    b.campos = QStringList{"INFO"};
    d.tabelas << a << b;
    auto r = executar(d);
    EXPECT_EQ(linhas(r->Resultado()), QStringList({"Consulta", "Contatos", "Nome", nMsgReport::NenhumRegistro, "Grupos",
                                                   "Informação", "Em dia", "Em atraso", "Em aberto"}));
}

TEST(ListagemDados, ColunasLargasDeitamAPaginaEPaginasContamParaAEmpresa)
{
    // Widths follow what the columns hold: eight of the same wide text do not fit a portrait page.
    TnClientDataSet larga;
    for (int i = 0; i < 8; ++i)
        campo(larga, QStringLiteral("C%1").arg(i), nColType::Varchar, QStringLiteral("Coluna %1").arg(i), 40);
    larga.CreateDataSet();
    for (int n = 0; n < 150; ++n) {
        larga.Append();
        larga["C0"].setValue(QStringLiteral("linha %1").arg(n));
        for (int i = 1; i < 8; ++i)
            larga[QStringLiteral("C%1").arg(i)].setValue(QStringLiteral("um texto que enche a coluna"));
        larga.Post();
    }
    nListagemDados d;
    d.nome = "vEscRRTesteLarga";
    d.titulo = "Larga";
    d.empresa = 15;
    nListagemTabela t;
    t.ds = &larga;
    d.tabelas << t;
    auto r = executar(d);
    const nReportOutput& out = r->Resultado();
    EXPECT_EQ(out.page.width, 297) << "landscape";
    ASSERT_GE(out.PageCount(), 2);
    EXPECT_EQ(out.PaginasPorEmpresa(), (QList<QPair<QString, int>>{{"15", out.PageCount()}}));
    // Every row once, in order, inside the page.
    const QStringList c0 = out.Captions("campo_C0_0");
    ASSERT_EQ(c0.size(), 150);
    EXPECT_EQ(c0.first(), QString("linha 0"));
    EXPECT_EQ(c0.last(), QString("linha 149"));
    for (const nReportPlacedBand* b : out.Bandas())
        EXPECT_LE(b->y + b->height, out.page.height - out.page.bottom + 1e-6);
}

} // namespace
