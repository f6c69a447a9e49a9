#pragma once
#include "TnFrmPowerParam.h"

class TvEscDPVerificarTotalHoras;

// The window of "Verificar Total Horas": the result grid read-only with whole-row selection, subtotal
// and date-total rows in grey, the order columns' titles in yellow, and the time registration opened by
// a double click (or Ctrl+Enter) on the run's range.
class TvEscFPVerificarTotalHoras : public TnFrmPowerParam {
    Q_OBJECT
public:
    explicit TvEscFPVerificarTotalHoras(nDMPtr<TvEscDPVerificarTotalHoras> dm, QWidget* parent = nullptr);
    TvEscDPVerificarTotalHoras* verificar() const { return m_verificar; }
    // What a double click on the grid does.
    void AbrirCadastro();

protected:
    void Montar() override;

private:
    TvEscDPVerificarTotalHoras* m_verificar;
};
