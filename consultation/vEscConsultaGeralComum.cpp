/*
 * Stateless helpers shared by consultation modules and their windows. Some format values, some
 * create pages, actions and parameters on a form or module, and some fill side panels from the
 * current record. For printing, vEscDadosImpressao prepares the heading data that
 * vEscImprimirDados turns into a previewed report, while vEscFicha and vEscFichaParametros turn
 * records or parameters into label and value rows. Everything they work on is passed in by the
 * caller.
 */
#include "vEscConsultaGeralComum.h"
#include "TnClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnpqPowerParam.h"
#include "nAcaoDef.h"
#include "nAction.h"
#include "nIForm.h"
#include "TnFrmReport.h"
#include "nIPaginas.h"
#include "nListagemRelatorio.h"
#include "nSQL.h"

// Area 51, number 33445566 and extension 12 give "(51) 3344-5566 R.12". An area or number of "0"
// counts as not filled in, and an extension is shown only above zero.
QString vEscFormatarTelefone(const QVariant& ddd, const QVariant& numero, const QVariant& ramal)
{
    QString t;
    const QString area = ddd.isNull() ? QString() : ddd.toString().trimmed();
    if (!area.isEmpty() && area != QLatin1String("0"))
        t = QStringLiteral("(") + area + QStringLiteral(") ");
    QString n = numero.isNull() ? QString() : numero.toString().trimmed();
    if (n == QLatin1String("0"))
        n.clear();
    // The hyphen goes before the last four digits; a number of four digits or fewer stays whole.
    if (n.size() > 4)
        n.insert(n.size() - 4, QLatin1Char('-'));
    t += n;
    if (!ramal.isNull() && ramal.toLongLong() > 0)
        t += QStringLiteral(" R.") + QString::number(ramal.toLongLong());
    // An extension alone is not worth showing: with neither number nor area the result is empty.
    return n.isEmpty() && area.isEmpty() ? QString() : t;
}

// Pads to at least four digits: 27 becomes "0027" and 12345 stays as it is. Null or blank gives an
// empty string, not "0000".
QString vEscCodigo4(const QVariant& codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return {};
    return QStringLiteral("%1").arg(codigo.toLongLong(), 4, 10, QLatin1Char('0'));
}

// Blank parts are dropped before joining, so no separator is left hanging.
QString vEscJuntar(const QStringList& partes)
{
    QStringList p;
    for (const QString& s : partes)
        if (!s.trimmed().isEmpty())
            p << s.trimmed();
    return p.join(QStringLiteral(" - "));
}

// Moves by passo pages and wraps round at both ends. Returns false when the form has no pages.
bool vEscMudarPagina(nIForm* form, int passo)
{
    nIPaginas* p = nPaginasDe(form);
    if (!p || p->PaginaCount() == 0)
        return false;
    const int n = p->PaginaCount();
    const int atual = qMax(0, p->PaginaAtiva());
    // Adding n keeps the remainder from being negative: with 3 pages, going back from page 0 gives
    // (-1 + 3) % 3 = 2.
    p->SetPaginaAtiva(((atual + passo) % n + n) % n);
    return true;
}

void vEscCriarAcoesPagina(nIForm* form)
{
    if (!form)
        return;
    // The click handlers keep the bare form pointer, so they must not run after the form is gone.
    form->CriarToolButton({QStringLiteral("Next Page"), QStringLiteral("Próxima página (Ctrl+Direita)"), 0,
                           QStringLiteral("Ctrl+Right"), [form] { vEscMudarPagina(form, 1); }});
    form->CriarToolButton({QStringLiteral("Prev Page"), QStringLiteral("Página anterior (Ctrl+Esquerda)"), 0,
                           QStringLiteral("Ctrl+Left"), [form] { vEscMudarPagina(form, -1); }});
}

// vEsc wins whenever it is in the set; otherwise the first code within 0 to 9 or 11 to 13 is
// taken. The -2 returned for no match is what vEscAcaoPagina tests to leave the action out.
int vEscModuloConsultaGeral(const nModulos& modulos)
{
    if (modulos.contains(nModulos::vEsc))
        return nModulos::vEsc;
    for (int c : modulos.codes)
        if ((c >= 0 && c <= 9) || (c >= 11 && c <= 13))
            return c;
    return -2;   // none: no entry
}

// Rebuilds the panel from scratch, one text parameter per field, named "t" plus the field name.
// vEscPreencherPainel finds the parameters by that same prefix, so the two must change together.
void vEscMontarPainel(TnpqPowerParam& set, TnClientDataSet& ds, const QStringList& campos)
{
    set.DeleteParams();
    for (const QString& c : campos) {
        TnField& f = ds.FieldByName(c);
        set.AddParam(QStringLiteral("t") + f.FieldName(), nParType::String, f.caption()).setHint(f.caption());
    }
}

