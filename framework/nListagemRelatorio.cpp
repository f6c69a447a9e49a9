/*
 * Builds report definitions for listings, with the rows copied into them. nGerarListagem lays out
 * one registration: columns in a detail row, memos in bands below it, a count at the end.
 * nGerarListagemDados lays out several tables, each with optional detail rows, by turning rows
 * into numbered blocks that sub-detail bands are joined to. Both measure the columns first, turn
 * the page if they do not fit, shrink them if they still do not, and only then place the bands,
 * since positions depend on the final widths. nDefinicaoRelatorio chooses between a report file
 * and a generated listing.
 */
#include "nListagemRelatorio.h"
#include "TnDMClientDataSet.h"
#include "TnFrmReport.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nMsgReport.h"
#include "nRegistry.h"
#include "nSelecaoParams.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr double kFonte = 8;       // points
constexpr double kLinha = 4.5;     // mm per line
constexpr double kMinimo = 10;     // narrowest column, mm

// A memo is told by the column type or by the control set for the field, so a plain text column
// with a memo control also leaves the row and gets a band of its own.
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
            // nColunaSelecao gives the column and operator of the parameter; a name it does not
            // accept is skipped, and so is a parameter without a value.
            if (!nColunaSelecao(p, &col, &op))
                continue;
            const QVariant v = sel->valorParametro(p);
            if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty())
                continue;
            const TnField* f = dm.cds().FindField(col);
            const QDate d = nToDate(v);
            const QString valor = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
            // The three-argument arg() replaces the markers in one pass, so a % sequence inside a
            // caption or a value is not taken for a marker.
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

// Widths by what a column holds (caption or size, up to 40 characters).
double larguraNatural(const TnField& f, const nReportPage& page)
{
    int chars = int(f.caption().size());
    // Text of size 100 counts as 40 characters and text without a size as 20; a number of size 4
    // counts as 6, of size 25 as 18, and without a size as 10.
    int valor = f.isText() ? std::min(f.Size() > 0 ? f.Size() : 20, 40)
                : f.DataType() == nColType::Date ? 10
                : f.DataType() == nColType::Timestamp ? 16
                : f.isNumeric() ? std::max(6, std::min(f.Size() > 0 ? f.Size() : 10, 18))
                                : 8;
    // For values shown by name the part before '=' counts, so "Ativo=1" gives 5 characters; names
    // can widen the column but not narrow it.
    if (!f.Definicao.NomesValores.isEmpty())
        for (const QString& nv : f.Definicao.NomesValores)
            valor = std::max(valor, int(nv.section(QLatin1Char('='), 0, 0).size()));
    chars = std::max(chars, std::min(valor, 40));
    // The width is that of a run of the letter n in the page's font; the 2 mm extra take in the 1
    // mm gap colunasDe leaves between columns.
    return std::max(kMinimo, nReportLarguraTexto(QString(chars, QLatin1Char('n')), page.fontFamily, kFonte) + 2);
}

std::vector<double> largurasNaturais(const std::vector<TnField*>& colunas, const nReportPage& page)
{
    std::vector<double> l;
    for (const TnField* f : colunas)
        l.push_back(larguraNatural(*f, page));
    return l;
}

double soma(const std::vector<double>& v)
{
    double t = 0;
    for (double x : v)
        t += x;
    return t;
}

// Narrows the columns in proportion when they do not fit `largura`.
void caber(std::vector<double>& larguras, double largura)
{
    const double total = soma(larguras);
    if (total <= largura)
        return;
    const double escala = largura / total;
    // The floor shrinks by the same scale, so widths that start at kMinimo or more still add up to
    // largura: 10, 90 and 100 mm in a space of 100 become 5, 45 and 50. A column may thus end
    // below kMinimo.
    for (double& l : larguras)
        l = std::max(kMinimo * escala, l * escala);
}

