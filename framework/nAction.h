#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// A menu entry and user right offered by a registered class.
struct TnAction {
    QString Category;          // "01 Cadastros\\25 Custos e Produtividade": levels split at '\', ordered by prefix
    QString Caption;
    QString Name;              // "act" + class name
    QString ClassName;         // class the entry opens
    QString Hint;
    int Index = 0;
    QString ShortCut;          // "F8", "Ctrl+S"
    QStringList SecondaryShortCuts;
    int ImageIndex = -1;
    bool Separador = false;    // separator before the entry
    bool CriarMenu = true;     // false: only a user right, no menu item
    bool ControlaDireito = true;
    QString VerificaSelecao;   // ";"-separated selection parameters needed before opening
    int Tag = 0;
    int GroupIndex = 0;        // radio group
    bool Checked = false;
    bool CriarHTTP = false;
    int Modulo = 6;            // suite module code the entry belongs to (6 = this module, nModulos::Todos every one)
    std::function<void()> OnExecute;   // entries that open no class: what choosing them does
};

using TnActionList = std::vector<std::shared_ptr<TnAction>>;

// Suite module codes of the running program; GerarPrincAction creates an entry only for modules here.
// An entry of module Todos ("*") is offered to every module of the suite.
struct nModulos {
    static constexpr int vEsc = 6;
    static constexpr int Todos = -1;
    QList<int> codes{vEsc};
    bool contains(int code) const { return code == Todos || codes.contains(code); }
};
