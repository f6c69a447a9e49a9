#pragma once
#include "TnFrmSplashSelvane.h"

// The module's splash: its 700 x 467 background and the list of the suite's modules.
class TvEscSSplash : public TnFrmSplashSelvane {
    Q_OBJECT
public:
    explicit TvEscSSplash(QWidget* parent = nullptr);
    QString GetListaSplashItens() const override;
    // The background picture, drawn (the window's resource).
    static QPixmap DesenharFundo();
};
