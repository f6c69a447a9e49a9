#pragma once
#include "nDecimal.h"

#include <QDate>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <memory>

class TnClientDataSet;
class nDMConexao;

// Small services that processes and windows share.

// The message of a title and its lines, empty when no line has something to say: callers add it to
// their message list only when it is not empty.
QString TemDados(const QString& titulo, const QStringList& linhas);

// A decimal number as the user's locale (pt-BR) writes it: "1.234,56", "-0,5", "12"; the dot is the
// thousands separator when it groups three digits, otherwise it is read as the decimal point. Blank
// text is 0. Anything else: EnError.
nDecimal nStrToFloat(const QString& texto);

// Kinds of MontarTipoData.
enum nTipoMontagem { ntmData = 1, ntmDataHora = 2, ntmDecimal = 3, ntmTempo = 4 };
// Brings a value shown on screen or in a report to its stored text: a date "dd/mm/aaaa" to
// "aaaa-mm-dd" (1), a date and time to "aaaa-mm-dd hh:mm:ss" (2), a pt-BR decimal to "1234.56" (3), a
// duration "h:mm[:ss]" (any number of hour digits, negative with a leading "-") to whole seconds (4).
// A text that is not of the kind comes back unchanged (trimmed), so reading it as a number fails.
QString MontarTipoData(const QString& texto, int tipo);

// The one rounding rule of money and averages: to `casas` decimals (cents by default), half away from
// zero (2,345 -> 2,35; -2,345 -> -2,35).
nDecimal RoundValor(const nDecimal& valor, int casas = 2);

// Calendar months from the month of `inicio` to the month of `fim`, both included (15/01 to 10/03 is
// 3; the same month is 1). An end before the start: EnError.
int MonthsBetween(const QDate& inicio, const QDate& fim);

// a ÷ b to `casas` decimals (half away from zero); 0 when b is 0.
nDecimal Dividir(const nDecimal& a, const nDecimal& b, int casas = 10);

// A duration as text by a pattern: %h... the hours (at least as many digits as h's), %mm the minutes,
// %ss the seconds, everything else as written. ConverteSegundoEmHoraStr(3725, "%hh:%mm:%ss") is
// "01:02:05"; negative durations get a leading "-".
QString ConverteSegundoEmHoraStr(long long segundos, const QString& formato = QStringLiteral("%hh:%mm:%ss"));
QString ConverteMinutoEmHoraStr(long long minutos, const QString& formato = QStringLiteral("%hh:%mm"));

// The module's configuration file of the user's settings (INI, one per module, in the per-user
// settings folder; VESC_CONFIG_DIR overrides the folder). Sections per user and window come from
// PegarSectionUsuario.
std::unique_ptr<QSettings> CriarINIModuloCfg(const QString& modulo = QStringLiteral("vEsc"));
// "U<user code>_<window name>": the user's section for a window in the module's configuration file.
QString PegarSectionUsuario(int codigoUsuario, const QString& janela);

// Moves the current row of `cds` one place up ("acima") or down ("abaixo") in the order of the
// sequence column `campo` among the rows of the same group (every key column but `campo`), swapping
// sequence values with its neighbour in one transaction. The group's sequence is first made 1..n
// without gaps. Returns false when the row is already first (up) or last (down). The dataset must be
// browsing; its rows are read again afterwards, the moved row current.
bool MoverRegistro(const QString& direcao, TnClientDataSet& cds, const QString& campo);
