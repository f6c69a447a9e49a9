#pragma once
#include <QString>

class QTableView;
class QWidget;
class TnClientDataSet;
class TnFrmBase;
class nDataSetModel;

// What a user arranges on a grid and keeps: clicking a column title orders the rows by that column (a
// second click reverses it), and the widths the user gives the columns come back the next time the same
// user opens the same window. Kept per user and window in the user's settings.
// `dono` shows a failure of the reordering (a record being typed that cannot be posted).
void nPrepararGrade(QTableView* grade, nDataSetModel* modelo, TnClientDataSet& ds, TnFrmBase& dono);

// The size of a window that is not shown inside the main window, kept and given back in the same way.
void nLembrarTamanho(QWidget* janela, const QString& nome);

// Key of a window's settings for the user logged in.
QString nChavePreferencia(const QString& janela, const QString& item);
