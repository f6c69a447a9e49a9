/*
 * Runs the suite's own processes to give the demo its entries per module and then the cost per
 * module. Entries are generated month by month, and the cost is computed once over the whole
 * period when all months have been handled. Without the process classes or a configuration,
 * nothing is done.
 */
#include "vEscDemoCustosApont.h"

#include "SuiteDemo.h"
#include "TnDMPowerParam.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSQL.h"

#include <QDate>

namespace {
const QString kGerar = QStringLiteral("TvEscDPGerarApontamentosModulos");
const QString kApurar = QStringLiteral("TvEscDPApurarCustoModulo");

// Creates the process by class name and hands ownership to the caller. dm gives up the pointer
// only after the cast succeeds, so on the throw it still owns the object.
nDMPtr<TnDMPowerParam> processo(nDMConexao& con, const QString& classe)
{
    nDMPtr<TnDataModule> dm = CriarDM(classe);
    auto* p = dynamic_cast<TnDMPowerParam*>(dm.get());
    if (!p)
        throw EnError(classe + QStringLiteral(" não é um processo"));
    dm.release();
    p->setConexao(&con);
    return nDMPtr<TnDMPowerParam>(p);
}
} // namespace

void vEscDemoCustosApont(nDMConexao& con, const SuiteDemoOptions& opt)
{
    if (!nIsClassRegistered(kGerar) || !nIsClassRegistered(kApurar) ||
        !nIsClassRegistered(QStringLiteral("TvEscDPCalculoApontamentoModulo")))
        return;
    QVariant cfg;
    {
        nQuery q(con, QStringLiteral("select min(CODIGOCFGAPONT) C from CFGAPONTMODULO"));
        q.exec();
        if (q.next())
            cfg = q.value(0);
    }
    // min over an empty table still returns one row, holding null, so this check decides.
    if (cfg.isNull())
        return;
    for (QDate m = opt.firstDay(); m <= opt.lastDay(); m = m.addMonths(1)) {
        nQuery q(con, QStringLiteral("select count(*) from CONTROLEMODULO where COMPETCONTROLE = :c"));
        q.bind(QStringLiteral("c"), m).exec();
        // A month that already has control rows is left alone, so a repeated run does not generate
        // it twice.
        if (q.next() && q.value(0).toLongLong() > 0)
            continue;
        auto gerar = processo(con, kGerar);
        gerar->SetParam(QStringLiteral("pCompet"), m.toString(QStringLiteral("MM/yyyy")));
        gerar->SetParam(QStringLiteral("pCodigoCfgApont"), cfg.toString());
        gerar->ExecutarProcesso();
    }
    auto apurar = processo(con, kApurar);
    apurar->SetParam(QStringLiteral("pDataInicial"), opt.firstDay().toString(QStringLiteral("MM/yyyy")));
    apurar->SetParam(QStringLiteral("pDataFinal"), opt.lastDay().toString(QStringLiteral("MM/yyyy")));
    apurar->ExecutarProcesso();
}
