/*
 * Builds two rights-only actions and hooks their generator into the registry. vEscInstalarDireitos
 * adds vEscGerarActionsDireito when load is true and removes it when false, both through the key
 * that handlerKey makes from the package name.
 */
#include "vEscDireitoUsuario.h"
#include "SuiteDireitos.h"
#include "nRegistry.h"

#include <memory>

void vEscGerarActionsDireito(TnActionList& actions)
{
    auto tempo = std::make_shared<TnAction>();
    tempo->Category = QStringLiteral("02 Movimentos\\25 Custos e Produtividade\\Tempo Uso");
    tempo->Caption = QStringLiteral("Permitir Alterar o Tempo de Uso de Outros Usuários");
    tempo->Name = vEscDireitoAlterarTempoUsoOutroUsuario;
    tempo->Index = 10;
    tempo->Tag = 3;
    tempo->CriarMenu = false;
    tempo->ControlaDireito = true;
    actions.push_back(tempo);

    auto agenda = std::make_shared<TnAction>();
    agenda->Category = QStringLiteral("50 Permissão Agenda Compromissos");
    agenda->Caption = QStringLiteral("Pode Agendar Compromissos para Outros Usuários");
    agenda->Name = actDireitoAgendaCompromisso();
    agenda->CriarMenu = false;
    agenda->ControlaDireito = true;
    actions.push_back(agenda);
}

namespace {
// Handlers are kept per key; several folders of one library may install their own.
QString handlerKey(const QString& package)
{
    // For the package vEscPar the key is vEscPar/vEscDireitoUsuario. Removal has to pass the same
    // package as the installation, or it asks for a different key.
    return package + QStringLiteral("/vEscDireitoUsuario");
}
} // namespace

void vEscInstalarDireitos(const QString& package, bool load)
{
    if (load)
        nAddActionModsHandler(handlerKey(package), &vEscGerarActionsDireito);
    else
        nRemoveActionModsHandler(handlerKey(package));
}