// The column captions into `cabecalho` and the fields into `linha`, from `x0` on; object names end in
// `sufixo`.
void colunasDe(const std::vector<TnField*>& colunas, const std::vector<double>& larguras, double x0, const QString& sufixo,
               nReportBand& cabecalho, nReportBand& linha)
{
    double x = x0;
    // When the bands arrive empty, object i belongs to column i; nGerarListagemDados relies on
    // that index to turn the detail captions into fields.
    for (size_t i = 0; i < colunas.size(); ++i) {
        const TnField& f = *colunas[i];
        // A number shown through NomesValores prints a name, so it is aligned as text unless the
        // field asks for the right.
        const bool direita = (f.isNumeric() && f.Definicao.NomesValores.isEmpty())
                             || f.Definicao.Alinhamento.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0;
        nReportObject h = objeto(QStringLiteral("cabeçalho_") + f.FieldName() + sufixo, nObjectType::Label, x, 0,
                                 larguras[i] - 1, kLinha);
        h.caption = f.caption();
        h.font.bold = true;
        h.align = direita ? nAlign::Right : nAlign::Left;
        cabecalho.objects << h;
        nReportObject v = objeto(QStringLiteral("campo_") + f.FieldName() + sufixo, nObjectType::Field, x, 0,
                                 larguras[i] - 1, kLinha);
        v.field = f.FieldName();
        v.align = h.align;
        linha.objects << v;
        x += larguras[i];
    }
}

nReportBand bandaTitulo(const QString& titulo, const QString& subtitulo, double largura)
{
    nReportBand b;
    b.kind = nBandKind::Title;
    b.name = QStringLiteral("título_banda");
    nReportObject t = objeto(QStringLiteral("título"), nObjectType::Label, 0, 0, largura, 7);
    t.caption = titulo;
    t.font.size = 12;
    t.font.bold = true;
    b.objects << t;
    b.height = 8;
    if (!subtitulo.isEmpty()) {
        nReportObject fo = objeto(QStringLiteral("filtro"), nObjectType::Label, 0, 8, largura, kLinha);
        fo.caption = subtitulo;
        fo.stretch = true;
        b.objects << fo;
        b.height += kLinha + 1;
    }
    return b;
}

// Date and time of issue, "page n of m".
nReportBand bandaRodape(double largura)
{
    nReportBand b;
    b.kind = nBandKind::PageFooter;
    b.name = QStringLiteral("rodapé");
    b.height = kLinha;
    nReportObject emissao = objeto(QStringLiteral("emissão"), nObjectType::System, 0, 0, largura / 2, kLinha);
    emissao.system = QStringLiteral("datetime");
    nReportObject pagina = objeto(QStringLiteral("página"), nObjectType::System, largura / 2, 0, largura / 2, kLinha);
    pagina.system = QStringLiteral("pageOfPages");
    pagina.align = nAlign::Right;
    b.objects << emissao << pagina;
    return b;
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
    std::vector<double> larguras = largurasNaturais(colunas, d.page);
    // The page turns before the widths are cut, so columns shrink only when the turned page is
    // still too narrow. Memos take no part in the sum, as they print below the row.
    if (soma(larguras) > d.page.contentWidth())
        std::swap(d.page.width, d.page.height);   // landscape
    caber(larguras, d.page.contentWidth());
    const double largura = d.page.contentWidth();

    nReportDataset ds;
    ds.name = QStringLiteral("Registros");
    ds.memoria = true;
    // The cells of a row carry no names, so the row loop below must add them in this same order:
    // columns first, memos after.
    for (TnField* f : colunas)
        ds.colunas << f->FieldName();
    for (TnField* f : memos)
        ds.colunas << f->FieldName();
    // The rows as the registration shows them: its order and filter, values as displayed.
    TnClientDataSet cursor;
    cursor.CloneCursor(c, true);
    // The rows are walked on a cursor of their own and each value is looked up there by name: the
    // TnField pointers belong to c and do not follow the cursor.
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

    d.bands << bandaTitulo(d.title, textoFiltro(dm), largura);

    nReportBand cabecalho;
    cabecalho.kind = nBandKind::PageHeader;
    cabecalho.name = QStringLiteral("cabeçalho");
    cabecalho.height = kLinha + 1.5;
    nReportBand detalhe;
    detalhe.kind = nBandKind::Detail;
    detalhe.name = QStringLiteral("registro");
    detalhe.height = kLinha;
    colunasDe(colunas, larguras, 0, QString(), cabecalho, detalhe);
    cabecalho.objects << objeto(QStringLiteral("cabeçalho_linha"), nObjectType::Line, 0, kLinha, largura, 1);
    d.bands << cabecalho;
    // With only memos listed, a detail band without objects would add a blank line per record.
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
    // The count is left to the report as a template part following the literal text, not written
    // here as a number.
    tot.parts = {nTemplatePart{nTemplatePart::Literal, QStringLiteral("Total de registros: "), {}},
                 nTemplatePart{nTemplatePart::Count, {}, {}}};
    tot.font.bold = true;
    resumo.objects << objeto(QStringLiteral("resumo_linha"), nObjectType::Line, 0, 0, largura, 1) << tot;
    d.bands << resumo;

    d.bands << bandaRodape(largura);
    return d;
}

