/*
 * Maintains variable cost entries and keeps each total equal to unit value times quantity. Changes
 * to the item, quantity or unit value go through the framework's field-change step to
 * ConfigurarCampo, which copies the item's defaults and recomputes the total. The total is
 * computed once more in ConfigurarAutoValor, and ValidarDado then refuses entries booked on a
 * heading. The field setup is a free function so that the consultation can apply the same
 * definitions without these handlers.
 */
#include "vEscDMCustoEscritApont_U.h"
#include "nDecimal.h"
#include "vEscCustoComum.h"

TvEscDMCustoEscritApont::TvEscDMCustoEscritApont(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.DATACUSTO,t_t.CODIGOEMPRESA,t_t.CODIGOCUSTOESCRIT,t_t.SEQAPONT,t_t.CODIGODPTOESCRIT,t_t.CODIGOATIVIDADE,"
        "t_t.VALORUNITCUSTO,t_t.QTDECUSTO,t_t.TOTALCUSTO,t_t.OBSERVCUSTO from CUSTOESCRITAPONT t_t "
        "ORDER BY t_t.CodigoEmpresa,t_t.DataCusto,t_t.CodigoCustoEscrit,t_t.SeqApont");
    CadCons = QStringLiteral("TvEscDCCustoEscritApont");
    Relatorios = QStringList{QStringLiteral("vEscRRDptoEmpresaCustoEscrit"), QStringLiteral("vEscRRCustoEscritEmpresaDpto"),
                             QStringLiteral("vEscRREmpresaDptoCustoEscrit"), QStringLiteral("vEscRRAtivEmpresaDptoCustoEscrit")};
    DefAdic.Ordem = QStringLiteral("CodigoEmpresa, DataCusto, CodigoCustoEscrit, SeqApont");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Apontamentos Custos Variáveis Escritório");
    m.Index = 5;
    DefAdic.Menus.push_back(m);
}

void vEscConfigurarCamposCustoApont(TnDMClientDataSet& dm)
{
    TnField& data = dm.campo(QStringLiteral("DATACUSTO"));
    data.Required = true;
    data.DisplayLabel = QStringLiteral("Data");
    data.Definicao.Hint = QStringLiteral("Informe a data");

    vEscCampoVinculado(dm, QStringLiteral("CODIGOEMPRESA"), true);
    vEscCampoVinculado(dm, QStringLiteral("CODIGOCUSTOESCRIT"), true);
    vEscCampoSequencia(dm, QStringLiteral("SEQAPONT"));
    // The department is optional here; choosing a cost item proposes the one stored on it.
    vEscCampoVinculado(dm, QStringLiteral("CODIGODPTOESCRIT"), false);

    TnField& atividade = dm.campo(QStringLiteral("CODIGOATIVIDADE"));
    atividade.Definicao.Dicionario = QStringLiteral("CODIGOATIVIDADE");

    TnField& unit = dm.campo(QStringLiteral("VALORUNITCUSTO"));
    unit.Required = true;
    unit.DisplayLabel = QStringLiteral("Valor Unitário");
    unit.Definicao.Hint = QStringLiteral("Informe o valor unitário");
    // Unit values carry four decimals, while quantity and total are shown with two.
    unit.DisplayFormat = QStringLiteral("#0.0000");
    unit.Definicao.Inteiros = 13;
    unit.Definicao.Decimais = 4;
    unit.Definicao.Tamanho = 18;

    TnField& qtde = dm.campo(QStringLiteral("QTDECUSTO"));
    qtde.Required = true;
    // A new entry starts with quantity 1, so its total equals the unit value until the user enters
    // another quantity.
    qtde.DefaultExpression = QStringLiteral("1");
    qtde.DisplayLabel = QStringLiteral("Quantidade");
    qtde.Definicao.Hint = QStringLiteral("Informe a quantidade");
    qtde.DisplayFormat = QStringLiteral("#,##0.00");

    TnField& total = dm.campo(QStringLiteral("TOTALCUSTO"));
    total.Required = true;
    total.DisplayLabel = QStringLiteral("Total");
    total.Definicao.Hint = QStringLiteral("Informe o total");
    total.DisplayFormat = QStringLiteral("#,##0.00");

    TnField& observ = dm.campo(QStringLiteral("OBSERVCUSTO"));
    observ.DisplayLabel = QStringLiteral("Observação");
    observ.Definicao.Hint = QStringLiteral("Informe a observação");
}

void TvEscDMCustoEscritApont::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposCustoApont(*this);
    // These are the three inputs of the total. The handlers are attached here and not in the
    // shared setup, so the consultation grid does not get them.
    for (const char* nome : {"CODIGOCUSTOESCRIT", "QTDECUSTO", "VALORUNITCUSTO"})
        campo(QLatin1String(nome)).OnChange = [this](TnField& f) { ChecarConfigurarCampo(nSender(f)); };
}

void TvEscDMCustoEscritApont::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The total is computed, never typed.
    EdEnabledField("TOTALCUSTO", false);
}

void TvEscDMCustoEscritApont::calcularTotal()
{
    // A unit value of 2.3450 and a quantity of 3 give 7.035 before the field rounds it.
    TnClientDataSet& ds = cds();
    const TnField& unit = ds.FieldByName("VALORUNITCUSTO");
    const TnField& qtde = ds.FieldByName("QTDECUSTO");
    // While either factor is missing the total stays as it was; it is not set to zero.
    if (unit.isNull() || qtde.isNull())
        return;
    // The field keeps the column's two decimals, rounded half away from zero.
    ds.FieldByName("TOTALCUSTO").setValue(QVariant::fromValue(unit.asDecimal() * qtde.asDecimal()));
}

void TvEscDMCustoEscritApont::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Defaults are copied only for a change of a single field during insert or edit. Events sent
    // for the whole dataset stop here, so moving through saved rows does not overwrite them.
    if (sender.isDataSet() || !vEscEditando(*this))
        return;
    if (sender.is(QStringLiteral("CODIGOCUSTOESCRIT"))) {
        const TnField& custo = cds().FieldByName("CODIGOCUSTOESCRIT");
        if (custo.isNull())
            return;
        const vEscPadraoCustoItem p = vEscLerPadraoCustoItem(*this, custo.value());
        // The department is replaced on each change of item, even by null when the new item has
        // none. The unit value below is treated differently and keeps what was typed.
        cds().FieldByName("CODIGODPTOESCRIT").setValue(p.departamento);
        // The item's value only fills a unit value not yet given: a positive one stays.
        TnField& unit = cds().FieldByName("VALORUNITCUSTO");
        // With an item value of 12.50, a unit value that is null or 0 becomes 12.50, while one of
        // 8.00 stays.
        if (!p.valor.isNull() && (unit.isNull() || unit.asDecimal() <= nDecimal()))
            unit.setValue(p.valor);
        // Called here directly because the item's value may not have been copied, in which case
        // the unit value did not change.
        calcularTotal();
    } else if (sender.is(QStringLiteral("QTDECUSTO")) || sender.is(QStringLiteral("VALORUNITCUSTO"))) {
        calcularTotal();
    }
}

void TvEscDMCustoEscritApont::ConfigurarAutoValor(const nSender& sender)
{
    // Runs before the framework's checks of a post, so that the required total is there.
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    // This pass does not depend on a change event, so it also covers values that were set without
    // one.
    calcularTotal();
}

void TvEscDMCustoEscritApont::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    vEscChecarCustoAnalitico(*this);
}
