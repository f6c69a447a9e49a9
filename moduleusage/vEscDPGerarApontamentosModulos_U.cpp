/*
 * Runs the module-usage calculation for one month and replaces that month's records with its
 * totals. Executar creates the calculation by name, passes it the period and configuration, folds
 * its result per company and module, and checks that the counted modules have a department. If the
 * month already has records it asks first, then deletes and inserts under a table lock in one
 * transaction. The number of inserted records is kept in m_gerados for the closing message and for
 * callers.
 */
#include "vEscDPGerarApontamentosModulos_U.h"
#include "nEstatisticas.h"
#include "vEscControleModuloComum_U.h"

#include "SuiteSubdivisoes.h"
#include "TnDMClientDataSet.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nRegistry.h"

#include <optional>
#include <QMap>

TvEscDPGerarApontamentosModulos::TvEscDPGerarApontamentosModulos(QObject* parent) : TnDMPowerParam(parent)
{
    setCaption(QStringLiteral("Gerar Apontamentos Módulos"));
}

void TvEscDPGerarApontamentosModulos::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    TnDMPowerParam::GerarPrincAction(actions, modulos);
    nAddAcao(actions, modulos, *this,
             {"02 Movimentos\\25 Custos e Produtividade", "Gerar Apontamentos Módulos", 25, "Ctrl+Shift+G", 180});
}

void TvEscDPGerarApontamentosModulos::DataModuleCreate()
{
    TnDMPowerParam::DataModuleCreate();
    SetMsgExibir(true);
    // Executar reads both parameters by these names, and hands the configuration on to the
    // calculation under the same name.
    auto& p = npqPowerParam();
    p.AddParam(QStringLiteral("pCompet"), nParType::MonthYear, QStringLiteral("Competência"))
        .setCtrlType(nCtrlType::MonthYear)
        .setDicionario(QStringLiteral("DICDATAMESANO"))
        .setRequerid(true)
        .setHint(QStringLiteral("Informe a competência"))
        .setPosition(1);
    p.AddParam(QStringLiteral("pCodigoCfgApont"), nParType::Integer, QStringLiteral("Configuração Apontamento"))
        .setCtrlType(nCtrlType::Consult)
        .setConsult(QStringLiteral("TvEscDCCfgApontModulo"))
        .setConsultFields(QStringLiteral("CODIGOCFGAPONT"))
        .setRequerid(true)
        .setPosition(2);
}

void TvEscDPGerarApontamentosModulos::DepoisConfigurar(nIForm* form)
{
    TnDMPowerParam::DepoisConfigurar(form);
    CriarListaMensagem(form);
}

