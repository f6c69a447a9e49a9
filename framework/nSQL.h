#pragma once
#include "nDMConexao.h"

#include <QStringList>
#include <QVariant>
#include <memory>

// Column kinds for literals and interval filters.
enum class nTipoCampo { Inteiro, Texto, Data, DataHora, Decimal, Booleano };

// A literal for the connected engine that cannot break out of its quotes. Null values give "null".
QString ValorParaSQL(const nDMConexao& con, const QVariant& value, nTipoCampo tipo);
QString ValorParaSQL(const nDMConexao& con, const nDecimal& value);

// Interval text as typed in a parameter: items separated by ";" (or ","), each a single value or a
// range "a..b" (open ends "a.." and "..b" allowed). Integer columns take integers; text columns take
// 'quoted' or unquoted texts such as 1.01. Anything else is refused with EnParam naming the parameter.
struct nIntervalItem {
    QString from;   // empty for an open start
    QString to;     // empty for an open end
    bool isRange = false;
};
std::vector<nIntervalItem> ParseInterval(const QString& text, nTipoCampo tipo, const QString& paramName = {});

// The condition for `field` (an SQL column reference such as "E.CODIGOEMPRESA"). Blank text gives an
// empty condition. With `comAnd` the condition begins with " and ". Single values are grouped into
// "FIELD in (...)", ranges become "FIELD between A and B"; several pieces are joined with "or" inside
// parentheses.
QString FilterInterval(const nDMConexao& con, const QString& field, const QString& text, bool comAnd = false,
                       nTipoCampo tipo = nTipoCampo::Inteiro, const QString& paramName = {});
// Whether one value lies in the interval text (blank text includes everything).
bool InclusionCheck(const QString& text, const QVariant& value, nTipoCampo tipo = nTipoCampo::Inteiro,
                    const QString& paramName = {});

// Splits at the separator, trimming items and dropping empty ones.
QStringList StrToStrArray(const QString& text, const QString& separator = QStringLiteral(";"));

// Accepts only plain identifiers (optionally qualified with an alias): table and column names that
// callers put into SQL text.
void CheckIdentifier(const QString& name);

// First row's value of `field` (or ";"-separated fields: a QVariantList) of `table` where `condition`
// holds; a null QVariant when no row matches.
QVariant PegarValorCampo(nDMConexao& con, const QString& table, const QString& fields, const QString& condition = {});
// Largest value of `field` plus one (1 when the table has none), within `condition` when given.
long long PegarProximoCodigo(nDMConexao& con, const QString& table, const QString& field, const QString& condition = {});
// Sets `field` to `value` in the rows of `table` matching `condition`; returns the rows changed.
int UpDateValorCampo(nDMConexao& con, const QString& table, const QString& field, const QVariant& value,
                     const QString& condition);

// Runs a query and hands it over positioned before its first row; DestruirSQL frees it.
std::unique_ptr<nQuery> ExecutarSQL(nDMConexao& con, const QString& sql);
inline void DestruirSQL(std::unique_ptr<nQuery>& q) { q.reset(); }
