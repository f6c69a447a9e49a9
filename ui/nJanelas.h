#pragma once
#include "nDataModule.h"
#include "nRegistry.h"

#include <QString>
#include <functional>
#include <memory>

class TnFrmBase;

// Windows of registered modules. The framework's CriarForm lands here once nInstalarJanelas ran: the
// window is chosen by the module's kind (process, registration, consultation) unless a class installs
// its own window, built (AntesConfigurar, controls, DepoisConfigurar) and shown in the main window.
using nFabricaJanela = std::function<TnFrmBase*(nDMPtr<TnDataModule> dm)>;

// Installs the window factory and the windowed dialogs service.
void nInstalarJanelas();
// A class's own window instead of the generated one (ClassForm). Empty factory removes it.
void nRegistrarJanela(const QString& className, nFabricaJanela fabrica);
// The title of a module's window: its menu entry's caption (the one it was opened from, else its own);
// never a class name.
QString nTituloJanela(const TnDataModule& dm);
// Builds the window of a module (not shown yet); EnError from the hooks propagates.
TnFrmBase* nCriarJanela(nDMPtr<TnDataModule> dm);
// Refreshes the open windows whose modules filter by one of the selection parameters.
void nAtualizarJanelasSelecao(const QStringList& parametros);
// Builds and shows it; returns the module (owned by the window).
TnDataModule* nAbrirJanela(nDMPtr<TnDataModule> dm);
// Builds it, hands its module to `preparar`, shows it maximized and modal, and returns once it closed.
void nAbrirJanelaModal(nDMPtr<TnDataModule> dm, const nPrepararModulo& preparar);
