#pragma once
#include "nAction.h"
#include "nDataModule.h"
#include "nIForm.h"

#include <memory>

// Menu entry of a task process: one TnAction for this module, built only when vEsc runs.
struct vEscAcaoDef {
    const char* categoria;
    const char* caption;
    int index;
    const char* atalho = "";
    int imagem = 0;
    bool separador = false;
};

inline void vEscAddAcao(TnActionList& actions, const nModulos& modulos, const TnDataModule& dm, const vEscAcaoDef& d)
{
    if (!modulos.contains(nModulos::vEsc))
        return;
    auto a = std::make_shared<TnAction>();
    a->Category = QString::fromUtf8(d.categoria);
    a->Caption = QString::fromUtf8(d.caption);
    a->Name = QStringLiteral("act") + dm.ClassName();
    a->ClassName = dm.ClassName();
    a->Index = d.index;
    a->ShortCut = QString::fromLatin1(d.atalho);
    a->ImageIndex = d.imagem;
    a->Separador = d.separador;
    a->VerificaSelecao = dm.PegarVerificaSelecao();
    a->Modulo = nModulos::vEsc;
    actions.push_back(std::move(a));
}

// Enables the window's own execute action (the processes whose execute action saves).
inline void vEscAcaoExecutar(nIForm* form, bool on)
{
    if (!form)
        return;
    if (nIControl* c = form->FindControl(QStringLiteral("actExecutar")))
        c->setEnabled(on);
}
