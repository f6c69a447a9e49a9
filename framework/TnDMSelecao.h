#pragma once
#include "TnpqPowerParam.h"
#include "nDataModule.h"
#include "nSelecaoParams.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class nIControlBase;
class TnDMSelecao;

// The selection dialog as the selection's hooks see it: its parameters (copies of the ones asked for),
// one control per parameter with the text typed, and how it is being closed. The windows show it with
// real controls and keep the texts here; tests and headless runs fill the texts directly.
class TnSelecaoForm {
public:
    TnSelecaoForm(TnDMSelecao& selecao, const QStringList& nomes);
    ~TnSelecaoForm();
    TnSelecaoForm(const TnSelecaoForm&) = delete;
    TnSelecaoForm& operator=(const TnSelecaoForm&) = delete;

    TnDMSelecao& selecao() const { return *m_selecao; }
    // The dialog's parameters, in the order asked for; their values are taken from the controls when
    // the dialog closes with OK.
    TnpqPowerParam& Params() { return m_params; }
    const TnpqPowerParam& Params() const { return m_params; }

    int ControlCount() const;
    nIControlBase* Control(int index) const;             // null out of range
    nIControlBase* Control(const QString& alias) const;  // null when absent
    // Text of a control (as typed); setting it is what typing does.
    QString Texto(int index) const;
    void SetTexto(int index, const QString& text);
    void SetTexto(const QString& alias, const QString& text);
    int Foco() const { return m_foco; }                 // control holding the focus (-1 none)
    void SetPodeFocar(int index, bool on);              // a disabled or hidden control cannot take the focus

    // Closing: ModalResultOk() tells how the user is closing it (OK or cancel).
    bool ModalResultOk() const { return m_ok; }
    void SetModalResult(bool ok) { m_ok = ok; }
    // What the OK / Cancel buttons do: runs FormCloseQuery; when the dialog may close with OK the
    // controls' texts are stored into Params() (unreadable text raises EnParam and keeps it open).
    // Returns whether the dialog closed. Errors raised by the checks propagate (the dialog stays open
    // and shows them).
    bool Fechar(bool ok);
    bool Fechado() const { return m_fechado; }
    bool Confirmado() const { return m_fechado && m_ok; }

private:
    friend class nSelecaoControl;
    TnDMSelecao* m_selecao;
    TnpqPowerParam m_params;
    std::vector<std::unique_ptr<nIControlBase>> m_controles;
    int m_foco = 0;
    bool m_ok = false;
    bool m_fechado = false;
};

// Runs the selection dialog: shows `form` and returns when the user closed it (form.Fechar). The
// windows install one; tests install a scripted one. Without one the dialog is not confirmed.
using nSelecaoDialogo = std::function<void(TnSelecaoForm& form)>;
void nSetSelecaoDialogo(nSelecaoDialogo dialogo);
const nSelecaoDialogo& nSelecaoDialogoAtual();

// Refreshes every open module whose VerificaSelecao names one of the parameters (the windows install
// it; headless: nothing to refresh).
using nAtualizarSelecaoHandler = std::function<void(const QStringList& parametros)>;
void nSetAtualizarSelecaoHandler(nAtualizarSelecaoHandler handler);

// The main window's "reconfigure visuals" (status bar period text); empty when there is no main window.
using nMainWindowRefresh = std::function<void()>;
void nSetMainWindowRefresh(nMainWindowRefresh refresh);
bool nTemMainWindow();
void nMainWindowConfigurarVisualMenu();   // nothing without a main window

// Base of the application's period selection. Its parameter set nSelecao holds the selection
// parameters (COLUMN_MAIORIGUAL / COLUMN_MENORIGUAL); registrations read them by name (valorParametro,
// case-insensitive). Flow of one selection:
//   ShowSelecionar(names) -> the dialog (nSelecaoDialogo) over those parameters -> on OK:
//   FormCloseQuery(form, canClose) validates -> Atualizar(form, names) applies -> DepoisConfirmacao(form).
class TnDMSelecao : public TnDataModule, public nSelecaoParams {
    Q_OBJECT
public:
    // Becomes the selection in force (nSelecaoAtual) when created and stops being it when destroyed.
    explicit TnDMSelecao(QObject* parent = nullptr);
    ~TnDMSelecao() override;

    QString ClassName() const override { return QStringLiteral("TnDMSelecao"); }
    nTipoObjeto PegarTipoObjeto() const override { return nTipoObjeto::Processo; }

    TnpqPowerParam& nSelecao() { return m_selecao; }
    const TnpqPowerParam& nSelecao() const { return m_selecao; }

    // nSelecaoParams: the parameter's value (QDate for dates); null when absent or empty.
    QVariant valorParametro(const QString& name) const override;

    // --- hooks ---
    // Number of parameters the dialog shows (base: all).
    virtual int QuantidadeDeParametrosMostrar() const;
    // Runs the dialog over the named parameters; true when the user confirmed (then Atualizar and
    // DepoisConfirmacao have run).
    virtual bool ShowSelecionar(const QStringList& nomes);
    // Asked when the dialog closes; clear `canClose` (or raise) to keep it open. Base: nothing.
    virtual void FormCloseQuery(TnSelecaoForm& form, bool& canClose) {}
    // Applies the dialog's values to the named parameters (";"-separated) and refreshes the windows
    // that filter by them. False when `nomes` is empty.
    virtual bool Atualizar(TnSelecaoForm& form, const QString& nomes);
    // After a confirmed selection. Base: nothing.
    virtual void DepoisConfirmacao(TnSelecaoForm& form) {}

    // Start date of the period in force (the status bar and the agenda use it); also kept as the global
    // value "gDataPeriodoAtivo" (dd/mm/yyyy). Unreadable or empty text clears it.
    void CarregarDataPeridoAtivo(const QString& data);
    QDate DataPeriodoAtivo() const { return m_dataPeriodoAtivo; }

private:
    TnpqPowerParam m_selecao{QStringLiteral("nSelecao")};
    QDate m_dataPeriodoAtivo;
};

// The application's selection class (FnDMSelecaoClass): libraries install their factory when loaded.
using nDMSelecaoFactory = std::function<TnDMSelecao*()>;
void nSetDMSelecaoClass(nDMSelecaoFactory factory);   // empty: the framework's base class
bool nTemDMSelecaoClass();
// Creates the selection (the installed class, or TnDMSelecao), runs its DataModuleCreate and makes it
// the selection in force (nAplicacao::selecao(), nSelecaoAtual()). The caller owns it.
nDMPtr<TnDMSelecao> nCriarDMSelecao();