void vEscPreencherPainel(TnpqPowerParam& set, TnClientDataSet& ds, const QStringList& campos)
{
    // A closed or empty dataset clears the panel, so values of an earlier record do not linger.
    const bool vazio = !ds.Active() || ds.IsEmpty();
    for (const QString& c : campos) {
        TnpqParamItem* item = set.FindParam(QStringLiteral("t") + c);
        if (!item)
            continue;
        item->SetValue(vazio ? QVariant() : QVariant(ds.FieldByName(c).displayText()));
    }
}

// First day of the month eleven months back. With vEscFimPadrao this spans twelve whole months:
// 15/03/2024 gives 01/04/2023 to 31/03/2024.
QDate vEscInicioPadrao(const QDate& hoje)
{
    return QDate(hoje.year(), hoje.month(), 1).addMonths(-11);
}

QDate vEscFimPadrao(const QDate& hoje)
{
    return QDate(hoje.year(), hoje.month(), hoje.daysInMonth());
}

// Does nothing when the form has no pages or none has this name.
void vEscAtualizarPagina(nIForm* form, const QString& nome)
{
    if (nIPaginas* p = nPaginasDe(form))
        if (nIPagina* pg = p->Pagina(nome))
            pg->AtualizarPaineis();
}

void vEscCriarPaginaMestreDetalhe(TnDMPowerParamTab& dm, nIForm* form, const QString& caption, TnClientDataSet& mestre,
                                  TnClientDataSet& detalhe, std::function<void()> abrir, std::function<void()> fechar)
{
    nIPagina* p = dm.CriarTab(form, caption);
    if (!p)
        return;
    nGradeDef def;
    def.ordenarTitulos = true;
    // The grid definition holds the address of the detail dataset, so the caller must keep that
    // dataset alive as long as the page uses it.
    def.detalhe = &detalhe;
    def.aoAbrirDetalhe = std::move(abrir);
    def.aoFecharDetalhe = std::move(fechar);
    p->AddGrade(caption, mestre, def);
}

// Returns the new field by reference so the caller can go on setting it up, as novaFicha does with
// Visible.
TnField& vEscCampo(TnClientDataSet& ds, const QString& nome, nColType tipo, const QString& label, int tamanho, int escala,
                   const QString& formato)
{
    TnField& f = ds.AddField(nome, tipo, tamanho, escala);
    f.DisplayLabel = label;
    f.DisplayFormat = formato;
    return f;
}

