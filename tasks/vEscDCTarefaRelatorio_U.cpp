/*
 * Configures a flat task list in classification order. The constructor sets the query, window
 * class and menu entry, DataModuleCreate adds orders by classification and by description, and
 * AntesConfigurar adjusts the type column.
 */
#include "vEscDCTarefaRelatorio_U.h"

TvEscDCTarefaRelatorio::TvEscDCTarefaRelatorio(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "select CodigoTarefa, TipoTarefa, ClassifTarefa , DescrTarefa, PeriodoTarefa, PeriodoTarefaDia from TAREFA ORDER BY "
        "ClassifTarefa");
    TipoForm = ntfConGrid;
    FormClass = QStringLiteral("TvEscFCTarefaRelatorio");
    DefAdic.Ordem = QStringLiteral("ClassifTarefa");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\05 Tarefas\\00 Consultas");
    m.Caption = QStringLiteral("Tarefas");
    m.Index = 25;
    m.ImageIndex = 0;
    m.CriarMenu = false;
    m.ControlaDireito = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCTarefaRelatorio::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    AddIndice(QStringLiteral("_1"), QStringLiteral("CLASSIFTAREFA"), QStringLiteral("Classificação"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("DESCRTAREFA"), QStringLiteral("Descrição"));
}

void TvEscDCTarefaRelatorio::AntesConfigurar(nIForm* form)
{
    // The base step runs first, so the label and value names set below are the last ones applied.
    TnDMConsulta::AntesConfigurar(form);
    TnField& tipo = campo("TIPOTAREFA");
    tipo.DisplayLabel = QStringLiteral("T/A");
    // Type 1 appears as T and type 2 as a blank, so only the first kind is marked in the column.
    tipo.Definicao.NomesValores = QStringList{QStringLiteral("T=1"), QStringLiteral(" =2")};
}
