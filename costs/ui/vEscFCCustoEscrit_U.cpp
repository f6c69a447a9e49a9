/*
 * Points the TvEscFCTarefa window at the cost plan's columns and mask option, assigned once the
 * base constructor has run, so that constructor cannot use them.
 */
#include "vEscFCCustoEscrit_U.h"
#include "TnDMClientDataSet.h"

TvEscFCCustoEscrit::TvEscFCCustoEscrit(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi, QWidget* parent)
    : TvEscFCTarefa(std::move(dm), escolha, multi, parent)
{
    CampoClassificacao = QStringLiteral("CLASSIFCUSTOESCRIT");
    CampoTipo = QStringLiteral("TIPOCUSTOESCRIT");
    CampoDescricao = QStringLiteral("DESCRCUSTOESCRIT");
    OpcaoMascara = QStringLiteral("MASCCLASSIFCUSTOESCRIT");
}
