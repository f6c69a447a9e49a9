/*
 * Lists the cost items with classification, type marker and description merged into one column by
 * the query itself. The plan helper then takes part at three points: formatting the merged field
 * on creation, preparing the consultation before configuration, and copying the description when a
 * record is synchronised. It works from the column names in kColunas and the item type.
 */
#include "vEscDCCustoEscrit_U.h"
#include "nPlanoClassificado.h"

namespace {
const nPlanoClassificado::Colunas kColunas{QStringLiteral("CLASSIFCUSTOESCRIT"), QStringLiteral("DESCRCUSTOESCRIT"),
                                           QStringLiteral("TIPOCUSTOESCRIT")};
}

TvEscDCCustoEscrit::TvEscDCCustoEscrit(QObject* parent) : TnDMConsulta(parent)
{
    // The alias reuses the stored column's name, so DESCRCUSTOESCRIT is the merged text in this
    // dataset. Classification 1.02, type 2 and description Energia give "1.02  .  Energia"; type 1
    // puts a blank in place of the dot.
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
    // The merged text starts with the classification, so sorting on it follows the classification
    // first.
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRCUSTOESCRIT"), QStringLiteral("Classificação / Descrição"));
}

void TvEscDCCustoEscrit::AntesConfigurar(nIForm* form)
{
    // Replaces the framework's step on purpose: the plan grid shows classification and description in one column.
    nPlanoClassificado::prepararConsulta(*this, kColunas);
}

void TvEscDCCustoEscrit::SincroCopiarDados(TnClientDataSet& origem)
{
    // The framework's field copy comes first; the description needs its own step because this
    // dataset holds it merged.
    TnDMConsulta::SincroCopiarDados(origem);
    nPlanoClassificado::copiarDescricao(cds(), origem, kColunas);
}
