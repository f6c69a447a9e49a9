/*
 * Copies the module-usage records of one month, limited to chosen modules, into another month. The
 * form asks for origin, destination and modules, and filling the origin proposes the destination.
 * Executar builds the date ranges and module filter, refuses equal months, and asks before
 * replacing existing records. The delete and the copy then run in one transaction, after which the
 * registration is refreshed.
 */
#include "vEscDPDuplicarApontamentosModulos_U.h"

#include "TnDMClientDataSet.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "Wqconsts.h"

TvEscDPDuplicarApontamentosModulos::TvEscDPDuplicarApontamentosModulos(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Duplicar Apontamentos Módulos"));
}

void TvEscDPDuplicarApontamentosModulos::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this, {"10 Movimentos\\25 Custos e Produtividade", "Duplicar Apontamentos Módulos", 27});
}

void TvEscDPDuplicarApontamentosModulos::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    // The parameter names given here are the ones npqPowerParamParamChange and Executar look up,
    // so they must change together.
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCompetOrig"), nParType::MonthYear, QStringLiteral("Competência Origem"))
        .setCtrlType(nCtrlType::MonthYear)
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a competência origem"))
        .setPosition(1);
    p.AddParam(QStringLiteral("pCompetDest"), nParType::MonthYear, QStringLiteral("Competência Destino"))
        .setCtrlType(nCtrlType::MonthYear)
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a competência destino"))
        .setPosition(2);
    p.AddParam(QStringLiteral("pModulo"), nParType::List, QStringLiteral("Módulo"))
        .setDicionario(QStringLiteral("CODIGOMODULO"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe os módulos"))
        .setPosition(3);
}

void TvEscDPDuplicarApontamentosModulos::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    // Executar reports its result through this message list.
    CriarListaMensagem(form);
}

// An origin of 12/2024 proposes 01/2025. Each later change to a filled origin overwrites the
// destination, even one the user typed. A change to the destination itself does not match the
// alias and proposes nothing.
void TvEscDPDuplicarApontamentosModulos::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    // A filled origin proposes the month after it as destination.
    if (item.IsAlias(QStringLiteral("pCompetOrig")) && !item.IsNull())
        ParamItem(QStringLiteral("pCompetDest")).SetAsDate(item.GetAsDate().addMonths(1));
}

void TvEscDPDuplicarApontamentosModulos::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    nDMConexao& con = conexao();
    // The same filter is appended to the check, the delete and the copy, so modules outside the
    // selection keep their records in the destination.
    const QString filtro = FilterInterval(con, QStringLiteral("CODIGOMODULO"), Param(QStringLiteral("pModulo")).trimmed(),
                                          true, nTipoCampo::Inteiro, QStringLiteral("pModulo"));
    const QDate d1 = ParamItem(QStringLiteral("pCompetDest")).GetAsDate();
    // Last day of the month: from 1 March, adding 31 - 1 days gives 31 March.
    const QDate d2 = d1.addDays(d1.daysInMonth() - 1);
    const QDate o1 = ParamItem(QStringLiteral("pCompetOrig")).GetAsDate();
    const QDate o2 = o1.addDays(o1.daysInMonth() - 1);
    // Onto its own month the copy would delete the very records it copies.
    if (o1.year() == d1.year() && o1.month() == d1.month())
        throw EnParam(QStringLiteral("pCompetDest"), vEscSCompetDuplicarIgual);
    // Dates go into the SQL text as literals rather than bound values, so they are formatted for
    // this connection.
    auto lit = [&con](const QDate& d) { return ValorParaSQL(con, d, nTipoCampo::Data); };
    const QString destino = QStringLiteral(" between ") + lit(d1) + QStringLiteral(" and ") + lit(d2) + filtro;

    bool ocupado = false;
    {
        // One row is enough to know that the destination is occupied. The inner block ends the
        // query before the question is shown.
        nQuery q(con, QStringLiteral(" select CODIGOEMPRESA from CONTROLEMODULO where COMPETCONTROLE") + destino);
        q.exec();
        ocupado = q.next();
    }
    // Asked before the transaction opens: a question left on screen holds no lock.
    if (ocupado
        && nMessageDlg(QStringLiteral("Existem registros na competência destino, Apagar registros e continuar processo?"),
                       nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao})
               != nBotao::Sim)
        nAbort();
    // Clearing the destination and copying go together: a failure leaves the destination as it was.
    nTransaction tx(con);
    // Getting here with records present means the user agreed to replace them.
    if (ocupado)
        con.exec(QStringLiteral(" delete from CONTROLEMODULO where COMPETCONTROLE") + destino);
    // Every copied record is dated d1, whatever its day in the origin month. The returned row
    // count feeds the message below.
    const int copiados = con.exec(
        QStringLiteral(" insert into CONTROLEMODULO ( COMPETCONTROLE ,CODIGOEMPRESA ,CODIGOMODULO ,QTDADEAUTOM ,QTDADEDIGIT ,QTDADEIMPORT ) "
                       " select Cast(")
        + lit(d1)
        + QStringLiteral(" as Date) COMPETCUSTO, CODIGOEMPRESA, CODIGOMODULO, QTDADEAUTOM, QTDADEDIGIT, QTDADEIMPORT "
                         "from CONTROLEMODULO where COMPETCONTROLE between ")
        + lit(o1) + QStringLiteral(" and ") + lit(o2) + filtro);
    tx.commit();
    AddMensagem(nTipoMsg::Informacao, QStringLiteral("Quantidade de apontamentos gerados: ") + QString::number(copiados));
    // Refreshed after the commit, so the registration can show the new records.
    AtualizarDM(QStringLiteral("TvEscDMControleModulo"));
    AddMsgConcluido();
}
