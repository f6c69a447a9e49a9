/*
 * Maintains the percentages that split a cost item among departments and keeps each item's sum at
 * 100 or less. percentualCadastrado sums the saved rows in the database and serves two callers:
 * calcularTotal, which shows the item's current sum on a panel of the form, and ValidarDado, which
 * adds the new percentage and refuses a result above 100. m_ultimoCusto remembers the item last
 * shown, so that ConfigurarCampo queries again only when the item changes. Posting refreshes the
 * display, and deleting clears the remembered item.
 */
#include "vEscDMCustoEscritDepart_U.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nIForm.h"
#include "nSQL.h"
#include "vEscCustoComum.h"

namespace {
const char* const kDisplay = "edtPercentualCusto";
}

TvEscDMCustoEscritDepart::TvEscDMCustoEscritDepart(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOCUSTOESCRIT,t_t.CODIGODPTOESCRIT,t_t.PERCENTUALRATEIO from CUSTOESCRITDEPART t_t "
        "ORDER BY t_t.CodigoCustoEscrit,t_t.CodigoDptoEscrit");
    CadCons = QStringLiteral("TvEscDCCustoEscritDepart");
    Relatorios = QStringList{QStringLiteral("vEscRRDepartamentoCustoEscrit"), QStringLiteral("vEscRRCustoEscritDepartamento")};
    DefAdic.Ordem = QStringLiteral("CodigoCustoEscrit, CodigoDptoEscrit");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade");
    m.Caption = QStringLiteral("Custos X Departamentos Escritório");
    m.Index = 20;
    DefAdic.Menus.push_back(m);
}

void vEscConfigurarCamposCustoDepart(TnDMClientDataSet& dm)
{
    vEscCampoVinculado(dm, QStringLiteral("CODIGOCUSTOESCRIT"), true);
    vEscCampoVinculado(dm, QStringLiteral("CODIGODPTOESCRIT"), true);

    TnField& perc = dm.campo(QStringLiteral("PERCENTUALRATEIO"));
    perc.Required = true;
    perc.DisplayLabel = QStringLiteral("Percentual Rateio");
    perc.Definicao.Hint = QStringLiteral("Informe o percentual de rateio");
    perc.DisplayFormat = QStringLiteral("##0.00");
    // Rules out negative shares, which would otherwise make room for others above 100 in the sum.
    perc.MinValue = 0;
    perc.Definicao.Inteiros = 5;
    perc.Definicao.Decimais = 2;
    perc.Definicao.Tamanho = 7;
}

void TvEscDMCustoEscritDepart::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposCustoDepart(*this);
    // The percentages are checked against the item's saved rows: two sessions must not both pass.
    cds().TravarTabelaAoGravar = true;
    // Attached only in the registration, so the consultation that shares the field setup does not
    // run the total query.
    campo("CODIGOCUSTOESCRIT").OnChange = [this](TnField& f) { ChecarConfigurarCampo(nSender(f)); };
}

// Returns the saved sum for one item, leaving out one department if a code is given. The display
// calls it without an exception to get the full sum; validation leaves out the row being written.
nDecimal TvEscDMCustoEscritDepart::percentualCadastrado(int custo, const QVariant& excetoDpto)
{
    // The saved rows as the database holds them, so that a split typed meanwhile at another
    // workstation counts too.
    QString sql = QStringLiteral("select sum(PERCENTUALRATEIO) from CUSTOESCRITDEPART where CODIGOCUSTOESCRIT = ") +
                  ValorParaSQL(conexao(), custo, nTipoCampo::Inteiro);
    if (excetoDpto.isValid() && !excetoDpto.isNull())
        sql += QStringLiteral(" and CODIGODPTOESCRIT <> ") + ValorParaSQL(conexao(), excetoDpto, nTipoCampo::Inteiro);
    nQuery q(conexao(), sql);
    q.exec();
    // A sum over no rows still returns one row, holding null, so an item without a split reaches
    // fromVariant as null.
    return q.next() ? nDecimal::fromVariant(q.value(0)) : nDecimal();
}

