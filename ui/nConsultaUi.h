#pragma once
#include <QString>

class QWidget;

// Opens the consultation `consultClass` to pick a row (several when `multi`) and returns the value of
// `campos` (";"-separated; the consultation's key when empty) of the row(s) chosen: one row gives its
// value (values joined by ";" for several fields), several rows their values joined by ";".
// Empty when nothing was chosen.
QString nEscolherConsulta(const QString& consultClass, const QString& campos, bool multi,
                          const QString& atual = {}, QWidget* parent = nullptr);
