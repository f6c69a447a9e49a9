/*
 * Configures a task consultation whose description column is composed from classification, type
 * mark and description. The query builds that text, and nPlanoClassificado handles its display,
 * the preparation of the form and the copying of changed rows, guided by the column names in
 * kColunas.
 */
#include "vEscDCTarefa_U.h"
#include "nPlanoClassificado.h"

namespace {
const nPlanoClassificado::Colunas kColunas{QStringLiteral("CLASSIFTAREFA"), QStringLiteral("DESCRTAREFA"), QStringLiteral("TIPOTAREFA")};
}

TvEscDCTarefa::TvEscDCTarefa(QObject* parent) : TnDMConsulta(parent)
{
    // The alias DescrTarefa replaces the plain description: classification 01.02, type 2 and text
    // Abc give "01.02  .  Abc", while type 1 has a space in place of the dot.
    cds().CommandText = QStringLiteral(
        "select CodigoTarefa, TipoTarefa, CAST((ClassifTarefa || '  ' || case TipoTarefa WHEN 1 then ' ' WHEN 2 then '.' "
        "end || '  ' || DescrTarefa) AS VARCHAR(105)) DescrTarefa, PeriodoTarefa, ClassifTarefa from TAREFA ORDER BY "
        "CodigoTarefa");
    CadCons = QStringLiteral("TvEscDMTarefa");
    TipoForm = ntfConPersonalizado;
    FormClass = QStringLiteral("TvEscFCTarefa");
    DefAdic.Ordem = QStringLiteral("CodigoTarefa");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\05 Tarefas\\00 Consultas");
    m.Caption = QStringLiteral("Tarefas");
    m.Index = 20;
    m.ImageIndex = 0;
    m.CriarMenu = false;
    m.ControlaDireito = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCTarefa::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    // The length 105 matches the CAST in the query; change both together.
    nPlanoClassificado::exibirDescricaoComposta(campo("DESCRTAREFA", nColType::Varchar, 105), QStringLiteral("TIPOTAREFA"));
    // The composed text begins with the classification, so this order follows it before the
    // description.
    AddIndice(QStringLiteral("_1"), QStringLiteral("DESCRTAREFA"), QStringLiteral("Classificação / Descrição"));
}

void TvEscDCTarefa::AntesConfigurar(nIForm* form)
{
    // Replaces the framework's step on purpose: the plan tree shows classification and description in one column.
    nPlanoClassificado::prepararConsulta(*this, kColunas);
}

void TvEscDCTarefa::SincroCopiarDados(TnClientDataSet& origem)
{
    TnDMConsulta::SincroCopiarDados(origem);
    // Runs after the base copy, so the description it writes is the one that stays.
    nPlanoClassificado::copiarDescricao(cds(), origem, kColunas);
}
