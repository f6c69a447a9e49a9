/*
 * Configures a grid consultation over TAREFAMOVIM. The constructor sets the query and its order;
 * DataModuleCreate then labels the fields, links the responsible user's code to a name and adds
 * two search orders.
 */
#include "vEscDCTarefaMovim_U.h"

TvEscDCTarefaMovim::TvEscDCTarefaMovim(QObject* parent) : TnDMConsulta(parent)
{
    cds().CommandText = QStringLiteral(
        "Select t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTAREFA,t_t.DATATAREFA,t_t.SITUACTAREFA,t_t.OBSERVMOVIM,"
        "t_t.CODIGOUSUARIORESP from TAREFAMOVIM t_t ORDER BY t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTAREFA,"
        "t_t.DATATAREFA");
    CadCons = QStringLiteral("TvEscDMTarefaMovim");
    TipoForm = ntfConGrid;
    AplicarSelecao = false;
    // Same columns as the query's ORDER BY, and also those of the primary key.
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA, DATATAREFA");
    nMenuDef m;
    m.Category = QStringLiteral("02 Movimentos\\05 Tarefas\\00 Consultas");
    m.Caption = QStringLiteral("Movimento de Tarefas");
    m.Index = 10;
    m.CriarMenu = false;
    DefAdic.Menus.push_back(m);
}

void TvEscDCTarefaMovim::DataModuleCreate()
{
    TnDMConsulta::DataModuleCreate();
    // The field names used from here on must be columns of the query in the constructor.
    campo("DATATAREFA").DisplayLabel = QStringLiteral("Data Tarefa");
    TnField& situac = campo("SITUACTAREFA");
    situac.DisplayLabel = QStringLiteral("Situação");
    // Each entry is a shown text and its stored value: 0 appears as Não and 1 as Sim.
    situac.Definicao.NomesValores = QStringList{QStringLiteral("Não=0"), QStringLiteral("Sim=1")};
    campo("OBSERVMOVIM").DisplayLabel = QStringLiteral("Observação");
    TnField& resp = campo("CODIGOUSUARIORESP");
    resp.DisplayLabel = QStringLiteral("Usuário Responsável");
    // The user's name beside the code, as for the other codes of the rows.
    resp.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    // The link pairs this row's CODIGOUSUARIORESP with CODIGOUSUARIO in the looked-up table; the
    // two names differ, so both sides are given.
    resp.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIORESP");
    resp.Definicao.LinkLookupKeyFields = QStringLiteral("CODIGOUSUARIO");
    AddIndice(QStringLiteral("_1"), QStringLiteral("DATATAREFA"), QStringLiteral("Data Tarefa"));
    AddIndice(QStringLiteral("_2"), QStringLiteral("CODIGOTAREFA"), QStringLiteral("Tarefa"));
}
