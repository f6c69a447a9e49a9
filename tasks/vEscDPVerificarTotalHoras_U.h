#pragma once
#include "TnDMPowerParam.h"

#include <functional>

class TvEscDMTempoUso;

// "Verificar Total Horas": one user's time over a range, per date and per company or activity, with
// subtotals, date totals, the total and the balance against the user's daily target.
class TvEscDPVerificarTotalHoras : public TnDMPowerParamGrid {
    Q_OBJECT
public:
    // Row kinds of the result (GrupoData, Grupo).
    enum TipoLinha { Detalhe, SubtotalGrupo, TotalData };
    // Colour of the balance: none shown, red (the balance is below one day's target), blue.
    enum class CorSaldo { Nenhuma, Vermelho, Azul };

    explicit TvEscDPVerificarTotalHoras(QObject* parent = nullptr);
    ~TvEscDPVerificarTotalHoras() override;
    QString ClassName() const override { return QStringLiteral("TvEscDPVerificarTotalHoras"); }
    void GerarPrincAction(TnActionList& actions, const nModulos& modulos) override;
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;
    void Executar() override;

    // Panel values of the last run.
    long long totalSegundos() const { return m_total; }
    QString totalHoras() const { return m_totalHoras; }
    QString metaDiaria() const { return m_meta; }
    QString saldoHoras() const { return m_saldo; }
    long long saldoSegundos() const { return m_saldoSegundos; }
    CorSaldo corSaldo() const { return m_cor; }
    // Kind of a result row.
    TipoLinha tipoLinha(int row) const;
    // Result columns that make the order (their titles are painted yellow).
    QStringList colunasOrdem() const;

    // Opens the time registration on the run's range and user, modally, and restores the period
    // selection afterwards. The registration window is shown by the installed function (the windows);
    // without one the registration is only opened.
    void AbrirCadastroTempoUso();
    using MostrarCadastro = std::function<void(TvEscDMTempoUso& cadastro)>;
    static void setMostrarCadastro(MostrarCadastro mostrar);
    TvEscDMTempoUso* cadastroTempoUso() const { return m_cadastro.get(); }
    // The window paints the balance in its colour each time the totals are shown.
    void setAoMostrarTotais(std::function<void(CorSaldo)> f) { m_aoMostrarTotais = std::move(f); }

private:
    void mostrarTotais();
    QString colunaGrupo() const;

    long long m_total = 0;
    long long m_saldoSegundos = 0;
    QString m_totalHoras;
    QString m_meta;
    QString m_saldo;
    CorSaldo m_cor = CorSaldo::Nenhuma;
    nDMPtr<TvEscDMTempoUso> m_cadastro;   // VERIFICARHORAS: created once for the window
    nIForm* m_form = nullptr;
    std::function<void(CorSaldo)> m_aoMostrarTotais;
};
