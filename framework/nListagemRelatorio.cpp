#include "nListagemRelatorio.h"
#include "TnDMClientDataSet.h"
#include "TnFrmReport.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nMsgReport.h"
#include "nRegistry.h"
#include "nSelecaoParams.h"

#include <algorithm>

namespace {

constexpr double kFonte = 8;       // points
constexpr double kLinha = 4.5;     // mm per line
constexpr double kMinimo = 10;     // narrowest column, mm

bool ehMemo(const TnField& f)
{
    return f.DataType() == nColType::Memo || f.Definicao.TipoControle == ntcMemo ||
           f.Definicao.TipoControle == ntcRichText;
}

bool listado(const TnField& f)
{
    return f.Visible && f.DataType() != nColType::Blob && f.Definicao.TipoControle != ntcPowerParam;
}

// The period selection and the filter the registration shows its rows with, as text.
QString textoFiltro(TnDMClientDataSet& dm)
{
    QStringList partes;
    const nSelecaoParams* sel = nSelecaoAtual();
    if (sel && dm.AplicarSelecao) {
        for (const QString& p : dm.PegarVerificaSelecao().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            QString col, op;
            if (!nColunaSelecao(p, &col, &op))
                continue;
            const QVariant v = sel->valorParametro(p);
            if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
                continue;
            const TnField* f = dm.cds().FindField(col);
            const QDate d = nToDate(v);
            const QString valor = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
            partes << QStringLiteral("%1 %2 %3").arg(f ? f->caption() : col, op, valor);
        }
    }
    const TnClientDataSet& c = dm.cds();
    if (c.Filtered && !c.Filter.trimmed().isEmpty())
        partes << c.Filter.trimmed();
    return partes.isEmpty() ? QString() : QStringLiteral("Filtro: ") + partes.join(QStringLiteral("; "));
}

nReportObject objeto(const QString& nome, nObjectType tipo, double x, double y, double w, double h)
{
    nReportObject o;
    o.name = nome;
    o.type = tipo;
    o.x = x;
    o.y = y;
    o.w = w;
    o.h = h;
    return o;
}

} // namespace

