#pragma once
#include <QDate>
#include <QString>
#include <functional>
#include <vector>

class nDMConexao;

// Steps of the demo's main job. Modules register theirs when their library loads (and remove them when
// it unloads); the demo command runs them in registration order over the demo database for one month,
// printing each step's summary text.
using nDemoJob = std::function<QString(nDMConexao& con, QDate month)>;

struct nDemoJobEntry {
    QString name;
    nDemoJob job;
};

// Registers a step; registering a name again replaces its function and keeps its place.
void nRegisterDemoJob(const QString& name, nDemoJob job);
void nUnRegisterDemoJob(const QString& name);
const std::vector<nDemoJobEntry>& nDemoJobs();

struct nDemoJobResult {
    QString name;
    bool ok = false;
    QString text;   // the step's summary, or the error's message
};

// Runs every registered step; a failing step is reported and the next one still runs.
std::vector<nDemoJobResult> nRunDemoJobs(nDMConexao& con, QDate month);