void TvEscDPGerarApontamentosModulos::Executar()
{
    TnDMPowerParam::Executar();
    TempoInicio();
    LimparMensagens();
    // Reset here so that a second run does not add to the count of the first.
    m_gerados = 0;
    nDMConexao& con = conexao();
    const QDate inicio = ParamItem(QStringLiteral("pCompet")).GetAsDate();
    // Records are stored under the first day of the month, so the date is normalised once and c is
    // used from here on.
    const QDate c(inicio.year(), inicio.month(), 1);

    // Shared ending for a full run, a refused replacement and an unavailable calculation; the last
    // two report the count still at zero.
    auto concluir = [&] {
        AtualizarDM(QStringLiteral("TvEscDMControleModulo"));
        AddMensagem(nTipoMsg::Informacao, QString::number(m_gerados) + QStringLiteral(" Apontamentos gerados"));
        AddMsgConcluido();
    };

    nDMPtr<TnDataModule> dm;
    // A calculation that cannot be created is not treated as an error: the run ends normally with
    // nothing generated.
    try {
        dm = CriarDM(QStringLiteral("TvEscDPCalculoApontamentoModulo"));
    } catch (const EnError&) {
        dm.reset();
    }
    // A null dm also gives null here, so the test below covers both a failed creation and a module
    // of another type. dm keeps ownership, and calculo is valid only while dm lives.
    auto* calculo = dynamic_cast<TnDMPowerParam*>(dm.get());
    if (!calculo) {
        concluir();
        return;
    }
    calculo->setConexao(&con);

    // Totals per (company, suite module), in key order.
    QMap<QPair<int, int>, vEscQtdadesModulo> totais;
    QString modulosContados;
    {
        nProgresso progresso = CriarProgresso();
        progresso.ConfigurarProgressoTotal(0, QStringLiteral("Calculando total de lançamentos..."));
        try {
            calculo->SetParam(QStringLiteral("pDataIni"), c.toString(QStringLiteral("dd/MM/yyyy")));
            // Going one month ahead and one day back gives the last day of any month: 01/02/2024
            // becomes 01/03/2024, then 29/02/2024.
            calculo->SetParam(QStringLiteral("pDataFim"), c.addMonths(1).addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));
            calculo->SetParam(QStringLiteral("pQuebra"), QStringLiteral("1"));
            calculo->SetParam(QStringLiteral("pCodigoCfgApont"), Param(QStringLiteral("pCodigoCfgApont")));
            calculo->SetParam(QStringLiteral("pDetalharEstab"), QStringLiteral("0"));
            // The progress handle is passed just to calculations that declare this parameter.
            if (calculo->npqPowerParam().HasParam(QStringLiteral("pProgresso")))
                calculo->SetParam(QStringLiteral("pProgresso"), QString::number(ProgressoHandle()));
            calculo->SetProgressoChamador(&ProgressoSink());
            calculo->Executar();
        } catch (const EnError& e) {
            // The calculation's own message goes to the list before the run is aborted, so the
            // user sees the cause.
            AddMensagem(nTipoMsg::Erro, e.message());
            nAbort();
            return;
        }
        modulosContados = calculo->Resultados().value(QStringLiteral("rModulos"));
        // The table is a reference into the calculation, so it is folded while dm is still alive.
        // A calculation without a result table raises EnError here.
        totais = vEscSomarPorModulo(vEscTabelaResultado(*calculo));

        // Every counted module must be served by an office department.
        QSet<int> comDepartamento;
        nQuery dep(con, QStringLiteral(" select CODIGOMODULO ,CODIGODPTOESCRIT from DEPARTAMENTOESCRIT order by 1 "));
        dep.exec();
        // Departments without a module are skipped, so a null is not taken for a module code.
        while (dep.next())
            if (!dep.isNull(QStringLiteral("CODIGOMODULO")))
                comDepartamento.insert(dep.asInt(QStringLiteral("CODIGOMODULO")));
        // The loop runs to the end before failing, so one run lists all the modules that lack a
        // department.
        bool faltou = false;
        // The list is separated by semicolons, and empty parts are dropped: "5;7;" checks 5 and 7.
        for (const QString& m : modulosContados.split(';', Qt::SkipEmptyParts)) {
            if (!comDepartamento.contains(m.trimmed().toInt())) {
                AddMensagem(nTipoMsg::Erro, QStringLiteral("Módulo ") + suiteNomeModulo(m.trimmed().toInt())
                                                + QStringLiteral(" não possuí relacionamento com departamento"));
                faltou = true;
            }
        }
        if (faltou)
            throw EnError(vEscSInfoCadastroModuloDepart);
    }

    // Compares with the exact first day of the month, the date under which this job stores its
    // records.
    const auto mesExiste = [&] {
        nQuery q(con, QStringLiteral("select QTDADEDIGIT from CONTROLEMODULO  where COMPETCONTROLE = :pCompet "));
        q.bind(QStringLiteral("pCompet"), c).exec();
        return q.next();
    };
    bool existe = mesExiste();
    // Keeps the user from being asked twice; the loop below relies on it to end.
    bool perguntado = false;
    // Asked before the transaction opens: a question left on screen holds no lock.
    const auto perguntar = [&] {
        perguntado = true;
        if (nMessageDlg(vEscSApontCompetExiste, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim) {
            // A refusal is a normal ending, with no records changed.
            concluir();
            return false;
        }
        // Checked before anything is deleted, so a calculation without data cannot empty a month
        // that has records.
        if (totais.isEmpty()) {
            AddMensagem(nTipoMsg::Informacao, vEscSCompetSemDados);
            nAbort();
        }
        return true;
    };
    if (existe && !perguntar())
        return;
    // The month's old records go and the new ones come in one transaction: a failure keeps the old ones.
    // Generations of the same month are serialised by the table's lock; one that finds the month written
    // by another in the meantime asks as usual, with the lock released while the question waits.
    std::optional<nTransaction> tx;
    // Takes at most two passes. If the month was empty before but has records under the lock, the
    // first pass releases the lock and asks; the second finds perguntado set and leaves the loop
    // with the lock held.
    for (;;) {
        tx.emplace(con, QStringLiteral("CONTROLEMODULO"));
        // Read again under the lock, because another generation may have written the month since
        // the first check.
        existe = mesExiste();
        if (!existe || perguntado)
            break;
        // Destroying the transaction gives up the lock before the question appears.
        tx.reset();
        if (!perguntar())
            return;
    }
    if (existe) {
        nQuery del(con, QStringLiteral("delete from CONTROLEMODULO  where COMPETCONTROLE = :pCompetControle "));
        del.bind(QStringLiteral("pCompetControle"), c).exec();
    }

    nProgresso progresso = CriarProgresso();
    progresso.ConfigurarProgressoTotal(int(totais.size()), QStringLiteral("Inserindo apontamentos..."));
    nQuery ins(con, QStringLiteral("insert into CONTROLEMODULO ( COMPETCONTROLE ,CODIGOEMPRESA ,CODIGOMODULO ,QTDADEDIGIT "
                                   ",QTDADEIMPORT ,QTDADEAUTOM ) values ( :pCompetControle ,:pCodigoEmpresa ,:pCodigoModulo "
                                   ",:pQtdadeDigit ,:pQtdadeImport ,:pQtdadeAutom ) "));
    // The month is bound once and stays in place for all inserts; the loop rebinds the other five
    // values.
    ins.bind(QStringLiteral("pCompetControle"), c.toString(QStringLiteral("yyyy-MM-dd")));
    for (auto it = totais.cbegin(); it != totais.cend(); ++it) {
        ins.bind(QStringLiteral("pCodigoEmpresa"), it.key().first)
            .bind(QStringLiteral("pCodigoModulo"), it.key().second)
            .bind(QStringLiteral("pQtdadeDigit"), it.value().digit)
            .bind(QStringLiteral("pQtdadeImport"), it.value().import)
            .bind(QStringLiteral("pQtdadeAutom"), it.value().autom)
            .exec();
        // Counts the rows the database reports, not the entries of the map.
        m_gerados += ins.numRowsAffected();
        progresso.IncProgressoTotal();
    }
    // Statistics and the screen refresh come after this point, when the new records are permanent.
    tx->commit();
    AtualizarEstatisticas(con, QStringLiteral("CONTROLEMODULO"));
    progresso.Fechar();
    concluir();
}
