/*
 * Configures a grid consultation of tasks per branch, sharing its query and field definitions with
 * the registration class TvEscDMTarefaEstab.
 */
#include "vEscDCTarefaEstab_U.h"
#include "vEscDMTarefaEstab_U.h"

TvEscDCTarefaEstab::TvEscDCTarefaEstab(QObject* parent) : TnDMConsulta(parent)
{
    // The query belongs to the registration, so a column changed there changes here too;
    // definirCampos must keep matching it.
    cds().CommandText = QString::fromLatin1(TvEscDMTarefaEstab::kSelect);
    CadCons = QStringLiteral("TvEscDMTarefaEstab");
    TipoForm = ntfConGrid;
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\05 Tarefas\\00 Consultas");
    m.Caption = QStringLiteral("Tarefas por Filial");
    m.Index = 20;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCTarefaEstab::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    TvEscDMTarefaEstab::definirCampos(*this);
    // Two further orders, by task alone and by branch alone.
    AddIndice(QStringLiteral("_1"), QStringLiteral("CODIGOTAREFA"), QStringLiteral("Tarefa"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("CODIGOESTAB"), QStringLiteral("Filial"));
}
