/*
 * Supplies the task-specific settings for the shared operation that changes the mask of a
 * classification plan; the work itself is done by the base class.
 */
#include "vEscDPAlterarClassifTarefa_U.h"
#include "Wqconsts.h"
#include "nAcaoDef.h"

// The base class receives the table, its key, the classification column and the mask option,
// followed by the message texts. The messages are matched by position, so a new or moved text must
// keep the order the base class expects, or the user sees the wrong message.
TvEscDPAlterarClassifTarefa::TvEscDPAlterarClassifTarefa(QObject* parent)
    : TvEscDPAlterarEstruturaPlano({QStringLiteral("TAREFA"), QStringLiteral("CODIGOTAREFA"), QStringLiteral("CLASSIFTAREFA"),
                                    QStringLiteral("MASCCLASSIFTAREFA"),
                                    {vEscSAlterarEstrPTarefaInexistente, vEscSAlterarEstrPTarefaMascNaoInformada,
                                     vEscSAlterarEstrPTarefaMascMaior, vEscSAlterarEstrPTarefaMascFormatoIvalido,
                                     vEscSAlterarEstrPTarefaMascIgual, vEscSAlterarEstrPTarefaAtencao,
                                     vEscSAlterarEstrPTarefaConfirmacao, vEscSAlterarEstrPTarefaExecutar,
                                     vEscSAlterarEstrPTarefaErroFormato, vEscSAlterarEstrPTarefaQuebraEstrutura,
                                     vEscSAlterarEstrPTarefaResultado, vEscSAlterarEstrPTarefaErroFinal}},
                                   parent)
{
    setCaption(QStringLiteral("Alterar Estrutura das Tarefas"));
}

void TvEscDPAlterarClassifTarefa::GerarPrincAction(TnActionList& actions, const nModulos& modulos)
{
    nAddAcao(actions, modulos, *this, {"15 Utilitários", "Alterar Estrutura das Tarefas", 120, "", 0, true});
}
