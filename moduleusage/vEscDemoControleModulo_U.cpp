/*
 * Registers a demo job that generates one month's module-usage records and returns them as a text
 * report. The job picks the configuration with the lowest code, hands it and the month to the
 * generation process as text parameters, and runs that process with scripted answers. It then
 * reads CONTROLEMODULO back for the same month, so the table shows what is stored. Process
 * messages come before the table in the returned string.
 */
#include "vEscDemoControleModulo_U.h"

#include "SuiteSubdivisoes.h"
#include "TnDMPowerParam.h"
#include "nDMConexao.h"
#include "nDemoJobs.h"
#include "nDialogs.h"
#include "nRegistry.h"

#include <QMap>

namespace {
const QString kJob = QStringLiteral("Gerar Apontamentos Módulos");

// Runs the monthly generation of the demo month (replacing what the month holds) and lists the records.
QString gerarDemo(nDMConexao& con, QDate mes)
{
    // Day 1 serves both uses below: 17/03/2024 becomes 01/03/2024, passed as "03/2024" and
    // compared for equality with COMPETCONTROLE.
    const QDate c(mes.year(), mes.month(), 1);
    QVariant cfg;
    {
        // min() over an empty table still yields one row holding NULL, so the isNull test below,
        // not q.next(), detects a missing configuration.
        nQuery q(con, QStringLiteral("select min(CODIGOCFGAPONT) C from CFGAPONTMODULO"));
        q.exec();
        if (q.next())
            cfg = q.value(0);
    }
    if (cfg.isNull())
        return QStringLiteral("nenhuma configuração de apontamentos cadastrada");
    auto dm = CriarDM(QStringLiteral("TvEscDPGerarApontamentosModulos"));
    auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
    p->setConexao(&con);
    p->SetParam(QStringLiteral("pCompet"), c.toString(QStringLiteral("MM/yyyy")));
    p->SetParam(QStringLiteral("pCodigoCfgApont"), cfg.toString());
    {
        // The demo replaces the month's records without asking.
        struct Respostas {
            // Member order matters: `anterior` takes the current service before the constructor
            // body installs the scripted one. The destructor puts it back even when
            // ExecutarProcesso throws.
            nScriptedDialogs dialogs{{QStringLiteral("Sim")}};
            nDialogService* anterior = &nDialogs();
            Respostas() { nSetDialogs(&dialogs); }
            ~Respostas() { nSetDialogs(anterior); }
        } respostas;
        p->ExecutarProcesso();
    }

    QStringList linhas;
    for (const auto& m : p->FraListaMensagem().Itens())
        if (m.tipo == 0 || m.texto.endsWith(QLatin1String("Apontamentos gerados")))
            linhas << m.texto;
    linhas << QStringLiteral("Empresa  Módulo                    Digitação   Importação   Automático");
    nQuery q(con, QStringLiteral("select CODIGOEMPRESA, CODIGOMODULO, QTDADEDIGIT, QTDADEIMPORT, QTDADEAUTOM from CONTROLEMODULO "
                                 "where COMPETCONTROLE = :c order by CODIGOEMPRESA, CODIGOMODULO"));
    q.bind(QStringLiteral("c"), c).exec();
    while (q.next())
        linhas << QStringLiteral("%1  %2 %3 %4 %5")
                      .arg(q.asInt(QStringLiteral("CODIGOEMPRESA")), 7)
                      .arg(suiteNomeModulo(q.asInt(QStringLiteral("CODIGOMODULO"))), -24)
                      .arg(q.asInt(QStringLiteral("QTDADEDIGIT")), 11)
                      .arg(q.asInt(QStringLiteral("QTDADEIMPORT")), 12)
                      .arg(q.asInt(QStringLiteral("QTDADEAUTOM")), 12);
    return linhas.join('\n');
}
} // namespace

void vEscRegistrarDemoControleModulo(bool load)
{
    if (load)
        nRegisterDemoJob(kJob, gerarDemo);
    else
        nUnRegisterDemoJob(kJob);
}
