#include "vEscDCCustoEscrit_U.h"
#include "nPlanoClassificado.h"

TvEscDCCustoEscrit::TvEscDCCustoEscrit(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select CodigoCustoEscrit, TipoCustoEscrit, CAST((ClassifCustoEscrit || '  ' || case TIPOCUSTOESCRIT WHEN 1 then "
        "' ' WHEN 2 then '.' end || '  ' || DescrCustoEscrit) as VARCHAR(85)) DescrCustoEscrit, ValorCusto, "
        "ClassifCustoEscrit from CustoEscrit ORDER BY CodigoCustoEscrit");
    CadCons = QStringLiteral("TvEscDMCustoEscrit");
    TipoForm = ntfConPersonalizado;
    FormClass = QStringLiteral("TvEscFCCustoEscrit");
    DefAdic.Ordem = QStringLiteral("CodigoCustoEscrit");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\25 Custos e Produtividade\\00 Consultas");
    m.Caption = QStringLiteral("Custos Escritório");
    m.Index = 100;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCCustoEscrit::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    nPlanoClassificado::exibirDescricaoComposta(campo("DESCRCUSTOESCRIT", nColType::Varchar, 85),
                                                QStringLiteral("TIPOCUSTOESCRIT"));
    campo("VALORCUSTO").DisplayFormat = QStringLiteral("#0.0000");
    campo("VALORCUSTO").DisplayLabel = QStringLiteral("Valor Custo");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRCUSTOESCRIT"), QStringLiteral("Classificação / Descrição"));
}

void TvEscDCCustoEscrit::AntesConfigurar(nIForm* form)
{
    // Replaces the framework's step on purpose: the plan grid shows classification and description in one column.
    campo("CLASSIFCUSTOESCRIT").Visible = false;
    campo("DESCRCUSTOESCRIT").DisplayLabel = QStringLiteral("Classificação / Descrição");
    TnField& tipo = campo("TIPOCUSTOESCRIT");
    tipo.DisplayLabel = QStringLiteral("S/A");
    tipo.Definicao.NomesValores = QStringList{QStringLiteral("S=1"), QStringLiteral(" =2")};
}

void TvEscDCCustoEscrit::SincroCopiarDados(TnClientDataSet& origem)
{
    TnDMConsulta::SincroCopiarDados(origem);
    cds().FieldByName("DESCRCUSTOESCRIT")
        .setValue(nPlanoClassificado::descricaoComposta(origem.FieldByName("CLASSIFCUSTOESCRIT").asString(),
                                                        origem.FieldByName("TIPOCUSTOESCRIT").asInteger(),
                                                        origem.FieldByName("DESCRCUSTOESCRIT").asString()));
}
