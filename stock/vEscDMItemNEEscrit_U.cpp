/*
 * Maintains the items of an entry note and derives the values the user does not type. While a row
 * is edited, changes of quantity or unit value recompute its total; ConfigurarAutoValor() computes
 * it again, converts the quantity into the material's own unit and stamps the time. After a post
 * or delete the rows are summed again for the total shown below the grid. The query and the field
 * setup are shared with TvEscDCItemNEEscrit.
 */
#include "vEscDMItemNEEscrit_U.h"
#include "vEscEstoqueComum_U.h"

#include "Wqconsts.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nIForm.h"
#include "nSQL.h"

// Its columns are the ones vEscCamposItemNEEscrit() looks up by name, so both must change
// together.
const char* const TvEscDMItemNEEscrit::kSelect =
    "Select t_t.CODIGOPESSOA,t_t.NUMERONE,t_t.SERIENE,t_t.CODIGOMATLESCRIT,t_t.CODIGOUNIDMED,t_t.VALORUNITMATL,"
        "t_t.QTDEMATL,t_t.TOTALMATL,t_t.QTDEMATLCONV,t_t.DATAHORALCTO from ITEMNEESCRIT t_t "
        "ORDER BY t_t.CodigoPessoa, t_t.NumeroNE, t_t.SerieNE, t_t.CodigoMatlEscrit";

TvEscDMItemNEEscrit::TvEscDMItemNEEscrit(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCItemNEEscrit");
    Relatorios = {QStringLiteral("vEscRRItemNEEscrit")};
    DefAdic.Ordem = QStringLiteral("CodigoPessoa, NumeroNE, SerieNE, CodigoMatlEscrit");
    TipoForm = ntfCadGrid;
    DefAdic.Menus.push_back(vEscMenuEstoque("02 Movimentos\\20 Almoxarifado", "Item Nota Entrada Escritório", 10, false));
}

// A free function on the base type, so that the consultation can apply the same setup and then
// change what differs.
void vEscCamposItemNEEscrit(TnDMClientDataSet& dm)
{
    struct Chave { const char* campo; const char* caption; const char* hint; };
    const Chave chave[] = {
        {"CODIGOPESSOA", "Fornecedor", "Código do Fornecedor"},
        {"NUMERONE", "Número Entrada", "Informe o número de entrada"},
        {"SERIENE", "Série", "Informe a série nota entrada"},
    };
    // The note's key is required in each row but hidden from the grid.
    for (const Chave& c : chave) {
        TnField& f = dm.campo(QString::fromLatin1(c.campo));
        f.Required = true;
        f.Visible = false;
        f.DisplayLabel = QString::fromUtf8(c.caption);
        f.Definicao.Hint = QString::fromUtf8(c.hint);
    }
    // Upper case keeps a series typed as a or A from becoming two different keys.
    dm.campo(QStringLiteral("SERIENE")).UpperCase = true;
    dm.campo(QStringLiteral("CODIGOPESSOA")).Definicao.Dicionario = QStringLiteral("CODIGOPESSOA");

    TnField& matl = dm.campo(QStringLiteral("CODIGOMATLESCRIT"));
    matl.Required = true;
    matl.Definicao.Dicionario = QStringLiteral("CODIGOMATLESCRIT");
    matl.Definicao.Tamanho = 4;

    TnField& unid = dm.campo(QStringLiteral("CODIGOUNIDMED"));
    unid.Required = true;
    unid.Definicao.Dicionario = QStringLiteral("CODIGOUNIDMED");
    unid.Definicao.Tamanho = 4;

    TnField& unit = dm.campo(QStringLiteral("VALORUNITMATL"));
    unit.Required = true;
    unit.DisplayLabel = QStringLiteral("Valor Unitário Material");
    unit.Definicao.Hint = QStringLiteral("Informe o valor unitário do material");
    unit.DisplayFormat = QStringLiteral("#0.0000");
    unit.Definicao.Inteiros = 12;
    unit.Definicao.Decimais = 4;

    TnField& qtde = dm.campo(QStringLiteral("QTDEMATL"));
    qtde.Required = true;
    vEscCampoQuantidade(qtde, QStringLiteral("Quantidade Material"), QStringLiteral("Informe a quantidade de material"));

    TnField& total = dm.campo(QStringLiteral("TOTALMATL"));
    total.Required = true;
    // Not typed by the user: calcularTotalMaterial() fills it.
    total.ReadOnly = true;
    total.DisplayLabel = QStringLiteral("Total Material");
    total.Definicao.Hint = QStringLiteral("Informe o total de material");
    total.DisplayFormat = QStringLiteral("#,##0.00");

    TnField& conv = dm.campo(QStringLiteral("QTDEMATLCONV"));
    // Required though hidden, so ConfigurarAutoValor() has to fill it; the same holds for
    // DATAHORALCTO below.
    conv.Required = true;
    conv.Visible = false;
    vEscCampoQuantidade(conv);

    TnField& lcto = dm.campo(QStringLiteral("DATAHORALCTO"));
    lcto.Required = true;
    lcto.Visible = false;
}

void TvEscDMItemNEEscrit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscCamposItemNEEscrit(*this);
    // The total follows the quantity and the unit value as they are typed.
    for (const char* c : {"QTDEMATL", "VALORUNITMATL"}) {
        TnField& f = campo(QString::fromLatin1(c));
        // The previous handler is copied into the lambda and runs first; plain assignment would
        // lose it.
        auto anterior = f.OnChange;
        f.OnChange = [this, anterior](TnField& campo) {
            if (anterior)
                anterior(campo);
            calcularTotalMaterial();
        };
    }
}

void TvEscDMItemNEEscrit::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    CriarTotalItens(form);
}