QString vEscTextoDecimal(const nDecimal& valor)
{
    QString s = valor.toString();
    // Zeros are cut only after a decimal point: "12.500" becomes "12,5" and "3.00" becomes "3",
    // while "100" keeps its zeros.
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

void vEscAcaoPagina(TnActionList& actions, const nModulos& modulos, const TnDataModule& dm, const QString& caption)
{
    const int modulo = vEscModuloConsultaGeral(modulos);
    if (modulo < -1)
        return;
    nAddAcao(actions, modulos, dm,
             {.Category = QStringLiteral("03 Consultas\\Consulta Geral"), .Caption = caption, .CriarMenu = false,
              .ControlaDireito = false, .Modulo = modulo});
}

// The company is a required parameter in both cases; the two dates, filled with the default
// period, are added only when periodo is true.
void vEscParamsPagina(TnpqPowerParam& p, bool periodo)
{
    p.AddParam(QStringLiteral("pCodigoEmpresa"), nParType::Integer, QStringLiteral("Empresa"))
        .setDicionario(QStringLiteral("CODIGOEMPRESA"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe o código da empresa"));
    if (!periodo)
        return;
    p.AddParam(QStringLiteral("pDataInicial"), nParType::Date, QStringLiteral("Data Inicial"))
        .setDicionario(QStringLiteral("DICDATA"))
        .setRequerid(true)
        .SetAsDate(vEscInicioPadrao());
    p.AddParam(QStringLiteral("pDataFinal"), nParType::Date, QStringLiteral("Data Final"))
        .setDicionario(QStringLiteral("DICDATA"))
        .setRequerid(true)
        .SetAsDate(vEscFimPadrao());
}

void vEscCriarAcaoImprimir(nIForm* form, std::function<void()> imprimir)
{
    if (!form)
        return;
    form->CriarToolButton({.caption = QStringLiteral("Imprimir Dados da Consulta"),
                           .hint = QStringLiteral("Imprimir os dados da consulta"),
                           .imageIndex = 14,
                           .shortCut = QStringLiteral("F6"),
                           .onClick = std::move(imprimir)});
}

nListagemDados vEscDadosImpressao(TnDMPowerParam& dm)
{
    nListagemDados d;
    QString nome = dm.ClassName();
    // Cuts as many characters as the prefix has without comparing them, so the class name must
    // begin with it: TvEscDPConsultaGeral gives vEscRRConsultaGeral.
    nome.remove(0, int(qstrlen("TvEscDP")));
    d.nome = QStringLiteral("vEscRR") + nome;
    d.titulo = dm.Caption();
    QStringList sub;
    const TnpqParamItem& emp = dm.ParamItem(QStringLiteral("pCodigoEmpresa"));
    if (!emp.IsNull()) {
        const int codigo = int(emp.GetAsInteger());
        d.empresa = codigo;
        nQuery q(dm.conexao(), QStringLiteral("select NOMEEMPRESA from EMPRESA where CODIGOEMPRESA = :pCodigoEmpresa"));
        q.bind(QStringLiteral("pCodigoEmpresa"), codigo).exec();
        // If the company is not found, the heading shows its padded code alone.
        const QString empresa = vEscCodigo4(codigo) + (q.next() ? QStringLiteral(" - ") + q.asString(QStringLiteral("NOMEEMPRESA")) : QString());
        sub << QStringLiteral("Empresa: ") + empresa;
    }
    // The period line needs both dates; a module with only one of them prints none.
    if (dm.npqPowerParam().HasParam(QStringLiteral("pDataInicial")) && dm.npqPowerParam().HasParam(QStringLiteral("pDataFinal")))
        sub << QStringLiteral("Período: %1 a %2")
                   .arg(dm.ParamItem(QStringLiteral("pDataInicial")).GetAsDate().toString(QStringLiteral("dd/MM/yyyy")),
                        dm.ParamItem(QStringLiteral("pDataFinal")).GetAsDate().toString(QStringLiteral("dd/MM/yyyy")));
    d.subtitulo = sub.join(QStringLiteral("   "));
    return d;
}

// The caller owns the returned report. Its options point to dm and its connection, so both must
// outlive it.
std::unique_ptr<TnFrmReport> vEscImprimirDados(TnDMPowerParam& dm, const nListagemDados& dados)
{
    nReportOptions o;
    o.modo = nReportMode::Visualizar;
    o.dataModule = &dm;
    o.conexao = &dm.conexao();
    auto rel = std::make_unique<TnFrmReport>(nGerarListagemDados(dados), o);
    rel->Visualizar();
    return rel;
}

namespace {

// The key fields are created first and hidden, followed by CAMPO and VALOR. linhaFicha fills the
// keys by position and relies on this order.
std::unique_ptr<TnClientDataSet> novaFicha(const QList<const TnField*>& chave)
{
    auto f = std::make_unique<TnClientDataSet>();
    f->Name = QStringLiteral("cdsFicha");
    for (const TnField* c : chave)
        vEscCampo(*f, c->FieldName(), c->DataType(), c->caption(), c->Size(), c->Scale()).Visible = false;
    vEscCampo(*f, "CAMPO", nColType::Varchar, QStringLiteral("Campo"), 60);
    vEscCampo(*f, "VALOR", nColType::Varchar, QStringLiteral("Valor"), 200);
    f->CreateDataSet();
    return f;
}

// A blank value adds no row, so the result lists only what is filled in.
void linhaFicha(TnClientDataSet& f, const QVariantList& chave, const QString& campo, const QString& valor)
{
    if (valor.trimmed().isEmpty())
        return;
    f.Append();
    for (int i = 0; i < chave.size(); ++i)
        f.Fields()[size_t(i)]->setValue(chave[i]);
    f["CAMPO"].setValue(campo);
    f["VALOR"].setValue(valor);
    f.Post();
}

} // namespace

// Produces one row per record and filled field, each repeating the record's key: two records of
// three fields with one blank give five rows. A closed dataset still yields an empty result with
// its columns in place.
std::unique_ptr<TnClientDataSet> vEscFicha(TnClientDataSet& ds, const QStringList& campos, const QStringList& chave)
{
    QList<const TnField*> campoChave;
    for (const QString& c : chave)
        campoChave << &ds.FieldByName(c);
    auto f = novaFicha(campoChave);
    if (!ds.Active())
        return f;
    TnClientDataSet cursor;
    // Walking a cloned cursor leaves the current record of ds where it was.
    cursor.CloneCursor(ds, true);
    for (cursor.First(); !cursor.Eof(); cursor.Next()) {
        QVariantList k;
        // Keys keep the raw value, while the listed fields use their display text.
        for (const QString& c : chave)
            k << cursor.FieldByName(c).value();
        for (const QString& c : campos) {
            const TnField& campo = cursor.FieldByName(c);
            linhaFicha(*f, k, campo.caption(), campo.displayText());
        }
    }
    return f;
}

// Parameters have no key, so the rows hold only caption and value; blank parameters are left out
// by linhaFicha.
std::unique_ptr<TnClientDataSet> vEscFichaParametros(const TnpqPowerParam& set)
{
    auto f = novaFicha({});
    for (int i = 0; i < set.GetCount(); ++i) {
        const TnpqParamItem& it = set.GetParams(i);
        linhaFicha(*f, {}, it.Caption(), it.GetAsString());
    }
    return f;
}
