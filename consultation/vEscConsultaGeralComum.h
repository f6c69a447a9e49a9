#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

class TnClientDataSet;
class TnpqPowerParam;
class nIForm;
struct nModulos;

// Services the pages of the general consultation share.

// A telephone as the consultation shows it: "(" area code ") " when there is one, the number with "-"
// before its last four digits, " R." and the extension when one greater than 0 is given.
QString vEscFormatarTelefone(const QVariant& ddd, const QVariant& numero, const QVariant& ramal = {});
// A code as four digits ("0007"); empty when null.
QString vEscCodigo4(const QVariant& codigo);
// Non-empty parts joined by " - ".
QString vEscJuntar(const QStringList& partes);

// The actions "Next Page" (Ctrl+Right) and "Prev Page" (Ctrl+Left): the next or previous tab of the
// window's pages, wrapping around. Nothing headless.
void vEscCriarAcoesPagina(nIForm* form);
// Selects the tab `passo` places away from the active one, wrapping around; false without pages.
bool vEscMudarPagina(nIForm* form, int passo);

// Suite modules numbered 0 to 9 and 11 to 13: the pages are offered for each one that runs.
int vEscModuloConsultaGeral(const nModulos& modulos);

// The display set of a dataset's panel fields: one text item per field, alias "t" + field name, caption
// the field's label.
void vEscMontarPainel(TnpqPowerParam& set, TnClientDataSet& ds, const QStringList& campos);
// Fills the display set from the dataset's current row (every item empty when the dataset is empty).
void vEscPreencherPainel(TnpqPowerParam& set, TnClientDataSet& ds, const QStringList& campos);

// The default period of the dated pages: the first day of the month eleven months back to the end of the
// current month.
QDate vEscInicioPadrao(const QDate& hoje = QDate::currentDate());
QDate vEscFimPadrao(const QDate& hoje = QDate::currentDate());

// Shows again the display panels of the window's page `nome` (after a run or a scroll).
void vEscAtualizarPagina(nIForm* form, const QString& nome);
