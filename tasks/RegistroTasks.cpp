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
    struct Entry { const char* name; nModuleFactory factory; };
    const Entry entries[] = {
        {"TvEscDMTarefa", [] { return new TvEscDMTarefa; }},
        {"TvEscDCTarefa", [] { return new TvEscDCTarefa; }},
        {"TvEscDCTarefaRelatorio", [] { return new TvEscDCTarefaRelatorio; }},
        {"TvEscDMTarefaEstab", [] { return new TvEscDMTarefaEstab; }},
        {"TvEscDCTarefaEstab", [] { return new TvEscDCTarefaEstab; }},
        {"TvEscDMTarefaMovim", [] { return new TvEscDMTarefaMovim; }},
        {"TvEscDCTarefaMovim", [] { return new TvEscDCTarefaMovim; }},
        {"TvEscDPGerarTarefaMovim", [] { return new TvEscDPGerarTarefaMovim; }},
        {"TvEscDPBaixarTarefas", [] { return new TvEscDPBaixarTarefas; }},
        {"TvEscDPAtualizarTarefaEstab", [] { return new TvEscDPAtualizarTarefaEstab; }},
        {"TvEscDPTransportarTarefaEstab", [] { return new TvEscDPTransportarTarefaEstab; }},
        {"TvEscDPAtualizarUsuarioResp", [] { return new TvEscDPAtualizarUsuarioResp; }},
        {"TvEscDPLimparTarefaMovim", [] { return new TvEscDPLimparTarefaMovim; }},
        {"TvEscDPAlterarClassifTarefa", [] { return new TvEscDPAlterarClassifTarefa; }},
        {"TvEscDMAtividade", [] { return new TvEscDMAtividade; }},
        {"TvEscDMAtividadeObjeto", [] { return new TvEscDMAtividadeObjeto; }},
        {"TvEscDMTempoUso", [] { return new TvEscDMTempoUso; }},
        {"TvEscDCTempoUso", [] { return new TvEscDCTempoUso; }},
        {"TvEscDMMotivoSaldoUsuario", [] { return new TvEscDMMotivoSaldoUsuario; }},
        {"TvEscDCMotivoSaldoUsuario", [] { return new TvEscDCMotivoSaldoUsuario; }},
        {"TvEscDPVerificarTotalHoras", [] { return new TvEscDPVerificarTotalHoras; }},
    };
    for (const auto& e : entries) {
        if (!e.name)
            continue;
        if (load)
            nRegisterClass(QString::fromLatin1(e.name), e.factory, package);
        else
            nUnRegisterClass(QString::fromLatin1(e.name));
    }
    // The demo office's tasks and the main job's generation of the demo month.
    if (load) {
        suiteRegisterDemoStep(QStringLiteral("tarefas"), vEscDemoTarefas);
        suiteRegisterDemoStep(QStringLiteral("tempouso"), vEscDemoTempoUso);
        nRegisterDemoJob(QStringLiteral("Tarefas"), vEscDemoJobTarefas);
    } else {
        suiteUnRegisterDemoStep(QStringLiteral("tarefas"));
        suiteUnRegisterDemoStep(QStringLiteral("tempouso"));
        nUnRegisterDemoJob(QStringLiteral("Tarefas"));
    }
}
