#pragma once
#include "TnDMClientDataSet.h"

class nIControl;

// Office departments: the units among which the office's costs are apportioned, each with its share
// (the percentages of all departments add up to at most 100), an optional cost centre and the suite
// module whose usage measures its work.
class TvEscDMDepartamentoEscrit : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMDepartamentoEscrit(QObject* parent = nullptr);

    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void ConfigurarAutoValor(const nSender& sender) override;
    void ValidarDado() override;
    void nClientDataSetAfterPost() override;
    void nClientDataSetAfterDelete() override;

    // Sum of the percentages of every saved department, as the window's display shows it.
    nDecimal percentualCadastrado() const { return m_total; }

private:
    void calcularTotal();
    nDecimal somaPercentuais();

    nIControl* m_display = nullptr;
    nDecimal m_total;
};

// Suite module code of the other module whose menu also offers the departments (the company manager).
constexpr int vEscModuloGerenciadorEmpresas = 1;

// Field definitions shared by the registration and its consultation.
void vEscConfigurarCamposDepartamento(TnDMClientDataSet& dm);
