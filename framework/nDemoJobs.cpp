/*
 * Keeps one process-wide list of named steps and runs it for a month, returning one result per
 * step in list order. A step that throws a std::exception has its open transactions rolled back
 * and its message recorded before the next one runs.
 */
#include "nDemoJobs.h"
#include "nDMConexao.h"
#include "nExceptions.h"

#include <algorithm>

namespace {
// Built on first use, so a registration made during static initialisation finds a live list.
std::vector<nDemoJobEntry>& jobs()
{
    static std::vector<nDemoJobEntry> j;
    return j;
}
} // namespace

void nRegisterDemoJob(const QString& name, nDemoJob job)
{
    for (auto& e : jobs())
        if (e.name == name) {
            e.job = std::move(job);
            return;
        }
    jobs().push_back({name, std::move(job)});
}

void nUnRegisterDemoJob(const QString& name)
{
    auto& j = jobs();
    j.erase(std::remove_if(j.begin(), j.end(), [&](const nDemoJobEntry& e) { return e.name == name; }), j.end());
}

const std::vector<nDemoJobEntry>& nDemoJobs()
{
    return jobs();
}

std::vector<nDemoJobResult> nRunDemoJobs(nDMConexao& con, QDate month)
{
    std::vector<nDemoJobResult> out;
    // A copy: a step may load or unload others while running.
    const std::vector<nDemoJobEntry> steps = jobs();
    for (const auto& s : steps) {
        nDemoJobResult r{s.name, false, {}};
        try {
            r.text = s.job(con, month);
            r.ok = true;
        } catch (const std::exception& e) {
            // Undoes each open level, so the next step does not start inside a failed step's
            // transaction.
            while (con.InTransaction())
                con.RollBack();
            const auto* en = dynamic_cast<const EnError*>(&e);
            r.text = en ? en->message() : QString::fromLocal8Bit(e.what());
        }
        out.push_back(std::move(r));
    }
    return out;
}
