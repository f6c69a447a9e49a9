/*
 * Keeps three hooks that start empty and are filled from outside, and answers the timer interval
 * and the person types.
 */
#include "vEscSFuncoesAgenda.h"
#include "nAplicacao.h"

std::function<bool()> FOnPodeAvisarAgenda;
std::function<void(int)> FOnMostrarAvisosAgenda;
std::function<QString(nDMConexao&, const QString&, int, const QDate&, const QDate&)> FOnComandoAgenda;

int PegarTempoAtualizaAgenda()
{
    bool ok = false;
    const int ms = nAplicacao::instance().config(QStringLiteral("TempoAtualizaAgenda"), 60000).toInt(&ok);
    // Text that is no integer gives 60000; 500 is raised to 1000.
    if (!ok)
        return 60000;
    return ms < 1000 ? 1000 : ms;
}

int ExibirAvisosAgenda()
{
    if (!FOnPodeAvisarAgenda || !FOnPodeAvisarAgenda())
        return 0;
    if (FOnMostrarAvisosAgenda)
        FOnMostrarAvisosAgenda(1);
    // Answers 1 even when no presenter is installed.
    return 1;
}

QStringList GetNomesValoresTipoPessoa()
{
    return {QStringLiteral("Proprietário=1"), QStringLiteral("Inquilino=2"), QStringLiteral("Fiador=3"),
            QStringLiteral("Interessado=4"), QStringLiteral("Corretor=5")};
}
