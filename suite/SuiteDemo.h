#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

class nDMConexao;

// Settings of the demo office. The same settings give the same office, row for row, on every run and
// on either engine.
struct SuiteDemoOptions {
    // Size: 1 is a small office (about 12 client companies, 8 users); volumes grow linearly with it.
    int scale = 1;
    // Reference month: the demo holds the twelve months that end with it.
    int year = 2025;
    int month = 12;
    // Seed of the pseudo-random streams.
    quint64 seed = 20250101;

    QDate firstDay() const;   // first day of the first of the twelve months
    QDate lastDay() const;    // last day of the reference month
    int firstYear() const { return firstDay().year(); }
    // Holidays are generated up to the year after the reference month, for processes that look ahead.
    int lastHolidayYear() const { return lastDay().year() + 1; }
};

// Generates the demo office into an empty database of the current schema: reference tables (states,
// municipalities, legal natures, street types, taxes, office services), holiday tables with the
// national holidays of the years in use (plus state and municipal ones per municipality), the system
// options with their masks, users with daily targets, accountants, client companies with their
// establishments, partners and configuration, clients, persons and financial persons, a year of
// service invoices with items and taxes, receivable instalments and their receipts. Then it runs the
// registered steps of the other areas, in registration order. Everything runs in one transaction:
// a failure leaves the database as it was. A database that already has companies is refused (EnError).
void suiteGerarEscritorioDemo(nDMConexao& con, const SuiteDemoOptions& opt = {});
// Rights of the demo's staff over the actions of the loaded libraries (part of the demo office): the
// first user, the office manager, holds every right; the others the task, document, contact and agenda
// entries, every third of them the costs too; configuration and utilities stay with the manager.
void suiteDireitosDemo(nDMConexao& con);

// A step of another area (tasks, metering, module records...) run after the general data.
using SuiteDemoStep = std::function<void(nDMConexao&, const SuiteDemoOptions&)>;
// Registering a name again replaces its function and keeps its place.
void suiteRegisterDemoStep(const QString& name, SuiteDemoStep step);
void suiteUnRegisterDemoStep(const QString& name);
QStringList suiteDemoSteps();

// Deterministic pseudo-random numbers for demo data (SplitMix64). Each area takes its own stream by
// name, so that adding data to one area leaves the others unchanged.
class SuiteDemoRandom {
public:
    explicit SuiteDemoRandom(quint64 seed) : m_state(seed) {}
    SuiteDemoRandom(const SuiteDemoOptions& opt, const QString& stream);

    quint64 next();
    int between(int lo, int hi);          // both ends included
    bool chance(int percent);             // true in `percent` out of 100 draws
    template <typename T>
    const T& pick(const T* items, int count) { return items[between(0, count - 1)]; }

private:
    quint64 m_state;
};
