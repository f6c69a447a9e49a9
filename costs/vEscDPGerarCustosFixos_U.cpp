/*
 * Replaces one month of CUSTOESCRITFIXO with a copy of another. The two month parameters declared
 * in DataModuleCreate drive everything: a change of origin proposes a destination, ValidarDado
 * refuses equal months, and Executar widens each month to a range from its first to its last day.
 * Executar depends on that refusal, because it empties the destination range before it selects
 * from the origin range, so the two must not overlap.
 */
#include "vEscDPGerarCustosFixos_U.h"

#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"

TvEscDPGerarCustosFixos::TvEscDPGerarCustosFixos(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Duplicar Custos Fixos"));
}

void TvEscDPGerarCustosFixos::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this, {"10 Movimentos\\25 Custos e Produtividade", "Duplicar Custos Fixos", 4});
}

void TvEscDPGerarCustosFixos::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("CompetOrig"), nParType::MonthYear, QStringLiteral("Competência Origem"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a competência origem"));
    p.AddParam(QStringLiteral("CompetDest"), nParType::MonthYear, QStringLiteral("Competência Destino"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a competência destino"));
}

void TvEscDPGerarCustosFixos::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

// Each change to a filled origin overwrites the destination, even one typed by hand; origin
// 12/2023 proposes 01/2024. The user can still edit the destination afterwards, because a change
// to that parameter fails the alias test and leaves the origin alone.
void TvEscDPGerarCustosFixos::npqPowerParamParamChange(TnpqParamItem& item)
{
    TnDMPowerParam::npqPowerParamParamChange(item);
    // A filled origin proposes the month after it as destination.
    if (item.IsAlias(QStringLiteral("CompetOrig")) && !item.IsNull())
        ParamItem(QStringLiteral("CompetDest")).SetAsDate(item.GetAsDate().addMonths(1));
}

void TvEscDPGerarCustosFixos::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Copying a month onto itself would delete it before reading it: nothing would be left.
    const QDate o = ParamItem(QStringLiteral("CompetOrig")).GetAsDate();
    const QDate d = ParamItem(QStringLiteral("CompetDest")).GetAsDate();
    // Year and month are compared instead of whole dates because Executar ignores the day:
    // 05/03/2024 and 20/03/2024 would select the same range.
    if (o.year() == d.year() && o.month() == d.month())
        throw EnParam(QStringLiteral("CompetDest"), vEscSCompetOrigemIgualDestino);
}

void TvEscDPGerarCustosFixos::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    nDMConexao& con = conexao();
    QDate d1 = ParamItem(QStringLiteral("CompetDest")).GetAsDate();
    d1 = QDate(d1.year(), d1.month(), 1);
    // The first day plus the month's length less one gives its last day: for February 2024, 1 + 28
    // = 29. The between conditions include both ends.
    const QDate d2 = d1.addDays(d1.daysInMonth() - 1);
    QDate o1 = ParamItem(QStringLiteral("CompetOrig")).GetAsDate();
    o1 = QDate(o1.year(), o1.month(), 1);
    const QDate o2 = o1.addDays(o1.daysInMonth() - 1);
    auto lit = [&con](const QDate& d) { return ValorParaSQL(con, d, nTipoCampo::Data); };
    const QString destino = QStringLiteral(" between ") + lit(d1) + QStringLiteral(" and ") + lit(d2);

    // One row is enough to know that the destination holds something, so the query is not read
    // further.
    bool ocupado = false;
    {
        nQuery q(con, QStringLiteral(" select CODIGOCUSTOESCRIT from CUSTOESCRITFIXO where COMPETCUSTO") + destino);
        q.exec();
        ocupado = q.next();
    }
    // Asked before anything is locked; clearing the destination and copying then go together, so that
    // a failure leaves the destination as it was.
    if (ocupado && nMessageDlg(QStringLiteral("Existem registros na competência destino, Apagar registros e continuar processo?"),
                               nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        nAbort();
    nTransaction tx(con);
    if (ocupado)
        con.exec(QStringLiteral(" delete from CUSTOESCRITFIXO where COMPETCUSTO") + destino);
    // The rows are copied inside the database, and the returned row count feeds the closing
    // message. Every copy is dated the first of the destination month, whatever day its origin row
    // had. Item and sequence numbers are kept as they are, which works because the destination was
    // emptied just before.
    const int copiados = con.exec(
        QStringLiteral(" insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, VALORCUSTO ) "
                       " select Cast(") +
        lit(d1) +
        QStringLiteral(" as Date) COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, CODIGODPTOESCRIT, VALORCUSTO from CUSTOESCRITFIXO "
                       "where COMPETCUSTO between ") +
        lit(o1) + QStringLiteral(" and ") + lit(o2));
    tx.commit();
    AddMensagem(nTipoMsg::Informacao, QStringLiteral("Quantidade de custos fixos gerados: ") + QString::number(copiados));
    AtualizarDM(QStringLiteral("TvEscDMCustoEscritFixo"));
    AddMsgConcluido();
}
