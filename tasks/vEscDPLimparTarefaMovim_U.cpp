/*
 * Deletes the rows of TAREFAMOVIM that fall in a date range, optionally narrowed by company,
 * branch, task and classification. After the user confirms, the run first collects the keys of the
 * matching rows in memory and then deletes them one by one. Knowing the keys beforehand gives the
 * progress bar its total and lets an empty selection stop the run before any delete.
 */
#include "vEscDPLimparTarefaMovim_U.h"
#include "nDialogs.h"
#include "nSQL.h"
#include "nAcaoDef.h"
#include "vEscTarefaComum.h"

#include <vector>

TvEscDPLimparTarefaMovim::TvEscDPLimparTarefaMovim(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Limpar Movimento de Tarefas"));
}

void TvEscDPLimparTarefaMovim::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"02 Movimentos\\05 Tarefas", "Limpar Movimento de Tarefas", 13, "Shift+Ctrl+F3", 168});
}

void TvEscDPLimparTarefaMovim::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    TnpqPowerParam& p = npqPowerParam();
    p.AddParam("pDataInicial", nParType::Date, QStringLiteral("Data Inicial"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data inicial"));
    p.AddParam("pDataFinal", nParType::Date, QStringLiteral("Data Final"))
        .setCtrlType(nCtrlType::Date)
        .setDicionario("DICDATA")
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a data final"));
    // Starts at 1, which selects rows whatever their ORIGEMDADO. Executar compares against the
    // text "2", so the numbers in this list and that test must change together.
    p.AddParam("pTipoLimpeza", nParType::String, QStringLiteral("Tipo Limpeza"))
        .setCtrlType(nCtrlType::Combo)
        .setCtrlNameValues(QStringLiteral("Limpar Todas=1;Limpar Tarefas não Movimentadas=2"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe quais movimentos serão excluídos"))
        .SetValue(QStringLiteral("1"));
    p.AddParam("pCodigoEmpresa", nParType::List, QStringLiteral("Empresa")).setDicionario("CODIGOEMPRESA").setConsultMultSelect(true);
    p.AddParam("pCodigoEstab1", nParType::List, QStringLiteral("Matriz / Filial"))
        .setCtrlType(nCtrlType::Consult)
        .setDicionario("CODIGOESTAB")
        .setConsultFields("CodigoEstab")
        .setConsultMultSelect(true);
    p.AddParam("pCodigoTarefa", nParType::List, QStringLiteral("Tarefa")).setDicionario("CODIGOTAREFA").setConsultMultSelect(true);
    p.AddParam("pClassifTarefa", nParType::String, QStringLiteral("Classificação"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult("TvEscDCTarefa")
        .setConsultFields("ClassifTarefa")
        .setConsultMultSelect(true);
}

void TvEscDPLimparTarefaMovim::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form, QStringLiteral("Mensagem"));
}

void TvEscDPLimparTarefaMovim::Executar()
{
    TnDMPowerParam::Executar();
    // Any answer other than Sim leaves here, before the database is queried.
    if (nMessageDlg(vEscSAtencaoLimpaMovimento + QLatin1Char('\n') + vEscSDesejaExcluirMovimento, nTipoDlg::Confirmacao,
                    {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        nAbort();
    const TnpqPowerParam& p = npqPowerParam();
    const QDate inicial = p.Param("pDataInicial").GetAsDate();
    const QDate final = p.Param("pDataFinal").GetAsDate();
    // Equal dates are accepted and mean a single day. Without this check a reversed range would
    // match nothing, since "between" needs the lower value first, and the user would be told to
    // loosen the filters instead of being pointed to pDataFinal.
    if (inicial > final)
        throw EnParam(QStringLiteral("pDataFinal"), vEscSDataInicialMaiorFinal);

    nDMConexao& con = conexao();
    // The join to TAREFA supplies CLASSIFTAREFA for the classification filter. Both ends of
    // "between" are included, so the first and the last day are deleted too.
    QString sql = QStringLiteral(" select T.CODIGOEMPRESA ,T.CODIGOESTAB ,T.CODIGOTAREFA ,T.DATATAREFA from TAREFAMOVIM T join "
                                 "TAREFA TA on (TA.CODIGOTAREFA = T.CODIGOTAREFA)where T.DATATAREFA between ") +
                  ValorParaSQL(con, inicial, nTipoCampo::Data) + QStringLiteral(" and ") +
                  ValorParaSQL(con, final, nTipoCampo::Data);
    // The four filters are appended directly after a finished condition with no " and " written
    // here, so the returned text has to bring its own. Passing true goes with this use; "Duplicar
    // Tarefas por Filial" passes false and writes the " and " itself.
    sql += FilterInterval(con, QStringLiteral("T.CODIGOTAREFA"), Param("pCodigoTarefa"), true, nTipoCampo::Inteiro,
                          QStringLiteral("pCodigoTarefa"));
    sql += FilterInterval(con, QStringLiteral("TA.CLASSIFTAREFA"), Param("pClassifTarefa"), true, nTipoCampo::Texto,
                          QStringLiteral("pClassifTarefa"));
    sql += FilterInterval(con, QStringLiteral("T.CODIGOEMPRESA"), Param("pCodigoEmpresa"), true, nTipoCampo::Inteiro,
                          QStringLiteral("pCodigoEmpresa"));
    sql += FilterInterval(con, QStringLiteral("T.CODIGOESTAB"), Param("pCodigoEstab1"), true, nTipoCampo::Inteiro,
                          QStringLiteral("pCodigoEstab1"));
    // ORIGEMDADO carries no table prefix, which works only while just one of the two joined tables
    // has a column of that name.
    if (Param("pTipoLimpeza") == QLatin1String("2"))
        sql += QStringLiteral(" and ") + QStringLiteral("ORIGEMDADO = 1");

    // Holds the four values the delete matches on. The first three are read by position, so the
    // select list must keep company, branch and task in that order; the date is read by name.
    struct Chave {
        int empresa, estab, tarefa;
        QDate data;
    };
    std::vector<Chave> chaves;
    {
        // The inner block ends this query before the first delete, so no rows are removed from the
        // table while it is still being read.
        nQuery q(con, sql);
        q.exec();
        while (q.next())
            chaves.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.asDate("DATATAREFA")});
    }
    LimparMensagens();
    // Reset before the empty check, so excluidos() returns 0 after a run that found nothing.
    m_excluidos = 0;
    if (chaves.empty()) {
        // An empty selection counts as a failed run: the error is listed first, then nAbort skips
        // the closing messages.
        AddMensagem(nTipoMsg::Erro, QStringLiteral("Não houve registros para exclusão! Informe os parâmetros de forma menos "
                                                   "restritiva."));
        nAbort();
    }
    nProgresso prog = CriarProgresso();
    prog.ConfigurarProgressoTotal(int(chaves.size()), QStringLiteral("Excluindo Movimento de Tarefas... "));
    for (const Chave& c : chaves) {
        // The three numbers are written into the SQL text, so each key needs its own query; only
        // the date is bound. Key 1, 2, 30 gives a condition on company 1, branch 2 and task 30,
        // with the day in :pData.
        nQuery del(con, QStringLiteral(" delete from TAREFAMOVIM T where T.CODIGOEMPRESA = ") +
                            ValorParaSQL(con, c.empresa, nTipoCampo::Inteiro) + QStringLiteral(" and T.CODIGOESTAB = ") +
                            ValorParaSQL(con, c.estab, nTipoCampo::Inteiro) + QStringLiteral(" and T.CODIGOTAREFA = ") +
                            ValorParaSQL(con, c.tarefa, nTipoCampo::Inteiro) + QStringLiteral(" and T.DATATAREFA = :pData"));
        del.bind("pData", c.data);
        del.exec();
        // Goes up once per executed delete, so if one throws, the count holds those completed
        // before it.
        ++m_excluidos;
        prog.IncProgressoTotal();
    }
    AddMensagem(nTipoMsg::Informacao, QString::number(m_excluidos) + QStringLiteral(" Movimento(s) excluído(s) do período ") +
                                          inicial.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" - ") +
                                          final.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("."));
    AddMsgConcluido();
}
