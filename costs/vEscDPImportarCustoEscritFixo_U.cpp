/*
 * Turns the accounting postings of a period into fixed-cost rows of one month. Executar first
 * loads the postings and the cost-centre map into memory, then settles with the user what happens
 * to rows already in the month, and only then opens the transaction that deletes, numbers and
 * inserts. Each loaded posting row becomes exactly one CUSTOESCRITFIXO row, with or without a
 * department. Stopping before the transaction, for lack of postings or by a cancel, therefore
 * leaves the table untouched.
 */
#include "vEscDPImportarCustoEscritFixo_U.h"
#include "nEstatisticas.h"

#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nDecimal.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nSQL.h"

#include <QHash>
#include <map>

namespace {
// The postings of the period on the accounts of cost items, debits positive and credits negative, one row
// per cost-centre split when the posting has any. Only the (company, account) pairs of the cost plan are
// read, not every posting of every company.
QString selectLancamentos(const QString& lado, const QString& sinal)
{
    // %1 picks the side of the posting (DEB or CRED) and %2 is a suffix that negates both values
    // on the credit side. The inner join drops accounts without a cost item, and an account tied
    // to two items yields a row for each. The left join keeps postings without a split, with null
    // split columns. It also matches the account, so each side takes only its own splits. The
    // column order matters: Executar reads and sorts by position.
    return QStringLiteral(
               "select LC.CODIGOEMPRESA, LC.CONTACTB%1 CONTA, LC.VALORLCTOCTB%2 VALORLCTOCTB, LG.CODIGOCENTROCUSTO, "
               "LG.VALORLCTOGER%2 VALORLCTOGER, CE.CODIGOCUSTOESCRIT, LC.CHAVELCTOCTB "
               "from LCTOCTB LC join CUSTOESCRIT CE on (CE.CODIGOEMPRESA = LC.CODIGOEMPRESA and CE.CONTACTB = LC.CONTACTB%1) "
               "left join LCTOGER LG on LC.CODIGOEMPRESA = LG.CODIGOEMPRESA and LC.CHAVELCTOCTB = LG.CHAVELCTOCTB "
               "and LC.CONTACTB%1 = LG.CONTACTB "
               "where (LC.CONTACTB%1 is not null) and LC.DATALCTOCTB between :pDataIni and :pDataFim")
        .arg(lado, sinal);
}

// One row of the query above. The posting key is not kept, since it serves only the sorting.
struct Lancamento {
    int empresa;
    long long conta;
    // The whole posting's value, repeated on each of its split rows, so it must not be added up
    // across them.
    nDecimal valorCtb;
    // Kept as a variant because null, meaning no split, has to stay distinct from a cost centre
    // numbered 0.
    QVariant centro;
    nDecimal valorGer;
    int custo;
};
} // namespace

TvEscDPImportarCustoEscritFixo::TvEscDPImportarCustoEscritFixo(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Importar Custos Fixos - Contabilidade"));
}

void TvEscDPImportarCustoEscritFixo::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this, {"10 Movimentos\\25 Custos e Produtividade", "Importar Custos Fixos - Contabilidade", 4});
}

