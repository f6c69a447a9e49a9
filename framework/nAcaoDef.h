#pragma once
#include "nAction.h"
#include "nDataModule.h"

#include <QString>
#include <memory>

// One menu entry of a module, written as one statement with designated initializers in this member
// order: {.Category = "02 Movimentos\\05 Tarefas", .Caption = "Limpar Movimento de Tarefas", .Index = 13,
// .ShortCutStr = "Shift+Ctrl+F3", .ImageIndex = 168}. Registrations list theirs in DefAdic.Menus,
// processes hand theirs to nAddAcao in GerarPrincAction.
struct nMenuDef {
    QString Category;
    QString Caption;
    int Index = 0;
    QString ShortCutStr;
    int ImageIndex = 0;
    bool Separador = false;
    bool CriarMenu = true;
    bool ControlaDireito = true;
    int Modulo = nModulos::vEsc;   // suite module whose set must be running for the entry to exist
    bool CriarHTTP = false;
    QString Hint;
};

// Earlier form of a process's menu entry, still accepted where an nMenuDef is asked for.
struct nAcaoDef {
    const char* categoria;
    const char* caption;
    int index = 0;
    const char* atalho = "";
    int imagem = 0;
    bool separador = false;
    bool criarMenu = true;
    bool controlaDireito = true;
    int modulo = nModulos::vEsc;

    operator nMenuDef() const
    {
        return {.Category = QString::fromUtf8(categoria), .Caption = QString::fromUtf8(caption), .Index = index,
                .ShortCutStr = QString::fromLatin1(atalho), .ImageIndex = imagem, .Separador = separador,
                .CriarMenu = criarMenu, .ControlaDireito = controlaDireito, .Modulo = modulo};
    }
};

// Adds the entry "act" + class name when the running module set holds the entry's module.
inline void nAddAcao(TnActionList& actions, const nModulos& modulos, const TnDataModule& dm, const nMenuDef& d)
{
    if (!modulos.contains(d.Modulo))
        return;
    auto a = std::make_shared<TnAction>();
    a->Category = d.Category;
    a->Caption = d.Caption;
    a->Name = QStringLiteral("act") + dm.ClassName();
    a->ClassName = dm.ClassName();
    a->Hint = d.Hint;
    a->Index = d.Index;
    a->ShortCut = d.ShortCutStr;
    a->ImageIndex = d.ImageIndex;
    a->Separador = d.Separador;
    a->CriarMenu = d.CriarMenu;
    a->ControlaDireito = d.ControlaDireito;
    a->VerificaSelecao = dm.PegarVerificaSelecao();
    a->CriarHTTP = d.CriarHTTP;
    a->Modulo = d.Modulo;
    actions.push_back(std::move(a));
}
