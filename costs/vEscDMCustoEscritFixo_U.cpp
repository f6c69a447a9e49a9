/*
 * Keeps the office's fixed costs, one row per month, cost item and sequence number.
 * DataModuleCreate applies the column setup and hooks the cost item's change event. That event
 * leads through ChecarConfigurarCampo to ConfigurarCampo, which copies the item's defaults into
 * the row being edited. ValidarDado then adds the check on the chosen item to the inherited ones.
 */
#include "vEscDMCustoEscritFixo_U.h"
#include "vEscCustoComum.h"

QString vEscSelectCustoFixo()
{
    return QStringLiteral(
        "Select t_t.COMPETCUSTO,t_t.CODIGOCUSTOESCRIT,t_t.SEQCUSTO,t_t.CODIGODPTOESCRIT,t_t.VALORCUSTO from CUSTOESCRITFIXO t_t "
        "ORDER BY t_t.CompetCusto,t_t.CodigoCustoEscrit,t_t.SeqCusto");
}

TvEscDMCustoEscritFixo::TvEscDMCustoEscritFixo(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = vEscSelectCustoFixo();
    CadCons = QStringLiteral("TvEscDCCustoEscritFixo");
    Relatorios = QStringList{QStringLiteral("vEscRRCustoEscritFixoDepartamento"),
                             QStringLiteral("vEscRRDepartamentoCustoEscritFixo")};
    // Names the same columns in the same sequence as the select's ORDER BY and the primary key;
    // change the three together.
    DefAdic.Ordem = QStringLiteral("CompetCusto, CodigoCustoEscrit, SeqCusto");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Custos Fixos Escritório");
    m.Index = 0;
    m.ShortCutStr = QStringLiteral("Shift+Ctrl+F");
    m.ImageIndex = 179;
    DefAdic.Menus.push_back(m);
}

void vEscConfigurarCamposCustoFixo(TnDMClientDataSet& dm)
{
    TnField& compet = dm.campo(QStringLiteral("COMPETCUSTO"));
    compet.Required = true;
    compet.DisplayLabel = QStringLiteral("Competência");
    compet.Definicao.Hint = QStringLiteral("Informe a competência");
    compet.Definicao.TipoData = nTipoData::MesAno;
    compet.DisplayFormat = QStringLiteral("mm/yyyy");

    vEscCampoVinculado(dm, QStringLiteral("CODIGOCUSTOESCRIT"), true);
    vEscCampoSequencia(dm, QStringLiteral("SEQCUSTO"));
    vEscCampoVinculado(dm, QStringLiteral("CODIGODPTOESCRIT"), false);

    TnField& valor = dm.campo(QStringLiteral("VALORCUSTO"));
    valor.Required = true;
    valor.DisplayLabel = QStringLiteral("Valor");
    valor.Definicao.Hint = QStringLiteral("Informe o valor");
    valor.DisplayFormat = QStringLiteral("#,##0.00");
    valor.Definicao.Inteiros = 14;
    valor.Definicao.Decimais = 2;
    valor.Definicao.Tamanho = 16;
}

void TvEscDMCustoEscritFixo::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposCustoFixo(*this);
    // Hooked here and not in the shared field setup, so a dataset that only borrows the field
    // definitions does not get its department and value overwritten.
    campo("CODIGOCUSTOESCRIT").OnChange = [this](TnField& f) { ChecarConfigurarCampo(nSender(f)); };
}

void TvEscDMCustoEscritFixo::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    // Defaults are copied only when the cost item itself changes during an edit; a change of
    // another field must not undo what the user typed.
    if (!sender.is(QStringLiteral("CODIGOCUSTOESCRIT")) || !vEscEditando(*this))
        return;
    const TnField& custo = cds().FieldByName("CODIGOCUSTOESCRIT");
    // Emptying the item leaves the department and value already in the row untouched.
    if (custo.isNull())
        return;
    // The item's department always, and its value whenever it has one, even over a typed value.
    const vEscPadraoCustoItem p = vEscLerPadraoCustoItem(*this, custo.value());
    cds().FieldByName("CODIGODPTOESCRIT").setValue(p.departamento);
    if (!p.valor.isNull())
        cds().FieldByName("VALORCUSTO").setValue(p.valor);
}

void TvEscDMCustoEscritFixo::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    // Runs after the inherited checks, because a heading of the cost plan must not receive costs.
    vEscChecarCustoAnalitico(*this);
}