nReportDef nGerarListagem(const QString& nome, TnDMClientDataSet& dm)
{
    TnClientDataSet& c = dm.cds();
    if (!c.Active())
        dm.Open();
    nReportDef d;
    d.name = nome;
    d.title = dm.tituloCadastro();
    d.page.left = d.page.right = 10;
    d.page.top = d.page.bottom = 10;
    d.page.fontSize = kFonte;

    std::vector<TnField*> colunas, memos;
    for (const auto& f : c.Fields()) {
        if (!listado(*f))
            continue;
        (ehMemo(*f) ? memos : colunas).push_back(f.get());
    }
    // Widths by what a column holds (caption or size, up to 40 characters); landscape when they need it.
    auto natural = [&d](const TnField& f) {
        int chars = int(f.caption().size());
        int valor = f.isText() ? std::min(f.Size() > 0 ? f.Size() : 20, 40)
                    : f.DataType() == nColType::Date ? 10
                    : f.DataType() == nColType::Timestamp ? 16
                    : f.isNumeric() ? std::max(6, std::min(f.Size() > 0 ? f.Size() : 10, 18))
                                    : 8;
        if (!f.Definicao.NomesValores.isEmpty())
            for (const QString& nv : f.Definicao.NomesValores)
                valor = std::max(valor, int(nv.section(QLatin1Char('='), 0, 0).size()));
        chars = std::max(chars, std::min(valor, 40));
        return std::max(kMinimo, nReportLarguraTexto(QString(chars, QLatin1Char('n')), d.page.fontFamily, kFonte) + 2);
    };
    std::vector<double> larguras;
    double total = 0;
    for (TnField* f : colunas) {
        larguras.push_back(natural(*f));
        total += larguras.back();
    }
    if (total > d.page.contentWidth()) {
        std::swap(d.page.width, d.page.height);   // landscape
    }
    if (total > d.page.contentWidth()) {
        const double escala = d.page.contentWidth() / total;
        for (double& l : larguras)
            l = std::max(kMinimo * escala, l * escala);
    }
    const double largura = d.page.contentWidth();

    nReportDataset ds;
    ds.name = QStringLiteral("Registros");
    ds.memoria = true;
    for (TnField* f : colunas)
        ds.colunas << f->FieldName();
    for (TnField* f : memos)
        ds.colunas << f->FieldName();
    // The rows as the registration shows them: its order and filter, values as displayed.
    TnClientDataSet cursor;
    cursor.CloneCursor(c, true);
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        QVariantList linha;
        for (TnField* f : colunas)
            linha << cursor.FieldByName(f->FieldName()).displayText();
        for (TnField* f : memos)
            linha << cursor.FieldByName(f->FieldName()).asString();
        ds.linhas << linha;
    }
    d.datasets << ds;
    d.master = ds.name;

    nReportBand titulo;
    titulo.kind = nBandKind::Title;
    titulo.name = QStringLiteral("título_banda");
    nReportObject t = objeto(QStringLiteral("título"), nObjectType::Label, 0, 0, largura, 7);
    t.caption = d.title;
    t.font.size = 12;
    t.font.bold = true;
    titulo.objects << t;
    titulo.height = 8;
    const QString filtro = textoFiltro(dm);
    if (!filtro.isEmpty()) {
        nReportObject fo = objeto(QStringLiteral("filtro"), nObjectType::Label, 0, 8, largura, kLinha);
        fo.caption = filtro;
        fo.stretch = true;
        titulo.objects << fo;
        titulo.height += kLinha + 1;
    }
    d.bands << titulo;

    nReportBand cabecalho;
    cabecalho.kind = nBandKind::PageHeader;
    cabecalho.name = QStringLiteral("cabeçalho");
    cabecalho.height = kLinha + 1.5;
    nReportBand detalhe;
    detalhe.kind = nBandKind::Detail;
    detalhe.name = QStringLiteral("registro");
    detalhe.height = kLinha;
    double x = 0;
    for (size_t i = 0; i < colunas.size(); ++i) {
        const TnField& f = *colunas[i];
        const bool direita = f.isNumeric() && f.Definicao.NomesValores.isEmpty();
        nReportObject h = objeto(QStringLiteral("cabeçalho_") + f.FieldName(), nObjectType::Label, x, 0, larguras[i] - 1, kLinha);
        h.caption = f.caption();
        h.font.bold = true;
        h.align = direita ? nAlign::Right : nAlign::Left;
        cabecalho.objects << h;
        nReportObject v = objeto(QStringLiteral("campo_") + f.FieldName(), nObjectType::Field, x, 0, larguras[i] - 1, kLinha);
        v.field = f.FieldName();
        v.align = h.align;
        detalhe.objects << v;
        x += larguras[i];
    }
    cabecalho.objects << objeto(QStringLiteral("cabeçalho_linha"), nObjectType::Line, 0, kLinha, largura, 1);
    d.bands << cabecalho;
    if (!colunas.empty())
        d.bands << detalhe;
    // Each memo under its row, in full.
    for (TnField* f : memos) {
        nReportBand m;
        m.kind = nBandKind::Detail;
        m.name = QStringLiteral("memo_") + f->FieldName();
        m.height = kLinha;
        nReportObject r = objeto(QStringLiteral("rótulo_") + f->FieldName(), nObjectType::Label, 2, 0, 33, kLinha);
        r.caption = f->caption() + QLatin1Char(':');
        r.font.italic = true;
        nReportObject v = objeto(QStringLiteral("campo_") + f->FieldName(), nObjectType::Field, 36, 0, largura - 36, kLinha);
        v.field = f->FieldName();
        v.stretch = true;
        m.objects << r << v;
        d.bands << m;
    }

    nReportBand resumo;
    resumo.kind = nBandKind::Summary;
    resumo.name = QStringLiteral("resumo");
    resumo.height = kLinha + 2;
    nReportObject tot = objeto(QStringLiteral("total"), nObjectType::Text, 0, 2, largura, kLinha);
    tot.parts = {nTemplatePart{nTemplatePart::Literal, QStringLiteral("Total de registros: "), {}},
                 nTemplatePart{nTemplatePart::Count, {}, {}}};
    tot.font.bold = true;
    resumo.objects << objeto(QStringLiteral("resumo_linha"), nObjectType::Line, 0, 0, largura, 1) << tot;
    d.bands << resumo;

    nReportBand rodape;
    rodape.kind = nBandKind::PageFooter;
    rodape.name = QStringLiteral("rodapé");
    rodape.height = kLinha;
    nReportObject emissao = objeto(QStringLiteral("emissão"), nObjectType::System, 0, 0, largura / 2, kLinha);
    emissao.system = QStringLiteral("datetime");
    nReportObject pagina = objeto(QStringLiteral("página"), nObjectType::System, largura / 2, 0, largura / 2, kLinha);
    pagina.system = QStringLiteral("pageOfPages");
    pagina.align = nAlign::Right;
    rodape.objects << emissao << pagina;
    d.bands << rodape;
    return d;
}

nReportDef nDefinicaoRelatorio(const QString& nome, TnDMClientDataSet* dm, nDMConexao* con)
{
    const QString arquivo = nFindReportFile(nome);
    if (!arquivo.isEmpty())
        return nLoadReportDef(arquivo);
    auto oferece = [&](const TnDMClientDataSet& m) {
        for (const QString& r : m.Relatorios)
            if (r.compare(nome, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (dm && oferece(*dm))
        return nGerarListagem(nome, *dm);
    // Printed without its window (the command line): the registration that offers it, with its rows now.
    for (const QString& cls : nRegisteredClasses()) {
        nDMPtr<TnDataModule> m;
        try {
            m = CriarDM(cls);
        } catch (const EnError&) {
            continue;
        }
        auto* reg = dynamic_cast<TnDMClientDataSet*>(m.get());
        if (!reg || reg->PegarTipoObjeto() != nTipoObjeto::Cadastro || !oferece(*reg))
            continue;
        if (con)
            reg->setConexao(con);
        nReportDef d = nGerarListagem(nome, *reg);
        reg->Destruir();
        return d;
    }
    throw EnError(nFormat(nMsgReport::NaoEncontrado, {nome, nReportPaths().join(QStringLiteral(", "))}));
}
