#pragma once
#include "nDialogs.h"

class QWidget;

// Confirmations and messages shown as real dialogs, with the system's button captions ("Sim", "Não", ...).
// The first button listed is the default; Esc picks the refusing one.
class nQtDialogs : public nDialogService {
public:
    nBotao MessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons) override;
    void ShowMessage(const QString& text) override;
    int Escolher(const QString& text, nTipoDlg tipo, const QStringList& opcoes) override;
    bool AbrirEndereco(const QString& url) override;
};

// Window title of dialogs ("Confirmação", "Informação", "Atenção", "Erro").
QString nTituloDlg(nTipoDlg tipo);
// Shows an error message box over `parent` (the system's own Portuguese text).
void nMostrarErro(QWidget* parent, const QString& text);
