/*
 * Connects the cost consultations' class names to the functions that create their windows, so that
 * the screens open with their own forms. The same function installs and removes the entries,
 * depending on load, and both branches must name the same classes.
 */
#include "vEscJanelasCustos.h"
#include "TnDMClientDataSet.h"
#include "TnFrmBase.h"
#include "nConsultaUi.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "vEscConsultaAcompMensal.h"
#include "vEscFCCustoEscrit_U.h"
#include "vEscFPConsultaAcompMensal_U.h"

namespace {
// The follow-ups share one window.
const char* const kAcomp[] = {"TvEscDPConsultaCustoAcompMensal", "TvEscDPConsultaTabelaCustosAcompMensal"};
} // namespace

void register_costs_ui(const QString&, bool load)
{
    // An empty function in place of a creator takes the entry away.
    if (!load) {
        nRegistrarJanelaConsulta(QStringLiteral("TvEscDCCustoEscrit"), {});
        for (const char* c : kAcomp)
            nRegistrarJanela(QLatin1String(c), {});
        return;
    }
    nRegistrarJanelaConsulta(QStringLiteral("TvEscDCCustoEscrit"),
                             [](nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent) {
                                 return new TvEscFCCustoEscrit(std::move(dm), escolha, multi, parent);
                             });
    for (const char* c : kAcomp)
        nRegistrarJanela(QLatin1String(c), [](nDMPtr<TnDataModule> dm) -> TnFrmBase* {
            // The type is checked while dm still owns the module, so a wrong one is freed when the
            // exception leaves; ownership moves to the window only after the check.
            auto* p = dynamic_cast<vEscConsultaAcompMensal*>(dm.get());
            if (!p)
                throw EnError(QStringLiteral("%1 não é um acompanhamento mensal de custos").arg(dm->ClassName()));
            dm.release();
            return new TvEscFPConsultaAcompMensal(nDMPtr<vEscConsultaAcompMensal>(p));
        });
}
