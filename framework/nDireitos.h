#pragma once
#include "nAction.h"

#include <QString>
#include <QStringList>

class nDMConexao;

// User rights per action name, kept in DIREITOUSUARIO (CODIGOUSUARIO, NOMEACAO, DIREITO).
// A user has a right only when its row holds the granted value; the administrator has every right and
// an action outside rights control (ControlaDireito false) is open to everyone.
constexpr int nDireitoNegado = 2;
constexpr int nDireitoConcedido = 56;

// The current user's right (connection's user of the framework's connection): 2 denied, 56 granted.
int PegarDireito(const QString& nomeAcao);
int PegarDireito(nDMConexao& con, const QString& nomeAcao);
int PegarDireito(nDMConexao& con, int codigoUsuario, const QString& nomeAcao);
// Also honours the action's ControlaDireito.
int PegarDireito(nDMConexao& con, const TnAction& action);

// Refuses an action the current user has no right to, with EnError
// "O usuário <nome> não tem permissão para \"<caption>\"".
void nVerificarDireito(const TnAction& action);
void nVerificarDireito(nDMConexao& con, const TnAction& action);

// A report offered by registered classes (their Relatorios) needs the right of one of them; refuses with
// EnError like nVerificarDireito when the user holds none. A report no class offers needs no right.
void nVerificarDireitoRelatorio(nDMConexao& con, const QString& relatorio);

// Grants or revokes a right (the rights window, the demo and tests). Idempotent.
void nDefinirDireito(nDMConexao& con, int codigoUsuario, const QString& nomeAcao, bool concedido);
inline void nConcederDireito(nDMConexao& con, int codigoUsuario, const QString& nomeAcao)
{
    nDefinirDireito(con, codigoUsuario, nomeAcao, true);
}
inline void nRevogarDireito(nDMConexao& con, int codigoUsuario, const QString& nomeAcao)
{
    nDefinirDireito(con, codigoUsuario, nomeAcao, false);
}
// Names of the actions granted to the user, sorted.
QStringList nDireitosConcedidos(nDMConexao& con, int codigoUsuario);

// The actions that appear in the rights configuration: every registered class's entries for the given
// modules, plus the libraries' extra rights, keeping only those under rights control.
TnActionList nAcoesComDireito(const nModulos& modulos);
