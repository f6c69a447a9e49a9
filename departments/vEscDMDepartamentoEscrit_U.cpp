/*
 * Keeps the departments' percentages at 100 or less in total and shows the current total in the
 * window. The total is computed in two separate ways: calcularTotal walks the loaded dataset to
 * refresh the display after configuring, posting and deleting, while ValidarDado relies on
 * somaPercentuais, which asks the database when posts are applied at once. The display thus does
 * not decide whether a record is accepted. Field definitions are shared with the consultation
 * through vEscConfigurarCamposDepartamento.
 */
#include "vEscDMDepartamentoEscrit_U.h"

#include "SuiteSubdivisoes.h"
#include "Wqconsts.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nIForm.h"

TvEscDMDepartamentoEscrit::TvEscDMDepartamentoEscrit(QObject* parent) : TnDMClientDataSet(parent)
{
    setTabela(QStringLiteral("DEPARTAMENTOESCRIT"));
    CadCons = QStringLiteral("TvEscDCDepartamentoEscrit");
    Relatorios = {QStringLiteral("vEscRRDepartamentoEscrit")};
    DefAdic.Menus = {
        {.Category = "01 Cadastros\\25 Custos e Produtividade", .Caption = "Departamentos Escritório", .Index = 6,
         .Separador = true},
        {.Category = "01 Cadastros\\02 Escritório", .Caption = "Departamentos Escritório", .Index = 1, .Separador = true,
         .Modulo = vEscModuloGerenciadorEmpresas, .CriarHTTP = true},
    };
}

// Also called by the consultation, so only the three fields that both data modules load are
// configured here.
void vEscConfigurarCamposDepartamento(TnDMClientDataSet& dm)
{
    dm.campo("CODIGODPTOESCRIT", {.Dicionario = "CODIGODPTOESCRIT", .Tamanho = 4, .MinValue = 0, .MaxValue = 9999});
    dm.campo("DESCRDPTOESCRIT", {.DisplayLabel = "Descrição", .Hint = "Informe a descrição do departamento"});
    // The lower bound is a zero nDecimal, so negative percentages are refused on the field; the
    // upper limit applies to the sum and is checked in ValidarDado.
    dm.campo("PERCENTUALRATEIO", {.DisplayLabel = "Percentual Rateio", .Hint = "Informe o percentual de rateio",
                                  .Tamanho = 7, .Inteiros = 5, .Decimais = 2, .DisplayFormat = "##0.00",
                                  .MinValue = QVariant::fromValue(nDecimal())});
}

void TvEscDMDepartamentoEscrit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposDepartamento(*this);
    // The percentages are checked against every saved department: two sessions must not both pass.
    cds().TravarTabelaAoGravar = true;
    // Comes on top of the shared definition of this field, whose range of 0 to 9999 stays in
    // force.
    campo("CODIGODPTOESCRIT", {.AutoIncrementar = true});
    campo("CODIGOEMPRESA", {.Dicionario = "CODIGOEMPRESA"});
    campo("CODIGOCENTROCUSTO", {.Dicionario = "CODIGOCENTROCUSTO"});
    campo("CODIGOMODULO", {.DisplayLabel = "Módulo", .TipoControle = ntcComboBox,
                           .NomesValores = QStringList{"Não Utiliza=-1"} + suiteNomesValoresModulos()});
}

void TvEscDMDepartamentoEscrit::DepoisConfigurar(nIForm* form)
{
    TnDMClientDataSet::DepoisConfigurar(form);
    if (!form)
        return;
    // "-1" must be typeable, and the combo shows every module at once.
    TnField& modulo = cds().FieldByName(QStringLiteral("CODIGOMODULO"));
    modulo.ValidChars.clear();
    modulo.Definicao.DropDownCount = int(modulo.Definicao.NomesValores.size());
    // The control already exists by now, so the field's new settings have to be passed on to it as
    // well.
    if (nIControl* c = form->EdFindFieldControl(modulo.FieldName())) {
        c->setValidChars(QString());
        c->setListHeight(modulo.Definicao.DropDownCount);
    }

    const QString painel = form->AddPanel(QStringLiteral("pnlPercentualCadastrado"), 28, false);
    m_display = form->AddDisplay(painel, QStringLiteral("edtPercentualCadastrado"), QStringLiteral("Percentual Cadastrado"), 140);
    // The display's own caption is left out: a display here shows only its value beside its label.
    if (m_display) {
        m_display->setReadOnly(true);
        m_display->setAlignment(nAlinhamento::Direita);
        m_display->setTabStop(false);
    }
    // Shows the total of the rows already loaded; later refreshes come from the post and delete
    // handlers.
    calcularTotal();
}

