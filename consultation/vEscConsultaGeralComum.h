#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include "nDecimal.h"
#include "nSchema.h"

class TnClientDataSet;
class TnDataModule;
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

class TnDMPowerParamTab;
#include <functional>
// The tab of a master grid with its row-detail panel (billing, receivables, costs): titles order the rows;
// `abrir` filters the detail to the master's current row, `fechar` (may be empty) undoes it.
void vEscCriarPaginaMestreDetalhe(TnDMPowerParamTab& dm, nIForm* form, const QString& caption, TnClientDataSet& mestre,
                                  TnClientDataSet& detalhe, std::function<void()> abrir, std::function<void()> fechar);
// An in-memory field with its caption and display format.
class TnField;
TnField& vEscCampo(TnClientDataSet& ds, const QString& nome, nColType tipo, const QString& label, int tamanho = 0,
                   int escala = 0, const QString& formato = {});
// A number of days as its decimal text with the locale's separator and no trailing zeros ("3,5", "3", "0").
QString vEscTextoDecimal(const nDecimal& valor);

// The menu entry of a page: "03 Consultas\Consulta Geral", no menu item, no right of its own, offered for
// the modules vEscModuloConsultaGeral names.
#include "nAction.h"
void vEscAcaoPagina(TnActionList& actions, const nModulos& modulos, const TnDataModule& dm, const QString& caption);
// The company code (required) and, when `periodo`, the required initial and final dates (the default
// period) of a page.
void vEscParamsPagina(TnpqPowerParam& p, bool periodo);

// Printing what a page shows: "Imprimir Dados da Consulta" (F6) on the page's window opens the report
// preview, where the data are printed or saved as PDF.
#include <memory>
class TnDMPowerParam;
class TnFrmReport;
struct nListagemDados;
void vEscCriarAcaoImprimir(nIForm* form, std::function<void()> imprimir);
// The listing's name ("vEscRR" + the class name without "TvEscDP"), title (the page's caption) and
// subtitle (the company as code and name and, on dated pages, the period); its tables are the page's.
nListagemDados vEscDadosImpressao(TnDMPowerParam& dm);
// Runs the listing and shows its preview (headless: only runs it); the report, for the caller to keep.
std::unique_ptr<TnFrmReport> vEscImprimirDados(TnDMPowerParam& dm, const nListagemDados& dados);
// The "Campo" and "Valor" rows of the fields `campos` that have a value, for every row of `ds` as it shows
// them, each with the row's `chave` fields (the detail of that row in a listing).
std::unique_ptr<TnClientDataSet> vEscFicha(TnClientDataSet& ds, const QStringList& campos, const QStringList& chave);
// The same of a display set's items.
std::unique_ptr<TnClientDataSet> vEscFichaParametros(const TnpqPowerParam& set);
