#pragma once
#include "TnClientDataSet.h"
#include "Wqconsts.h"
#include "nExceptions.h"
#include "nDMConexao.h"
#include "nIForm.h"
#include "nSQL.h"

#include <QString>

// Pieces shared by the task registrations and processes.

// Value list of PERIODOTAREFA.
inline constexpr const char* vEscPeriodosTarefa = "Indefinido=0;Semanal=1;Decendial=2;Quinzenal=3;Mensal=4";

// Caption of the day field for a period ("" for an unknown period).
inline QString vEscCaptionDiaTarefa(int periodo)
{
    switch (periodo) {
    case 0: return QStringLiteral("Dia Tarefa");
    case 1: return QStringLiteral("Dia Semana");
    case 2: return QStringLiteral("Dia Decêndio");
    case 3: return QStringLiteral("Dia Quinzena");
    case 4: return QStringLiteral("Dia Mês");
    default: return {};
    }
}

// Largest day of a period (0: no bound).
inline int vEscMaximoDiaPeriodo(int periodo)
{
    switch (periodo) {
    case 1: return 7;
    case 2: return 10;
    case 3: return 15;
    case 4: return 31;
    default: return 0;
    }
}

// Refuses a day beyond the bound of its period on that field.
inline void vEscChecarDiaPeriodo(int periodo, const TnField& dia, const QString& caption)
{
    const int maximo = vEscMaximoDiaPeriodo(periodo);
    if (maximo > 0 && !dia.isNull() && dia.asInteger() > maximo)
        throw EnField(dia.FieldName(), nFormat(vEscSValorPeriodoDiaInvalido, {QString::number(maximo), caption}));
}

// Enables a tool-button action of the window ("Detalhe_Tarefa": the button "Detalhe Tarefa", whose
// action is actDetalheTarefa).
inline void vEscHabilitarAcao(nIForm* form, const QString& nome, bool on)
{
    if (!form)
        return;
    if (nIAction* a = form->FindAction(QStringLiteral("act") + QString(nome).remove(QLatin1Char('_'))))
        a->setEnabled(on);
}

// Link of a task to a branch, as the link processes insert it.
inline constexpr const char* vEscInsertTarefaEstab =
    "insert into TAREFAESTAB ( CODIGOEMPRESA ,CODIGOESTAB ,CODIGOTAREFA ,CODIGOUSUARIORESP ,PREVISAOHORA ,"
    "PERIODOTAREFADIA ) values ( :pCodigoEmpresa ,:pCodigoEstab ,:pCodigoTarefa ,:pCodigoUsuario ,:pPrevisaoHora ,"
    ":pPeriodoTarefaDia ) ";

// Binds a value or null.
inline void vEscBindOuNulo(nQuery& q, const QString& nome, const QVariant& v)
{
    if (v.isNull())
        q.bindNull(nome);
    else
        q.bind(nome, v.toInt());
}

// Runs an insert whose row may already exist: false when it does. Every other failure (no space, no
// right, read-only database, lost connection) stops the run.
inline bool vEscTentar(nQuery& q)
{
    try {
        q.exec();
        return true;
    } catch (const EnDatabaseError& e) {
        if (!e.duplicado())
            throw;
        return false;
    }
}

// The user configured for a branch in the office's organisation (CFGESTABORG); null when none.
inline QVariant vEscUsuarioConfigurado(nDMConexao& con, int empresa, int estab)
{
    return PegarValorCampo(con, QStringLiteral("CFGESTABORG"), QStringLiteral("CODIGOUSUARIO"),
                           QStringLiteral("CODIGOEMPRESA = ") + ValorParaSQL(con, empresa, nTipoCampo::Inteiro) +
                               QStringLiteral(" and CODIGOESTAB = ") + ValorParaSQL(con, estab, nTipoCampo::Inteiro));
}