void TvEscDMDepartamentoEscrit::calcularTotal()
{
    // Without a window there is nothing to display, and ValidarDado does not use m_total.
    if (!form())
        return;
    TnClientDataSet& c = cds();
    m_total = nDecimal();
    if (c.Active()) {
        // The walk below moves the cursor, so the current key is kept to return to; an empty
        // dataset has none.
        const QVariant atual = c.IsEmpty() ? QVariant() : c.FieldByName(QStringLiteral("CODIGODPTOESCRIT")).value();
        c.DisableControls();
        // Runs on both the normal and the failing path, since controls left disabled would stop
        // the window from following the dataset.
        auto voltar = [&] {
            c.EnableControls();
            if (atual.isValid() && !atual.isNull())
                c.Locate(QStringLiteral("CODIGODPTOESCRIT"), atual);
        };
        try {
            c.First();
            while (!c.Eof()) {
                m_total += c.FieldByName(QStringLiteral("PERCENTUALRATEIO")).asDecimal();
                c.Next();
            }
        } catch (...) {
            voltar();
            throw;
        }
        voltar();
    }
    if (m_display)
        m_display->setText(m_total.format(QStringLiteral("##0.00")));
}

// Returns the sum with an edited record still at its old value, which ValidarDado then replaces by
// the new one. With departments at 40 and 60 and the second edited to 50, the query gives 40, the
// old 60 is added back, and ValidarDado makes 100 + (50 - 60) = 90.
nDecimal TvEscDMDepartamentoEscrit::somaPercentuais()
{
    if (cds().ApplyOnPost && cds().conexao()) {
        // What is saved, also by other sessions, under the table's lock; the row being posted counts with
        // its new value only.
        TnField& codigo = cds().FieldByName(QStringLiteral("CODIGODPTOESCRIT"));
        nQuery q(*cds().conexao(), QStringLiteral("select coalesce(sum(PERCENTUALRATEIO), 0) S from DEPARTAMENTOESCRIT where "
                                           "CODIGODPTOESCRIT <> :pCodigo"));
        // While editing, the old key identifies the stored row even if the field was changed.
        const QVariant chave = cds().State() == nDataSetState::Edit ? codigo.oldValue() : codigo.value();
        // A new row without a code yet excludes nobody: -32768 lies outside the codes' range of 0
        // to 9999.
        if (chave.isNull())
            q.bind(QStringLiteral("pCodigo"), -32768);
        else
            q.bind(QStringLiteral("pCodigo"), chave.toInt());
        q.exec();
        q.next();
        const nDecimal outros = q.asDecimal(QStringLiteral("S"));
        const TnField& perc = cds().FieldByName(QStringLiteral("PERCENTUALRATEIO"));
        return cds().State() == nDataSetState::Edit ? outros + nDecimal::fromVariant(perc.oldValue()) : outros;
    }
    // Every saved department, read through a second cursor so that the record being posted keeps its place.
    TnClientDataSet soma;
    soma.CloneCursor(cds(), false);
    nDecimal total;
    for (soma.First(); !soma.Eof(); soma.Next())
        total += soma.FieldByName(QStringLiteral("PERCENTUALRATEIO")).asDecimal();
    return total;
}

void TvEscDMDepartamentoEscrit::ConfigurarAutoValor(const nSender& sender)
{
    TnDMClientDataSet::ConfigurarAutoValor(sender);
    if (!sender.isDataSet())
        return;
    // A module left blank (cleared in the window, an empty column of an import) is "Não Utiliza".
    TnField& modulo = cds().FieldByName(QStringLiteral("CODIGOMODULO"));
    if (modulo.isNull())
        modulo.setValue(-1);
}

void TvEscDMDepartamentoEscrit::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnField& perc = cds().FieldByName(QStringLiteral("PERCENTUALRATEIO"));
    const nDecimal total = somaPercentuais();
    const nDecimal novo = perc.asDecimal();
    const nDecimal resultado = cds().State() == nDataSetState::Edit
                                   ? total + (novo - nDecimal::fromVariant(perc.oldValue()))
                                   : novo + total;
    // Exactly 100 passes: 40 + 60 is accepted, 100.01 is refused.
    if (resultado > nDecimal(100))
        throw EnField(perc.FieldName(), vEscSPercentualRateioInvalido);
}

void TvEscDMDepartamentoEscrit::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    calcularTotal();
}

// A delete does not pass through the post handler, so the total is refreshed here too.
void TvEscDMDepartamentoEscrit::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    calcularTotal();
}
