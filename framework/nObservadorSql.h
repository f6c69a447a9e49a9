#pragma once
#include <QString>
#include <QVariantMap>
#include <functional>

// Hears every statement a query runs: its SQL as written and the values bound, by parameter name. The
// benchmarks replay what a process ran to time its bare queries. Empty: nobody listens.
using nObservadorSql = std::function<void(const QString& sql, const QVariantMap& valores)>;
void nSetObservadorSql(nObservadorSql observador);
