/*
 * Answers confirmation dialogs from a queue of texts and sends the free functions to whichever
 * service is installed. The free functions that show something reach it through nDialogs(), which
 * yields the service given to nSetDialogs or, while there is none, the scripted g_default. The
 * scripted service logs each text before looking for an answer, so the log also shows questions
 * that had none. nParseBotao ties the answer texts to the buttons.
 */
#include "nDialogs.h"

namespace {
nScriptedDialogs g_default;
nDialogService* g_service = nullptr;
} // namespace

QString nBotaoCaption(nBotao b)
{
    switch (b) {
    case nBotao::Sim: return QStringLiteral("Sim");
    case nBotao::Nao: return QStringLiteral("Não");
    case nBotao::Ok: return QStringLiteral("OK");
    case nBotao::Cancelar: return QStringLiteral("Cancelar");
    case nBotao::Todos: return QStringLiteral("Sim para Todos");
    case nBotao::NaoParaTodos: return QStringLiteral("Não para Todos");
    case nBotao::Abortar: return QStringLiteral("Abortar");
    case nBotao::Repetir: return QStringLiteral("Repetir");
    case nBotao::Ignorar: return QStringLiteral("Ignorar");
    }
    // Reached only by a value outside the enum; the switch has no default label, so a compiler can
    // warn when a new button lacks a caption.
    return {};
}

// Compares the trimmed, lower-cased text with whole entries of the map, so " SIM " is accepted and
// "si" is not. Each caption of nBotaoCaption is also an entry, in lower case. On false, `out`
// stays untouched.
bool nParseBotao(const QString& text, nBotao* out)
{
    const QString t = text.trimmed().toLower();
    struct M { const char* s; nBotao b; };
    static const M map[] = {
        {"sim", nBotao::Sim}, {"s", nBotao::Sim}, {"yes", nBotao::Sim}, {"y", nBotao::Sim},
        {"não", nBotao::Nao}, {"nao", nBotao::Nao}, {"n", nBotao::Nao}, {"no", nBotao::Nao},
        {"ok", nBotao::Ok}, {"cancelar", nBotao::Cancelar}, {"cancel", nBotao::Cancelar},
        {"sim para todos", nBotao::Todos}, {"todos", nBotao::Todos}, {"não para todos", nBotao::NaoParaTodos},
        {"abortar", nBotao::Abortar}, {"repetir", nBotao::Repetir}, {"ignorar", nBotao::Ignorar},
    };
    for (const auto& m : map) {
        if (t == QString::fromUtf8(m.s)) {
            *out = m.b;
            return true;
        }
    }
    return false;
}

nBotao nScriptedDialogs::MessageDlg(const QString& text, nTipoDlg, const QList<nBotao>& buttons)
{
    log << text;
    // Answers that are unknown or not among the buttons are used up and dropped: with Sim and Nao
    // offered, "talvez", "cancelar", "s" empties all three and returns Sim. An empty button list
    // accepts whatever parses.
    while (!m_answers.isEmpty()) {
        nBotao b;
        const QString a = m_answers.takeFirst();
        // `b` has no value until nParseBotao succeeds, so the parse must stay first in the
        // condition.
        if (nParseBotao(a, &b) && (buttons.isEmpty() || buttons.contains(b)))
            return b;
    }
    // No answer left: the refusing one.
    for (nBotao b : {nBotao::Cancelar, nBotao::Nao, nBotao::NaoParaTodos, nBotao::Abortar})
        if (buttons.contains(b))
            return b;
    // No refusing button was offered: the last one is taken, so a lone Ok returns Ok.
    return buttons.isEmpty() ? nBotao::Ok : buttons.last();
}

int nDialogService::Escolher(const QString&, nTipoDlg, const QStringList&)
{
    return -1;
}

// Uses up exactly one answer, matching or not, unlike MessageDlg. Captions are tried before the
// index, with the "&" of their shortcut key removed.
int nScriptedDialogs::Escolher(const QString& text, nTipoDlg, const QStringList& opcoes)
{
    log << text;
    if (m_answers.isEmpty())
        return -1;
    const QString a = m_answers.takeFirst().trimmed();
    for (int i = 0; i < opcoes.size(); ++i)
        if (QString(opcoes.at(i)).remove(QLatin1Char('&')).compare(a, Qt::CaseInsensitive) == 0)
            return i;
    bool ok = false;
    const int n = a.toInt(&ok);
    // The index counts from 0: with two options "1" is the second and "2" returns -1.
    return ok && n >= 0 && n < opcoes.size() ? n : -1;
}

void nScriptedDialogs::ShowMessage(const QString& text)
{
    log << text;
}

bool nScriptedDialogs::AbrirEndereco(const QString& url)
{
    enderecos << url;
    return true;
}

nDialogService& nDialogs()
{
    return g_service ? *g_service : g_default;
}

void nSetDialogs(nDialogService* service)
{
    // Only the pointer is kept, so the service must outlive its use here; a null one brings
    // g_default back.
    g_service = service;
}

nBotao nMessageDlg(const QString& text, nTipoDlg tipo, const QList<nBotao>& buttons)
{
    return nDialogs().MessageDlg(text, tipo, buttons);
}

void nShowMessage(const QString& text)
{
    nDialogs().ShowMessage(text);
}

int nEscolher(const QString& text, const QStringList& opcoes, nTipoDlg tipo)
{
    return nDialogs().Escolher(text, tipo, opcoes);
}

bool nAbrirEndereco(const QString& url)
{
    return nDialogs().AbrirEndereco(url);
}

nBotao nMessageDlgSimNaoCancelar(const QString& text, nTipoDlg tipo)
{
    return nDialogs().MessageDlg(text, tipo, {nBotao::Sim, nBotao::Nao, nBotao::Cancelar});
}
