#pragma once
#include "nFormula.h"

#include <QDateTime>
#include <QString>

// The module's formula functions for the suite's sheets and report cells, added to the global formula
// repository when vEscPlan loads and removed when it unloads:
//   gerEMP(dado; empresa)          a datum of the company the sheet runs for, or "Emp(dado)" outside one
//   gerPAG()                       the page, or "Pag()" outside a sheet
//   FORMATARDATAHORA(data; fmt)    a date-time formatted ("dd/mm/yyyy hh:nn:ss" tokens; locale default)
//   FMTNUM(numero; fmt)            a number formatted after every "9" of the format became "#"
//   REPT(texto; vezes)             the text repeated, the count rounded half to even
class TvEscFuncoesPlanilha {
public:
    // The functions' names (as typed in formulas) and token numbers.
    static inline const QString gerEMP = QStringLiteral("gerEMP");
    static inline const QString gerPAG = QStringLiteral("gerPAG");
    static inline const QString FORMATARDATAHORA = QStringLiteral("FORMATARDATAHORA");
    static inline const QString FMTNUM = QStringLiteral("FMTNUM");
    static inline const QString REPT = QStringLiteral("REPT");
    static constexpr int kTokenEmp = 2054, kTokenPag = 2059, kTokenDataHora = 2060, kTokenRept = 2061, kTokenFmtNum = 2075;

    static void Registrar();
    static void Remover();

    // Number formats: "0" a digit always shown, "#" a digit shown when significant, "." the decimal
    // point and "," the thousands separator of the format (written as the locale's "," and "."), text
    // in quotes literal, up to three sections "positive;negative;zero". Empty: the plain number.
    static QString FormatarNumero(const nDecimal& valor, const QString& formato);
    // Date-time formats: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an hour), yy
    // yyyy, h hh, n nn, s ss, z zzz, am/pm, c, t, tt, "/" and ":", quoted literals. Empty: "c".
    static QString FormatarDataHora(const QDateTime& valor, const QString& formato);
    // Half-to-even rounding to an integer (2.5 -> 2, 3.5 -> 4).
    static long long ArredondarPar(const nDecimal& valor);
};
