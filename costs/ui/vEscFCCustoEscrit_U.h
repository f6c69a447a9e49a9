#pragma once
#include "vEscFCTarefa_U.h"

// Plan-tree consultation of the cost items: the same tree as the task catalogue's, over the cost
// classification and type.
class TvEscFCCustoEscrit : public TvEscFCTarefa {
    Q_OBJECT
public:
    explicit TvEscFCCustoEscrit(nDMPtr<TnDMClientDataSet> dm, bool escolha = false, bool multi = false,
                                QWidget* parent = nullptr);
};
