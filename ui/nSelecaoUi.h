#pragma once
#include <QDialog>
#include <QList>
#include <QString>

class QWidget;
class TnSelecaoForm;

// The application's period selection as the windows use it.

// Text of a selection parameter (matched without regard to case); empty when it has no value or there
// is no selection.
QString nTextoParametroSelecao(const QString& nome);
// Whether every parameter named in `verifica` (";"-separated) has a value.
bool nSelecaoPreenchida(const QString& verifica);
// Runs the selection dialog of the application's selection module over all its parameters (the
// module decides which ones it shows); true when confirmed.
bool nExecutarSelecao(QWidget* parent);
// Installs the windowed selection dialog (nSetSelecaoDialogo).
void nInstalarDialogoSelecao();

// The selection dialog over a TnSelecaoForm: one control per parameter; OK hands the texts to the form
// and closes only when the selection's checks accept them (the refused control gets the focus).
class nFrmSelecao : public QDialog {
    Q_OBJECT
public:
    nFrmSelecao(TnSelecaoForm& form, QWidget* parent = nullptr);
    QWidget* controle(int index) const { return m_controles.value(index); }
    int quantidade() const { return int(m_controles.size()); }
    // What the OK and Cancel buttons do; true when the dialog closed.
    bool confirmar();
    bool cancelar();

protected:
    void reject() override;

private:
    void focar();
    TnSelecaoForm& m_form;
    QList<QWidget*> m_controles;
};
