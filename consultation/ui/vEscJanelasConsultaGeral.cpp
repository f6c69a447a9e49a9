/*
 * Ties the module class to its window: loading registers a factory that hands the module over to
 * the window, unloading replaces it with an empty one.
 */
#include "vEscJanelasConsultaGeral.h"
#include "TnDMPowerParam.h"
#include "nJanelas.h"
#include "vEscFPConsultaGeral_U.h"

void register_consultageral_ui(const QString&, bool load)
{
    const QString classe = QStringLiteral("TvEscDPConsultaGeral");
    if (!load) {
        nRegistrarJanela(classe, {});
        return;
    }
    nRegistrarJanela(classe, [](nDMPtr<TnDataModule> dm) -> TnFrmBase* {
        return new TvEscFPConsultaGeral(nDMPtr<TnDMPowerParam>(static_cast<TnDMPowerParam*>(dm.release())));
    });
}