nReportDef nDefinicaoRelatorio(const QString& nome, TnDMClientDataSet* dm, nDMConexao* con)
{
    // A report file found under this name wins over a generated listing, even when the module
    // passed in offers one.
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
        // Relatorios is read from an instance, so registered classes are created one after another
        // until a registration offers the report; one whose creation throws EnError is passed
        // over.
        nDMPtr<TnDataModule> m;
        try {
            m = CriarDM(cls);
        } catch (const EnError&) {
            continue;
        }
        auto* reg = dynamic_cast<TnDMClientDataSet*>(m.get());
        if (!reg || reg->PegarTipoObjeto() != nTipoObjeto::Cadastro || !oferece(*reg))
            continue;
        // The connection has to be set before nGerarListagem, which opens the dataset.
        if (con)
            reg->setConexao(con);
        nReportDef d = nGerarListagem(nome, *reg);
        // The definition holds copies of names and values, so it outlives the module.
        reg->Destruir();
        return d;
    }
    throw EnError(nFormat(nMsgReport::NaoEncontrado, {nome, nReportPaths().join(QStringLiteral(", "))}));
}

namespace {

constexpr double kRecuo = 6;   // mm the detail rows are indented by

// The columns a table lists: those named, or the visible ones; memos apart.
void colunasDaTabela(TnClientDataSet& ds, const QStringList& campos, std::vector<TnField*>& colunas,
                     std::vector<TnField*>& memos)
{
    // Named fields are taken in the order given and without the listado test, so a hidden field
    // can be listed by naming it.
    if (!campos.isEmpty()) {
        for (const QString& c : campos) {
            TnField& f = ds.FieldByName(c);
            (ehMemo(f) ? memos : colunas).push_back(&f);
        }
        return;
    }
    for (const auto& f : ds.Fields())
        if (listado(*f))
            (ehMemo(*f) ? memos : colunas).push_back(f.get());
}

// Joins the key values as text, with a separator so that "1", "23" and "12", "3" stay different.
// Master and detail keys are compared as these strings, so the two field lists must name matching
// fields in the same order. With both lists empty, every master row gets all the detail rows.
QString chave(TnClientDataSet& ds, const QStringList& campos)
{
    QStringList partes;
    for (const QString& c : campos)
        partes << ds.FieldByName(c).asString();
    return partes.join(QChar(0x1f));
}

// An in-memory dataset whose first column is the block number: rows added to it must start with
// that number, and column c of the table is found at index c + 1.
nReportDataset conjunto(const QString& nome, const QStringList& colunas)
{
    nReportDataset d;
    d.name = nome;
    d.memoria = true;
    d.colunas = QStringList{QStringLiteral("BLOCO")} + colunas;
    return d;
}

// Joins the band to the master row by BLOCO on both sides, so it prints the rows of its dataset
// that carry the current block's number.
nReportBand subDetalhe(const QString& nome, const QString& dataset, double altura)
{
    nReportBand b;
    b.kind = nBandKind::SubDetail;
    b.name = nome;
    b.dataset = dataset;
    b.masterFields = b.detailFields = QStringList{QStringLiteral("BLOCO")};
    b.height = altura;
    return b;
}

// Widths by what the columns hold in these rows (their captions, bold, and their texts, up to the width
// of 50 characters); `cabecalhos` holds further captions per row (the detail's).
std::vector<double> largurasDoConteudo(const std::vector<TnField*>& colunas, const nReportDataset& linhas,
                                       const nReportDataset& cabecalhos, const nReportPage& page)
{
    const double teto = nReportLarguraTexto(QString(50, QLatin1Char('n')), page.fontFamily, kFonte);
    std::vector<double> l;
    for (size_t c = 0; c < colunas.size(); ++c) {
        double w = nReportLarguraTexto(colunas[c]->caption(), page.fontFamily, kFonte, true);
        for (const QVariantList& r : cabecalhos.linhas)
            w = std::max(w, nReportLarguraTexto(r.value(int(c) + 1).toString(), page.fontFamily, kFonte, true, true));
        for (const QVariantList& r : linhas.linhas)
            w = std::max(w, nReportLarguraTexto(r.value(int(c) + 1).toString(), page.fontFamily, kFonte));
        // The cap applies before the 2 mm are added, and a column of short texts still gets
        // kMinimo. A caption longer than the cap is held to it as well.
        l.push_back(std::max(kMinimo, std::min(w, teto) + 2));
    }
    return l;
}

QStringList nomesDe(const std::vector<TnField*>& campos)
{
    QStringList n;
    for (const TnField* f : campos)
        n << f->FieldName();
    return n;
}

} // namespace