void TvEscDMCustoEscritDepart::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    // The module can be configured without a form; there is then no panel to build.
    if (!form)
        return;
    m_painel = form->AddPanel(QStringLiteral("pnlPercentualCusto"), 25, false);
    m_display = form->AddDisplay(m_painel, QString::fromLatin1(kDisplay), QStringLiteral("Percentual Custo"), 120);
    if (m_display)
        m_display->setReadOnly(true);
    // Fills the display for the row that is current when the form opens.
    calcularTotal();
}

void TvEscDMCustoEscritDepart::calcularTotal()
{
    if (!form() || !cds().Active())
        return;
    const TnField& custo = cds().FieldByName("CODIGOCUSTOESCRIT");
    // Code 0 stands for "no item" throughout this class, and a null field is mapped to it. It also
    // clears the texts and hides the display below.
    m_ultimoCusto = custo.isNull() ? 0 : custo.asInteger();
    if (m_ultimoCusto == 0) {
        m_rotulo.clear();
        m_valor.clear();
        if (m_display)
            m_display->setVisible(false);
        return;
    }
    // A row being inserted is not part of the total; an edited row counts with its saved value.
    const nDecimal total = percentualCadastrado(m_ultimoCusto);
    const QString descr = PegarValorCampo(conexao(), QStringLiteral("CUSTOESCRIT"), QStringLiteral("DESCRCUSTOESCRIT"),
                                          QStringLiteral("CODIGOCUSTOESCRIT = ") +
                                              ValorParaSQL(conexao(), m_ultimoCusto, nTipoCampo::Inteiro))
                              .toString();
    // Label and value are kept in members even when the form supplied no display. Item 7 described
    // as Energia gives "Percentual de Rateio: 7 - Energia".
    m_rotulo = QStringLiteral("Percentual de Rateio: %1 - %2").arg(m_ultimoCusto).arg(descr);
    m_valor = total.format(QStringLiteral("##0.00")) + QStringLiteral("%");
    if (m_display) {
        m_display->setVisible(true);
        m_display->setLabel(m_rotulo);
        m_display->setText(m_valor);
    }
}

void TvEscDMCustoEscritDepart::ConfigurarCampo(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarCampo(sender);
    if (!sender.is(QStringLiteral("CODIGOCUSTOESCRIT")))
        return;
    const TnField& custo = cds().FieldByName("CODIGOCUSTOESCRIT");
    // A null or zero code leaves the last total on display, and an unchanged item saves two
    // queries, one for the sum and one for the description.
    if (!custo.isNull() && custo.asInteger() != 0 && custo.asInteger() != m_ultimoCusto)
        calcularTotal();
}

void TvEscDMCustoEscritDepart::nClientDataSetBeforeInsert()
{
    TnDMClientDataSet::nClientDataSetBeforeInsert();
    // Called without the comparison in ConfigurarCampo, so the sum is read again even if the item
    // is the one already shown.
    calcularTotal();
}

void TvEscDMCustoEscritDepart::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet& ds = cds();
    TnField& perc = ds.FieldByName("PERCENTUALRATEIO");
    // Validation uses the item in the row, not m_ultimoCusto, which only serves the display.
    const int custo = ds.FieldByName("CODIGOCUSTOESCRIT").asInteger();
    // Every other department of the item plus the new value; in edit the row's own saved value is
    // replaced by the new one.
    const QVariant proprio = ds.State() == nDataSetState::Edit ? ds.FieldByName("CODIGODPTOESCRIT").oldValue()
                                                               : ds.FieldByName("CODIGODPTOESCRIT").value();
    // With departments A at 60 and B at 30 saved, changing B to 40 gives 60 + 40 = 100 and passes,
    // while 40.01 is refused. Leaving out B by its old code also works when the edit changes the
    // department itself.
    const nDecimal resultado = percentualCadastrado(custo, proprio) + perc.asDecimal();
    if (resultado > nDecimal(100))
        throw EnField(perc.FieldName(), vEscSPercentualRateioInvalido);
}

void TvEscDMCustoEscritDepart::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    // A post can change the percentage while the item stays the same, which the comparison in
    // ConfigurarCampo would not notice.
    calcularTotal();
}

void TvEscDMCustoEscritDepart::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    // Forgetting the item makes the next change to a nonzero code recompute the sum, even if it is
    // the same item whose row was just deleted.
    m_ultimoCusto = 0;
}
