#pragma once
#include "TnFrmPowerParam.h"

class QToolButton;
class TvEscDPConsultaGeral;

// The general consultation's window: a side bar with "&Geral" and "&Adm / Fin" beside the pages, the
// tool bar hidden.
class TvEscFPConsultaGeral : public TnFrmPowerParam {
    Q_OBJECT
public:
    explicit TvEscFPConsultaGeral(nDMPtr<TnDMPowerParam> dm, QWidget* parent = nullptr);
    TvEscDPConsultaGeral* consulta() const;
    QToolButton* btnExGeral() const { return m_geral; }
    QToolButton* btnExAdmFin() const { return m_admFin; }

protected:
    void Montar() override;

private:
    QToolButton* m_geral = nullptr;
    QToolButton* m_admFin = nullptr;
};
