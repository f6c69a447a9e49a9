#pragma once
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

// Opens the consultation `consultClass` in a window to pick a row (several when `multi`) and returns
// the values of `campos` (";"-separated; the consultation's key when empty) of each row chosen, in
// order; empty when nothing was chosen (or the class is not a consultation).
QList<QVariantList> nEscolherConsultaValores(const QString& consultClass, const QString& campos, bool multi,
                                             QWidget* parent = nullptr);
// Same, as text: one row gives its values joined by ";", several rows the first field of each joined
// by ";" (the interval syntax of lists). Empty when nothing was chosen.
QString nEscolherConsulta(const QString& consultClass, const QString& campos, bool multi, const QString& atual = {},
                          QWidget* parent = nullptr);

// Tests and scripted runs can answer the picking instead of a window: given the consultation's class
// and its open module, the rows chosen (values of `campos`). Empty handler: the window.
#include <functional>
class TnDMClientDataSet;
using nEscolhaConsulta = std::function<QList<QVariantList>(const QString& consultClass, TnDMClientDataSet& dm,
                                                           const QStringList& campos)>;
void nSetEscolhaConsulta(nEscolhaConsulta f);

// A consultation's own window class for picking (and opening) instead of the generated grid: built with
// the open module, the picking flags and the parent. Empty factory removes it.
#include "nDataModule.h"
class TnFrmConsulta;
using nFabricaConsulta = std::function<TnFrmConsulta*(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi,
                                                      QWidget* parent)>;
void nRegistrarJanelaConsulta(const QString& className, nFabricaConsulta fabrica);
// The window of a consultation: its own class when one is registered, the generated grid otherwise.
TnFrmConsulta* nCriarJanelaConsulta(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi,
                                    QWidget* parent = nullptr);
