#include "vEscJanelasCustos.h"
#include "TnDMClientDataSet.h"
#include "nConsultaUi.h"
#include "vEscFCCustoEscrit_U.h"

void register_costs_ui(const QString&, bool load)
{
    if (!load) {
        nRegistrarJanelaConsulta(QStringLiteral("TvEscDCCustoEscrit"), {});
        return;
    }
    nRegistrarJanelaConsulta(QStringLiteral("TvEscDCCustoEscrit"),
                             [](nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent) {
                                 return new TvEscFCCustoEscrit(std::move(dm), escolha, multi, parent);
                             });
}
