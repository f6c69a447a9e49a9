#pragma once
#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class TnpqPowerParam;
class nPainelParametros;

// "Movimento": the extra fields of a task (built from its definitions, with their default values) for
// one movement being completed. OK hands back each field's value in the fields' order.
class TvEscFMovimentoTarefa : public QDialog {
    Q_OBJECT
public:
    explicit TvEscFMovimentoTarefa(const TnpqPowerParam& campos, QWidget* parent = nullptr);
    ~TvEscFMovimentoTarefa() override;

    nPainelParametros* painel() const { return m_painel; }
    // The fields' values as shown (after OK: as accepted).
    QStringList valores() const;
    // Takes the controls' values into the fields; false (message shown, field focused) when one is refused
    // or a required one is missing.
    bool Confirmar();
    void accept() override;

    // Shows the dialog; the values on OK, nothing when cancelled.
    static std::optional<QStringList> Executar(const TnpqPowerParam& campos, QWidget* parent = nullptr);

private:
    std::unique_ptr<TnpqPowerParam> m_campos;
    nPainelParametros* m_painel;
};