nReportDef nGerarListagemDados(const nListagemDados& dados)
{
    nReportDef d;
    d.name = dados.nome;
    d.title = dados.titulo;
    d.page.left = d.page.right = 10;
    d.page.top = d.page.bottom = 10;
    d.page.fontSize = kFonte;

    // The master rows are blocks: a table's first block carries its title and header, each of its rows
    // a block of its own with the row's detail under it.
    nReportDataset blocos;
    blocos.name = QStringLiteral("Blocos");
    blocos.memoria = true;
    blocos.colunas << QStringLiteral("BLOCO");
    const bool comEmpresa = dados.empresa.isValid() && !dados.empresa.isNull();
    if (comEmpresa) {
        blocos.colunas << QStringLiteral("CODIGOEMPRESA");
        d.companyField = QStringLiteral("CODIGOEMPRESA");
    }
    // The block number is the row's index in blocos, so numbering runs on across tables and no two
    // blocks share a number. With a table of three rows followed by an empty one, the first takes
    // blocks 0 to 2 and the second takes block 3.
    auto novoBloco = [&] {
        const int b = int(blocos.linhas.size());
        QVariantList l{b};
        if (comEmpresa)
            l << dados.empresa;
        blocos.linhas << l;
        return b;
    };

    // What the first pass gathers for one table and the second lays out: its fields, which belong
    // to the caller's datasets, the widths, and a dataset for each kind of band (title, header,
    // notice of no rows, rows, detail captions, detail rows).
    struct Tabela {
        std::vector<TnField*> colunas, memos, detalhe;
        std::vector<double> larguras, largurasDet;
        nReportDataset tit, cab, vazio, lin, cabDet, linDet;
    };
    std::vector<Tabela> ts;
    // The rows first: the widths follow what the columns hold.
    for (int i = 0; i < dados.tabelas.size(); ++i) {
        const nListagemTabela& t = dados.tabelas[i];
        if (!t.ds)
            throw EnError(nFormat(nMsgReport::ListagemSemTabela, {dados.nome}));
        Tabela x;
        colunasDaTabela(*t.ds, t.campos, x.colunas, x.memos);
        if (t.detalhe) {
            std::vector<TnField*> memosDet;
            colunasDaTabela(*t.detalhe, t.camposDetalhe, x.detalhe, memosDet);
            // A detail memo gets no band of its own: it goes at the end of the detail columns.
            x.detalhe.insert(x.detalhe.end(), memosDet.begin(), memosDet.end());
        }
        const QString s = QStringLiteral("_%1").arg(i);
        x.tit = conjunto(QStringLiteral("Titulo") + s, {});
        x.cab = conjunto(QStringLiteral("Cabecalho") + s, {});
        x.vazio = conjunto(QStringLiteral("Vazio") + s, {});
        x.lin = conjunto(QStringLiteral("Linhas") + s, nomesDe(x.colunas) + nomesDe(x.memos));
        x.cabDet = conjunto(QStringLiteral("CabecalhoDet") + s, nomesDe(x.detalhe));
        x.linDet = conjunto(QStringLiteral("LinhasDet") + s, nomesDe(x.detalhe));

        // The detail rows by their key, in the order they are held.
        QHash<QString, QList<QVariantList>> porChave;
        // An inactive detail gives no detail rows rather than an error, just as an inactive table
        // is treated as an empty one further down.
        if (t.detalhe && t.detalhe->Active()) {
            TnClientDataSet cd;
            cd.CloneCursor(*t.detalhe, false);
            for (cd.First(); !cd.Eof(); cd.Next()) {
                QVariantList l;
                for (TnField* f : x.detalhe)
                    l << cd.FieldByName(f->FieldName()).displayText();
                porChave[chave(cd, t.chaveDetalhe)] << l;
            }
        }
        // The first block is made even for a table without rows, since its title, header and
        // notice hang on it.
        const int primeiro = novoBloco();
        int bloco = primeiro;
        bool vazia = true;
        if (t.ds->Active()) {
            TnClientDataSet cursor;
            cursor.CloneCursor(*t.ds, true);
            for (cursor.First(); !cursor.Eof(); cursor.Next()) {
                if (!vazia)
                    bloco = novoBloco();
                vazia = false;
                QVariantList l{bloco};
                for (TnField* f : x.colunas)
                    l << cursor.FieldByName(f->FieldName()).displayText();
                for (TnField* f : x.memos)
                    l << cursor.FieldByName(f->FieldName()).asString();
                x.lin.linhas << l;
                if (!t.detalhe)
                    continue;
                const QList<QVariantList> filhas = porChave.value(chave(cursor, t.chaveMestre));
                // The caption row is added only when there are detail rows to head, so a master
                // row without any prints no detail header.
                if (!filhas.isEmpty()) {
                    // The detail's captions, those of this row when they depend on it.
                    QVariantList rotulos{bloco};
                    for (TnField* f : x.detalhe) {
                        // Called with the cursor on the master row; an empty answer falls back to
                        // the field's caption.
                        const QString r = t.rotuloDetalhe ? t.rotuloDetalhe(cursor, *f) : QString();
                        rotulos << (r.isEmpty() ? f->caption() : r);
                    }
                    x.cabDet.linhas << rotulos;
                }
                for (const QVariantList& f : filhas)
                    x.linDet.linhas << (QVariantList{bloco} + f);
            }
        }
        if (!t.titulo.isEmpty())
            x.tit.linhas << QVariantList{primeiro};
        // Title, header and notice go to the first block only, which is why they appear once per
        // table and not once per row.
        x.cab.linhas << QVariantList{primeiro};
        if (vazia)
            x.vazio.linhas << QVariantList{primeiro};
        x.larguras = largurasDoConteudo(x.colunas, x.lin, {}, d.page);
        x.largurasDet = largurasDoConteudo(x.detalhe, x.linDet, x.cabDet, d.page);
        // Makes the detail columns line up with the master's. The detail starts kRecuo to the
        // right, so its first column must be that much narrower for the second columns to meet: a
        // master of 20 mm and a detail of 30 become 36 and 30, and both second columns start at
        // 36.
        if (t.alinharDetalhe && !x.colunas.empty() && x.colunas.size() == x.detalhe.size()) {
            x.larguras[0] = std::max(x.larguras[0], x.largurasDet[0] + kRecuo);
            x.largurasDet[0] = x.larguras[0] - kRecuo;
            for (size_t c = 1; c < x.colunas.size(); ++c)
                x.larguras[c] = x.largurasDet[c] = std::max(x.larguras[c], x.largurasDet[c]);
        }
        ts.push_back(std::move(x));
    }
    bool deitada = false;
    // One table that is too wide turns the page for all of them, so the layout can start only once
    // every table has been measured.
    for (const Tabela& x : ts)
        deitada = deitada || soma(x.larguras) > d.page.contentWidth() || kRecuo + soma(x.largurasDet) > d.page.contentWidth();
    if (deitada)
        std::swap(d.page.width, d.page.height);   // landscape
    const double largura = d.page.contentWidth();

    d.bands << bandaTitulo(dados.titulo, dados.subtitulo, largura);
    QList<nReportDataset> conjuntos;
    for (size_t i = 0; i < ts.size(); ++i) {
        const nListagemTabela& t = dados.tabelas[int(i)];
        Tabela& x = ts[i];
        caber(x.larguras, largura);
        // caber would scale the two lists against different widths and break the alignment, so the
        // detail is derived again from the master's scaled widths: a first column of 36 mm cut to
        // 18 leaves 12 for the detail.
        if (t.alinharDetalhe && x.colunas.size() == x.detalhe.size()) {
            x.largurasDet = x.larguras;
            if (!x.largurasDet.empty())
                x.largurasDet[0] -= kRecuo;
        } else {
            caber(x.largurasDet, largura - kRecuo);
        }
        const QString s = QStringLiteral("_%1").arg(i);
        const QString sd = s + QLatin1Char('d');
        if (!t.titulo.isEmpty()) {
            nReportBand b = subDetalhe(QStringLiteral("título") + s, x.tit.name, 8);
            nReportObject o = objeto(QStringLiteral("título") + s, nObjectType::Label, 0, 2, largura, 5);
            o.caption = t.titulo;
            o.font.size = 10;
            o.font.bold = true;
            b.objects << o;
            d.bands << b;
        }
        nReportBand bc = subDetalhe(QStringLiteral("cabeçalho") + s, x.cab.name, kLinha + 1.5);
        nReportBand bl = subDetalhe(QStringLiteral("linha") + s, x.lin.name, kLinha);
        colunasDe(x.colunas, x.larguras, 0, s, bc, bl);
        bc.objects << objeto(QStringLiteral("cabeçalho_linha") + s, nObjectType::Line, 0, kLinha, largura, 1);
        d.bands << bc;
        nReportBand bv = subDetalhe(QStringLiteral("vazio") + s, x.vazio.name, kLinha);
        nReportObject ov = objeto(QStringLiteral("vazio") + s, nObjectType::Label, 0, 0, largura, kLinha);
        ov.caption = nMsgReport::NenhumRegistro;
        ov.font.italic = true;
        bv.objects << ov;
        d.bands << bv;
        if (!x.colunas.empty())
            d.bands << bl;
        // The memo band reads the same dataset as the row band, which has one row per block, so it
        // prints once under its record.
        for (TnField* f : x.memos) {
            nReportBand m = subDetalhe(QStringLiteral("memo_") + f->FieldName() + s, x.lin.name, kLinha);
            nReportObject r = objeto(QStringLiteral("rótulo_") + f->FieldName() + s, nObjectType::Label, 2, 0, 33, kLinha);
            r.caption = f->caption() + QLatin1Char(':');
            r.font.italic = true;
            nReportObject v = objeto(QStringLiteral("campo_") + f->FieldName() + s, nObjectType::Field, 36, 0, largura - 36, kLinha);
            v.field = f->FieldName();
            v.stretch = true;
            m.objects << r << v;
            d.bands << m;
        }
        conjuntos << x.tit << x.cab << x.vazio << x.lin;
        if (t.detalhe) {
            nReportBand bcd = subDetalhe(QStringLiteral("cabeçalho") + sd, x.cabDet.name, kLinha);
            nReportBand bld = subDetalhe(QStringLiteral("linha") + sd, x.linDet.name, kLinha);
            colunasDe(x.detalhe, x.largurasDet, kRecuo, sd, bcd, bld);
            // The captions are read from the header's row (they may depend on the master row).
            for (size_t k = 0; k < x.detalhe.size(); ++k) {
                // bcd was empty before colunasDe, so object k is the caption of detail column k;
                // an object put in the band earlier would shift them.
                nReportObject& o = bcd.objects[qsizetype(k)];
                o.type = nObjectType::Field;
                o.field = x.detalhe[k]->FieldName();
                o.font.italic = true;
            }
            d.bands << bcd << bld;
            conjuntos << x.cabDet << x.linDet;
        }
    }
    // Blocos has no band of its own; it drives the sub-detail bands, which print what belongs to
    // each of its rows.
    d.datasets << blocos << conjuntos;
    d.master = blocos.name;
    d.bands << bandaRodape(largura);
    return d;
}
