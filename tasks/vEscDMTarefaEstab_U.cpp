/*
 * Maintains the tasks of each branch, one record per company, branch and task. The field rules sit
 * in a static method and the query in a constant, so that a consultation can share both. On
 * validation, ValidarDado looks the task up in TAREFA and lets its type and period there decide
 * whether the record is accepted and what becomes of its day.
 */
#include "vEscDMTarefaEstab_U.h"
#include "nSQL.h"
#include "vEscTarefaComum.h"

const char* const TvEscDMTarefaEstab::kSelect =
    "Select t_t.CODIGOEMPRESA,t_t.CODIGOESTAB,t_t.CODIGOTAREFA,t_t.CODIGOUSUARIORESP,t_t.PERIODOTAREFADIA,t_t.PREVISAOHORA "
    "from TAREFAESTAB t_t ORDER BY t_t.CODIGOEMPRESA,t_t. CODIGOESTAB,t_t. CODIGOTAREFA";

TvEscDMTarefaEstab::TvEscDMTarefaEstab(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().CommandText = QString::fromLatin1(kSelect);
    CadCons = QStringLiteral("TvEscDCTarefaEstab");
    Relatorios = QStringList{QStringLiteral("vEscRREstabTarefa"), QStringLiteral("vEscRRTarefaEstab"),
                             QStringLiteral("vEscRREmpresaTarefaporUsuario")};
    DefAdic.Ordem = QStringLiteral("CODIGOEMPRESA, CODIGOESTAB, CODIGOTAREFA");
    nMenuDef m;
    m.Category = QStringLiteral("01 Cadastros\\05 -Tarefas");
    m.Caption = QStringLiteral("Tarefas por Filial");
    m.Index = 30;
    m.Separador = true;
    DefAdic.Menus.push_back(m);
}

void TvEscDMTarefaEstab::definirCampos(TnDMClientDataSet& dm)
{
    TnField& empresa = dm.campo("CODIGOEMPRESA");
    empresa.Required = true;
    empresa.Definicao.Dicionario = QStringLiteral("CODIGOEMPRESA");
    empresa.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA");

    TnField& estab = dm.campo("CODIGOESTAB");
    estab.Required = true;
    estab.Definicao.Dicionario = QStringLiteral("CODIGOESTAB");
    estab.Definicao.LinkKeyFields = QStringLiteral("CODIGOEMPRESA;CODIGOESTAB");

    TnField& tarefa = dm.campo("CODIGOTAREFA");
    tarefa.Required = true;
    tarefa.Definicao.Dicionario = QStringLiteral("CODIGOTAREFA");

    TnField& resp = dm.campo("CODIGOUSUARIORESP");
    resp.DisplayLabel = QStringLiteral("Usuário Responsável");
    resp.Definicao.Dicionario = QStringLiteral("CODIGOUSUARIO");
    // The local column and the looked-up column have different names, so both sides of the link
    // are given.
    resp.Definicao.LinkKeyFields = QStringLiteral("CODIGOUSUARIORESP");
    resp.Definicao.LinkLookupKeyFields = QStringLiteral("CODIGOUSUARIO");

    TnField& dia = dm.campo("PERIODOTAREFADIA");
    dia.Definicao.Dicionario = QStringLiteral("PERIODOTAREFADIA");

    TnField& previsao = dm.campo("PREVISAOHORA");
    previsao.TipoDado = ntdMinutoParaHoras;
    previsao.Definicao.Tamanho = 6;
    previsao.DisplayLabel = QStringLiteral("Previsão Tempo em Horas (de relógio)");
    previsao.Definicao.Hint =
        QStringLiteral("Previsão do tempo que será gasto em horas de relógio, ou seja, 1:30 = 90 minutos");
}

void TvEscDMTarefaEstab::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
    definirCampos(*this);
}

void TvEscDMTarefaEstab::ValidarDado()
{
    TnDMClientDataSet::ValidarDado();
    TnClientDataSet& ds = cds();
    // Two columns are requested in one query, so the result is read as a list: index 0 is
    // TIPOTAREFA, index 1 PERIODOTAREFA. A null result ends the check without an error.
    const QVariant v = PegarValorCampo(conexao(), QStringLiteral("TAREFA"), QStringLiteral("TIPOTAREFA;PERIODOTAREFA"),
                                       QStringLiteral("CODIGOTAREFA = ") +
                                           ValorParaSQL(conexao(), ds.FieldByName("CODIGOTAREFA").value(), nTipoCampo::Inteiro));
    if (v.isNull())
        return;
    const QVariantList tarefa = v.toList();
    // Type 1 is Sintética in the task catalogue; such a task can't be assigned to a branch.
    if (!tarefa.value(0).isNull() && tarefa.value(0).toInt() == 1)
        throw EnField(QStringLiteral("CODIGOTAREFA"), vEscSTipoNotSintetico);
    bool ok = false;
    const int periodo = tarefa.value(1).toInt(&ok);
    // Without a readable period there is nothing to check the day against, so the day stays as
    // entered.
    if (!ok || tarefa.value(1).isNull())
        return;
    TnField& dia = ds.FieldByName("PERIODOTAREFADIA");
    // Period 0 has no day: an entered 10 is removed. With period 4 the 10 is kept and checked
    // against that period.
    if (periodo == 0)
        dia.clear();
    else
        vEscChecarDiaPeriodo(periodo, dia, QStringLiteral("Dia Tarefa"));
}
