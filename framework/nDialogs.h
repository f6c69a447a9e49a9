#pragma once
#include <QString>
#include <QStringList>

// Buttons and answers of confirmation dialogs.
enum class nBotao { Sim, Nao, Ok, Cancelar, Todos, NaoParaTodos, Abortar, Repetir, Ignorar };
enum class nTipoDlg { Confirmacao, Informacao, Aviso, Erro };

// Dialogs go through this service: the windows show real dialogs, headless runs answer from a script.
class nDialogService {
public:
    virtual ~nDialogService() = default;
    // Returns the button chosen. `buttons` lists the buttons shown, the first being the default.
    virtual nBotao MessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    // A question whose buttons carry captions of their own ("Série", "Ocorrência"): the index of the
    // button chosen, -1 when the question is closed without a choice (the default: nobody to ask).
    virtual int Escolher(const QString& text, nTipoDlg tipo, const QStringList& opcoes);
    // Opens an address (a web page) with the system's default handler; false when nothing was opened.
    virtual bool AbrirEndereco(const QString& url)
    {
        Q_UNUSED(url);
        return false;
    }
};

// Scripted answers for the command line and tests: each confirmation takes the next answer; with none
// left it takes the refusing answer: "Cancelar" when offered (a three-button question such as "Gravar
// as alterações?" must not discard anything unasked), else "Não". Everything shown is kept in `log`.
class nScriptedDialogs : public nDialogService {
public:
    explicit nScriptedDialogs(QStringList answers = {}) : m_answers(std::move(answers)) {}
    nBotao MessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons) override;
    void ShowMessage(const QString& text) override;
    // Takes the next answer: a button's caption (case-insensitive) or its index; anything else closes.
    int Escolher(const QString& text, nTipoDlg tipo, const QStringList& opcoes) override;
    bool AbrirEndereco(const QString& url) override;
    QStringList log;
    QStringList enderecos;   // addresses asked to be opened
    void addAnswer(const QString& a) { m_answers << a; }

private:
    QStringList m_answers;
};

QString nBotaoCaption(nBotao b);   // "Sim", "Não", "OK", "Cancelar", ...
// Parses an answer text ("Sim", "s", "yes", "Não", "nao", "n", "OK", "Cancelar"...); false when unknown.
bool nParseBotao(const QString& text, nBotao* out);

// The application's dialog service (scripted refusing answers until the program installs its own).
nDialogService& nDialogs();
void nSetDialogs(nDialogService* service);   // not owned

// Shorthands used by modules.
nBotao nMessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons);
void nShowMessage(const QString& text);
int nEscolher(const QString& text, const QStringList& opcoes, nTipoDlg tipo = nTipoDlg::Confirmacao);
bool nAbrirEndereco(const QString& url);
// The three-button question "Sim", "Não", "Cancelar" ("Sim" the default, Esc and headless "Cancelar").
nBotao nMessageDlgSimNaoCancelar(const QString& text, nTipoDlg tipo = nTipoDlg::Confirmacao);