// Adds the total display once. Without a form, or when the display already exists, it returns, so
// a repeated configuration creates no second panel.
void TvEscDMItemNEEscrit::CriarTotalItens(nIForm* form)
{
    if (!form || m_display)
        return;
    const QString painel = form->AddPanel(QStringLiteral("pnlTotalItens"), 28, false);
    m_display = form->AddDisplay(painel, QStringLiteral("edtTotalItens"), QStringLiteral("Total Itens"), 120);
    if (m_display) {
        m_display->setReadOnly(true);
        m_display->setAlignment(nAlinhamento::Direita);
        m_display->setTabStop(false);
    }
    CalcularTotalItens();
}

// Sets the row total to quantity times unit value, rounded: 3 at 100 give 300. It acts only in
// insert or edit state, and with either factor null the old total stays.
void TvEscDMItemNEEscrit::calcularTotalMaterial()
{
    TnClientDataSet& c = cds();
    if (c.State() != nDataSetState::Insert && c.State() != nDataSetState::Edit)
        return;
    TnField& qtde = c.FieldByName(QStringLiteral("QTDEMATL"));
    TnField& unit = c.FieldByName(QStringLiteral("VALORUNITMATL"));
    if (qtde.isNull() || unit.isNull())
        return;
    c.FieldByName(QStringLiteral("TOTALMATL")).setValue(QVariant::fromValue(RoundValor(qtde.asDecimal() * unit.asDecimal())));
}

// Fills the derived values of the row being inserted or edited, and ignores senders that are not
// the data set. An EnField error names the field at fault.
void TvEscDMItemNEEscrit::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    if (!sender.isDataSet())
        return;
    TnClientDataSet& c = cds();
    if (c.State() != nDataSetState::Insert && c.State() != nDataSetState::Edit)
        return;
    calcularTotalMaterial();

    nDMConexao& con = conexao();
    TnField& matl = c.FieldByName(QStringLiteral("CODIGOMATLESCRIT"));
    TnField& unid = c.FieldByName(QStringLiteral("CODIGOUNIDMED"));
    TnField& qtde = c.FieldByName(QStringLiteral("QTDEMATL"));
    if (!matl.isNull()) {
        // The target is the unit registered for the material, whatever unit the note uses.
        const QVariant unidMatl = PegarValorCampo(con, QStringLiteral("MATLESCRIT"), QStringLiteral("CODIGOUNIDMED"),
                                                  QStringLiteral("CODIGOMATLESCRIT = ") +
                                                      ValorParaSQL(con, matl.value(), nTipoCampo::Inteiro));
        // Without that unit no conversion has a target, so the error goes to the material field.
        if (unidMatl.isNull())
            throw EnField(matl.FieldName(), nFormat(vEscSMaterialSemUnidadeMedida, {matl.displayText()}));
        if (!unid.isNull() && !qtde.isNull()) {
            TnField& conv = c.FieldByName(QStringLiteral("QTDEMATLCONV"));
            // Equal units copy the quantity and need no conversion record.
            if (TnClientDataSet::valoresIguais(unid.value(), unidMatl, unid.DataType())) {
                conv.setValue(QVariant::fromValue(qtde.asDecimal()));
            } else {
                // The direction matters: from the item's unit to the material's. With a factor of
                // 12, 3 boxes become 36 units. A missing conversion raises an error instead of
                // storing an unconverted quantity.
                const QVariant v = vEscValorConversao(con, unid.value(), unidMatl);
                if (v.isNull())
                    throw EnField(unid.FieldName(), nFormat(vEscSSemUnidadeMedidaConversao,
                                                            {vEscSiglaUnidade(con, unid.value()), vEscSiglaUnidade(con, unidMatl)}));
                // Nine decimals, so that small factors keep their precision in the stock quantity.
                conv.setValue(QVariant::fromValue(RoundValor(qtde.asDecimal() * nDecimal::fromVariant(v), 9)));
            }
        }
    }
    TnField& lcto = c.FieldByName(QStringLiteral("DATAHORALCTO"));
    // Stamped only while empty, so a later edit keeps the first time; the clock is the server's.
    if (lcto.isNull())
        lcto.setValue(con.dataHoraServidor());
}

// Sums TOTALMATL over the rows, stores the sum in m_total, shows and returns it. The walk needs
// Browse state, since moving the cursor would disturb a row under edit; in other states the result
// is zero.
nDecimal TvEscDMItemNEEscrit::CalcularTotalItens()
{
    TnClientDataSet& c = cds();
    m_total = nDecimal();
    if (c.Active() && c.State() == nDataSetState::Browse) {
        const nBookmark atual = c.GetBookmark();
        c.DisableControls();
        // Shared by the normal and the exception path, so the cursor returns and the controls are
        // enabled again in both. An invalid bookmark skips just the repositioning.
        auto voltar = [&] {
            if (atual >= 0 && c.BookmarkValid(atual))
                c.GotoBookmark(atual);
            c.EnableControls();
        };
        try {
            for (c.First(); !c.Eof(); c.Next())
                m_total += c.FieldByName(QStringLiteral("TOTALMATL")).asDecimal();
        } catch (...) {
            voltar();
            throw;
        }
        voltar();
    }
    if (m_display)
        m_display->setText(m_total.format(QString::fromLatin1(kFormatoTotal)));
    return m_total;
}

// Leaves the display blank, where CalcularTotalItens() would show a formatted zero.
void TvEscDMItemNEEscrit::LimparTotalItens()
{
    m_total = nDecimal();
    if (m_display)
        m_display->setText(QString());
}

// Sums after the base handler has finished, so the new or changed row is included.
void TvEscDMItemNEEscrit::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    CalcularTotalItens();
}

// Sums again so that the deleted row no longer counts.
void TvEscDMItemNEEscrit::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    CalcularTotalItens();
}
