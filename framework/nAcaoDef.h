#pragma once
#include "nAction.h"
#include "nDataModule.h"

#include <memory>

// Menu entry of a process or window module, as its GerarPrincAction declares it.
struct nAcaoDef {
    const char* categoria;
    const char* caption;
    int index = 0;
    const char* atalho = "";
    int imagem = 0;
    bool separador = false;
    bool criarMenu = true;
    bool controlaDireito = true;
    int modulo = nModulos::vEsc;   // suite module whose set must be running for the entry to exist
};

// Adds the entry "act" + class name when the running module set holds the entry's module.
inline void nAddAcao(TnActionList& actions, const nModulos& modulos, const TnDataModule& dm, const nAcaoDef& d)
{
    if (!modulos.contains(d.modulo))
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
    a->CriarMenu = d.criarMenu;
    a->ControlaDireito = d.controlaDireito;
    a->VerificaSelecao = dm.PegarVerificaSelecao();
    a->Modulo = d.modulo;
    actions.push_back(std::move(a));
}
