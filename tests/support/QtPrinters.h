/*
 * Gives gtest PrintTo overloads beside the types they print, where argument-dependent lookup finds
 * them, so a failed assertion shows text.
 */
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>
#include "nDecimal.h"

// Readable gtest output for Qt and system values.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// {"a", "b"} prints as [a|b]; an empty list prints as [].
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join("|").toStdString() << ']'; }
// An invalid date prints nothing.
inline void PrintTo(const QDate& d, std::ostream* os) { *os << d.toString("dd/MM/yyyy").toStdString(); }
inline void PrintTo(const QDateTime& d, std::ostream* os) { *os << d.toString("dd/MM/yyyy HH:mm:ss.zzz").toStdString(); }
inline void PrintTo(const QVariant& v, std::ostream* os) { *os << v.toString().toStdString(); }
inline void PrintTo(const nDecimal& d, std::ostream* os) { *os << d.toString().toStdString(); }