void TvEscDPImportarCustoEscritFixo::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCompet"), nParType::MonthYear, QStringLiteral("Competência"))
        .setCtrlType(nCtrlType::MonthYear)
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a competência"));
    p.AddParam(QStringLiteral("pDataIni"), nParType::Date, QStringLiteral("Data Inicial"))
        .setDicionario(QStringLiteral("DICDATA"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data inicial"));
    p.AddParam(QStringLiteral("pDataFim"), nParType::Date, QStringLiteral("Data Final"))
        .setDicionario(QStringLiteral("DICDATA"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data final"));
}

void TvEscDPImportarCustoEscritFixo::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TvEscDPImportarCustoEscritFixo::ValidarDado()
{
    TnDMPowerParam::ValidarDado();
    // Equal dates pass, giving a period of one day. Nothing ties the period to the month: postings
    // of any dates can be booked into pCompet.
    if (ParamItem(QStringLiteral("pDataIni")).GetAsDate() > ParamItem(QStringLiteral("pDataFim")).GetAsDate())
        throw EnParam(QStringLiteral("pDataFim"), vEscSDataInicialMaiorFinal);
}

void TvEscDPImportarCustoEscritFixo::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    nDMConexao& con = conexao();
    QDate compet = ParamItem(QStringLiteral("pCompet")).GetAsDate();
    // The count, the delete and the sequence query below compare COMPETCUSTO by equality, so the
    // day must be the same on every run: the first of the month.
    compet = QDate(compet.year(), compet.month(), 1);

    std::vector<Lancamento> lancamentos;
    {
        // A posting whose debit and credit accounts both belong to cost items appears in both
        // halves, once positive and once negative; union all keeps rows that happen to be equal.
        // The sort by company, account, posting key and cost centre sets the order in which
        // sequence numbers are handed out later.
        nQuery q(con, selectLancamentos(QStringLiteral("DEB"), QString()) + QStringLiteral(" union all ") +
                          selectLancamentos(QStringLiteral("CRED"), QStringLiteral("*-1")) +
                          QStringLiteral(" order by 1, 2, 7, 4"));
        q.bind(QStringLiteral("pDataIni"), ParamItem(QStringLiteral("pDataIni")).GetAsDate())
            .bind(QStringLiteral("pDataFim"), ParamItem(QStringLiteral("pDataFim")).GetAsDate());
        q.exec();
        while (q.next())
            lancamentos.push_back({q.value(0).toInt(), q.value(1).toLongLong(), nDecimal::fromVariant(q.value(2)), q.value(3),
                                   nDecimal::fromVariant(q.value(4)), q.value(5).toInt()});
    }
    // Checked before the question about existing rows, so a period without postings never leads to
    // a cleared month.
    if (lancamentos.empty()) {
        AddMensagem(nTipoMsg::Erro, QStringLiteral("Não foram encontrados registros na contabilidade para importação"));
        nAbort();
    }

    // Departments by (company, cost centre).
    QHash<QString, int> departamentos;
    {
        nQuery q(con, QStringLiteral(" select CODIGODPTOESCRIT ,CODIGOEMPRESA ,CODIGOCENTROCUSTO from DEPARTAMENTOESCRIT "
                                     "where CODIGOCENTROCUSTO is not null order by 2,3 "));
        q.exec();
        while (q.next()) {
            const QString chave = q.value(1).toString() + QLatin1Char('/') + q.value(2).toString();
            // When several departments share a company and cost centre, the first one read is
            // kept. The key has the form company/centre, such as 3/12, and the loop over the
            // postings must build it the same way.
            if (!departamentos.contains(chave))
                departamentos.insert(chave, q.value(0).toInt());
        }
    }

    const QString literal = ValorParaSQL(con, compet, nTipoCampo::Data);
    long long existentes = 0;
    {
        nQuery q(con, QStringLiteral("select count(*) from CUSTOESCRITFIXO where COMPETCUSTO = ") + literal);
        q.exec();
        existentes = q.next() ? q.value(0).toLongLong() : 0;
    }
    // Asked before anything is written; the delete and the new rows then go in one transaction, so that
    // a failure leaves the month as it was.
    bool excluir = false;
    if (existentes > 0) {
        // Cancel ends the run, Yes replaces the month, and No keeps the existing rows and adds the
        // new ones after them.
        const nBotao r = nMessageDlgSimNaoCancelar(QStringLiteral("Existem dados na competência ") + compet.toString(QStringLiteral("MM/yyyy")) +
                                                   QStringLiteral(". Deseja excluir os dados?"));
        if (r == nBotao::Cancelar)
            nAbort();
        excluir = r == nBotao::Sim;
    }

    nTransaction tx(con);
    if (excluir) {
        const int n = con.exec(QStringLiteral("delete from CUSTOESCRITFIXO where COMPETCUSTO = ") + literal);
        AddMensagem(nTipoMsg::Informacao, QStringLiteral("Total registros excluídos: ") + QString::number(n));
    }
    // Next sequence of each cost item within the month.
    std::map<int, int> sequencias;
    {
        // Must run after the delete. The map holds the last number used: with a maximum of 3 kept,
        // the item's next row gets 4, while after a delete, or for an item new to the month, the
        // missing entry starts at 0 and the first row gets 1.
        nQuery q(con, QStringLiteral("select CODIGOCUSTOESCRIT, max(SEQCUSTO) from CUSTOESCRITFIXO where COMPETCUSTO = ") +
                          literal + QStringLiteral(" group by CODIGOCUSTOESCRIT"));
        q.exec();
        while (q.next())
            sequencias[q.value(0).toInt()] = q.value(1).toInt();
    }
    // The new rows go in multi-row inserts of up to 500 (one statement each instead of one per row).
    const QString cabecalho = QStringLiteral("insert into CUSTOESCRITFIXO (COMPETCUSTO, CODIGOCUSTOESCRIT, SEQCUSTO, "
                                             "CODIGODPTOESCRIT, VALORCUSTO) values ");
    QStringList valores;
    auto gravar = [&] {
        // The test covers the final call when the row count is an exact multiple of 500: 1000 rows
        // are written by two calls inside the loop and the last one has nothing to send. 1203 rows
        // go as 500, 500 and 203.
        if (!valores.isEmpty())
            con.exec(cabecalho + valores.join(QLatin1Char(',')));
        valores.clear();
    };
    int gerados = 0;
    for (const Lancamento& l : lancamentos) {
        QVariant dpto;
        nDecimal valor = l.valorCtb;
        if (!l.centro.isNull()) {
            const QString chave = QString::number(l.empresa) + QLatin1Char('/') + l.centro.toString();
            const auto d = departamentos.constFind(chave);
            if (d != departamentos.constEnd()) {
                dpto = *d;
            } else {
                // A cost centre without a department does not stop the import: the row is still
                // written, with a null department, and the message tells the user which pair to
                // relate.
                AddMensagem(nTipoMsg::Informacao,
                            QStringLiteral("Empresa - %1 / Centro de Custo - %2 Não possuí relacionamento com departamento")
                                .arg(l.empresa, 4, 10, QLatin1Char('0'))
                                .arg(l.centro.toLongLong(), 4, 10, QLatin1Char('0')));
            }
            // A split row carries its own part. A debit of 100 split 60 and 40 arrives as two rows
            // that both show 100 as posting value, so taking the split value books 100 in total
            // instead of 200.
            valor = l.valorGer;
        }
        valores << QStringLiteral("(%1, %2, %3, %4, %5)")
                       .arg(literal)
                       .arg(l.custo)
                       .arg(++sequencias[l.custo])
                       .arg(dpto.isNull() ? QStringLiteral("null") : ValorParaSQL(con, dpto, nTipoCampo::Inteiro))
                       .arg(ValorParaSQL(con, valor));
        if (valores.size() == 500)
            gravar();
        ++gerados;
    }
    // Writes the remainder below 500; without it those rows would be counted in the message but
    // never inserted.
    gravar();
    tx.commit();
    AtualizarEstatisticas(con, QStringLiteral("CUSTOESCRITFIXO"));
    AddMensagem(nTipoMsg::Informacao, QStringLiteral("Custos Fixos gerados: ") + QString::number(gerados));
    AtualizarDM(QStringLiteral("TvEscDMCustoEscritFixo"));
    AddMsgConcluido();
}
