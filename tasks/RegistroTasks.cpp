/*
 * Enters the task classes, two demo steps and one demo job in the suite's registries, or takes
 * them out again, according to the load flag. The classes go through one call that receives the
 * flag itself, while the demo entries need a register call in one branch and an unregister call in
 * the other. Nothing is kept here between the two runs, so the removal relies on the names alone.
 */
#include "SuiteDemo.h"
#include "nDemoJobs.h"
#include "nRegistry.h"
#include "vEscDemoTarefas.h"
#include "vEscDemoTempoUso.h"
#include "vEscDMTarefa_U.h"
#include "vEscDCTarefa_U.h"
#include "vEscDCTarefaRelatorio_U.h"
#include "vEscDMTarefaEstab_U.h"
#include "vEscDCTarefaEstab_U.h"
#include "vEscDMTarefaMovim_U.h"
#include "vEscDCTarefaMovim_U.h"
#include "vEscDPGerarTarefaMovim_U.h"
#include "vEscDPBaixarTarefas_U.h"
#include "vEscDPAtualizarTarefaEstab_U.h"
#include "vEscDPTransportarTarefaEstab_U.h"
#include "vEscDPAtualizarUsuarioResp_U.h"
#include "vEscDPLimparTarefaMovim_U.h"
#include "vEscDPAlterarClassifTarefa_U.h"
#include "vEscDMAtividade_U.h"
#include "vEscDMAtividadeObjeto_U.h"
#include "vEscDMTempoUso_U.h"
#include "vEscDCTempoUso_U.h"
#include "vEscDMMotivoSaldoUsuario_U.h"
#include "vEscDCMotivoSaldoUsuario_U.h"
#include "vEscDPVerificarTotalHoras_U.h"

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_tasks(const QString& package, bool load)
{
    // The flag is passed on, so this one list serves both directions and a new class is added in a
    // single place.
    nRegisterClasses<TvEscDMTarefa,
                     TvEscDCTarefa,
                     TvEscDCTarefaRelatorio,
                     TvEscDMTarefaEstab,
                     TvEscDCTarefaEstab,
                     TvEscDMTarefaMovim,
                     TvEscDCTarefaMovim,
                     TvEscDPGerarTarefaMovim,
                     TvEscDPBaixarTarefas,
                     TvEscDPAtualizarTarefaEstab,
                     TvEscDPTransportarTarefaEstab,
                     TvEscDPAtualizarUsuarioResp,
                     TvEscDPLimparTarefaMovim,
                     TvEscDPAlterarClassifTarefa,
                     TvEscDMAtividade,
                     TvEscDMAtividadeObjeto,
                     TvEscDMTempoUso,
                     TvEscDCTempoUso,
                     TvEscDMMotivoSaldoUsuario,
                     TvEscDCMotivoSaldoUsuario,
                     TvEscDPVerificarTotalHoras>(package, load);
    // The demo office's tasks and the main job's generation of the demo month.
    if (load) {
        // Each name entered here needs its counterpart in the other branch, or the entry would
        // stay registered after the unload.
        suiteRegisterDemoStep(QStringLiteral("tarefas"), vEscDemoTarefas);
        suiteRegisterDemoStep(QStringLiteral("tempouso"), vEscDemoTempoUso);
        nRegisterDemoJob(QStringLiteral("Tarefas"), vEscDemoJobTarefas);
    } else {
        // The names must match the registered ones letter for letter: "tarefas" is a demo step,
        // "Tarefas" the demo job.
        suiteUnRegisterDemoStep(QStringLiteral("tarefas"));
        suiteUnRegisterDemoStep(QStringLiteral("tempouso"));
        nUnRegisterDemoJob(QStringLiteral("Tarefas"));
    }
}
