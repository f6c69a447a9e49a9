#include "SuiteDemo.h"
#include "nDemoJobs.h"
#include "nRegistry.h"
#include "vEscDemoTarefas.h"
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

// Classes of this folder, registered when the library loads and unregistered when it unloads.
void register_tasks(const QString& package, bool load)
{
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
                     TvEscDPAlterarClassifTarefa>(package, load);
    // The demo office's tasks and the main job's generation of the demo month.
    if (load) {
        suiteRegisterDemoStep(QStringLiteral("tarefas"), vEscDemoTarefas);
        nRegisterDemoJob(QStringLiteral("Tarefas"), vEscDemoJobTarefas);
    } else {
        suiteUnRegisterDemoStep(QStringLiteral("tarefas"));
        nUnRegisterDemoJob(QStringLiteral("Tarefas"));
    }
}
