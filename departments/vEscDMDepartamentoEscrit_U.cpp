#include "vEscDMDepartamentoEscrit_U.h"

#include "SuiteSubdivisoes.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nIForm.h"

TvEscDMDepartamentoEscrit::TvEscDMDepartamentoEscrit(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGODPTOESCRIT,t_t.DESCRDPTOESCRIT,t_t.PERCENTUALRATEIO,t_t.CODIGOEMPRESA,t_t.CODIGOCENTROCUSTO,"
        "t_t.CODIGOMODULO from DEPARTAMENTOESCRIT t_t ORDER BY t_t.CodigoDptoEscrit");
    CadCons = QStringLiteral("TvEscDCDepartamentoEscrit");
    Relatorios = {QStringLiteral("vEscRRDepartamentoEscrit")};
    DefAdic.Ordem = QStringLiteral("CodigoDptoEscrit");
    DefAdic.Pacote = QStringLiteral("vEscSet");

    nMenuDef proprio;
    proprio.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade");
    proprio.Caption = QStringLiteral("Departamentos Escritório");
    proprio.Index = 6;
    proprio.Separador = true;
    proprio.Modulo = nModulos::vEsc;
    DefAdic.Menus.push_back(proprio);

    nMenuDef outro;
    outro.Category = QStringLiteral("01 Cadastros\\02 Escritório");
    outro.Caption = QStringLiteral("Departamentos Escritório");
    outro.Index = 1;
    outro.Separador = true;
    outro.CriarHTTP = true;
    outro.Modulo = vEscModuloGerenciadorEmpresas;
    DefAdic.Menus.push_back(outro);
}

void vEscConfigurarCamposDepartamento(TnDMClientDataSet& dm)
{
    TnField& codigo = dm.campo(QStringLiteral("CODIGODPTOESCRIT"));
    codigo.Required = true;
    codigo.Definicao.Dicionario = QStringLiteral("CODIGODPTOESCRIT");
    codigo.Definicao.Tamanho = 4;
    codigo.MinValue = 0;
    codigo.MaxValue = 9999;

    TnField& descr = dm.campo(QStringLiteral("DESCRDPTOESCRIT"));
    descr.Required = true;
    descr.DisplayLabel = QStringLiteral("Descrição");
    descr.Definicao.Hint = QStringLiteral("Informe a descrição do departamento");

    TnField& perc = dm.campo(QStringLiteral("PERCENTUALRATEIO"));
    perc.Required = true;
    perc.DisplayLabel = QStringLiteral("Percentual Rateio");
    perc.Definicao.Hint = QStringLiteral("Informe o percentual de rateio");
    perc.DisplayFormat = QStringLiteral("##0.00");
    perc.Definicao.Inteiros = 5;
    perc.Definicao.Decimais = 2;
    perc.Definicao.Tamanho = 7;
    perc.MinValue = QVariant::fromValue(nDecimal());
}

void TvEscDMDepartamentoEscrit::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    vEscConfigurarCamposDepartamento(*this);
    campo(QStringLiteral("CODIGODPTOESCRIT")).Definicao.AutoIncrementar = true;

    campo(QStringLiteral("CODIGOEMPRESA")).Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    campo(QStringLiteral("CODIGOCENTROCUSTO")).Definicao.Dicionario = QStringLiteral("CODIGOCENTROCUSTO");

    TnField& modulo = campo(QStringLiteral("CODIGOMODULO"));
    modulo.DisplayLabel = QStringLiteral("Módulo");
    modulo.DefaultExpression = QStringLiteral("-1");
    modulo.Definicao.TipoControle = ntcComboBox;
    modulo.Definicao.NomesValores = QStringList{QStringLiteral("Não Utiliza=-1")} + suiteNomesValoresModulos();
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
    calcularTotal();
}

void TvEscDMDepartamentoEscrit::calcularTotal()
{
    if (!form())
        return;
    TnClientDataSet& c = cds();
    m_total = nDecimal();
    if (c.Active()) {
        const QVariant atual = c.IsEmpty() ? QVariant() : c.FieldByName(QStringLiteral("CODIGODPTOESCRIT")).value();
        c.DisableControls();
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

nDecimal TvEscDMDepartamentoEscrit::somaPercentuais()
{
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
    if (resultado > nDecimal(100))
        throw EnField(perc.FieldName(), vEscSPercentualRateioInvalido);
}

void TvEscDMDepartamentoEscrit::nClientDataSetAfterPost()
{
    TnDMClientDataSet::nClientDataSetAfterPost();
    calcularTotal();
}

void TvEscDMDepartamentoEscrit::nClientDataSetAfterDelete()
{
    TnDMClientDataSet::nClientDataSetAfterDelete();
    calcularTotal();
}
