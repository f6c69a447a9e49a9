#pragma once
#include <QString>

class nDMConexao;

// Users of the suite's USUARIO table and their login. Passwords are kept only as a slow salted hash
// (Argon2id, libsodium's crypto_pwhash_str format) in USUARIO.PASSWORDHASH; a user without a hash has
// no password yet and is asked to set one at the first login. No password or hash is ever logged.

// Code of the administrator: always exists in a new database and holds every right.
constexpr int nCodigoAdministrador = 1;

// The one message for a refused login: it never tells whether the user or the password was wrong.
QString nMsgLoginInvalido();   // "Usuário ou senha inválidos"

// Hash of a password with a fresh random salt; two hashes of the same password differ.
// The cost is libsodium's interactive level; the setting "senha/custoMinimo" (true) lowers it to the
// minimum, for tests only.
QString nHashSenha(const QString& senha);
// Whether `senha` matches a hash made by nHashSenha. A malformed or empty hash never matches.
bool nVerificarSenha(const QString& hash, const QString& senha);
// How many hashes nVerificarSenha has checked in this process: every login checks exactly one, whatever
// its outcome, so that the answer's time does not tell an unknown user from a known one.
long long nVerificacoesDeSenha();

struct nResultadoLogin {
    bool ok = false;                   // user logged in
    bool precisaDefinirSenha = false;  // logged in, but has no password yet: the caller asks for one
    QString mensagem;                  // why the login was refused
};

// Checks the user and password. On success the user becomes the connection's current user.
// An unknown user and a wrong password are refused alike with nMsgLoginInvalido(). A user without a
// password logs in only with an empty one, with precisaDefinirSenha set. Every case costs one hash
// verification.
nResultadoLogin nLogin(nDMConexao& con, int codigoUsuario, const QString& senha);

bool nUsuarioExiste(nDMConexao& con, int codigoUsuario);
bool nUsuarioTemSenha(nDMConexao& con, int codigoUsuario);
QString nNomeUsuario(nDMConexao& con, int codigoUsuario);

// First password of a user that has none (the first-run path). EnError when the user already has one.
void nDefinirPrimeiraSenha(nDMConexao& con, int codigoUsuario, const QString& novaSenha);
// Change by the user: the current password must match (EnError "Senha atual inválida" otherwise).
void nAlterarSenha(nDMConexao& con, int codigoUsuario, const QString& senhaAtual, const QString& novaSenha);
// Sets a password without knowing the old one (the administrator's reset). Only the administrator
// logged in on `con` may do it for another user; EnError otherwise.
void nRedefinirSenha(nDMConexao& con, int codigoUsuario, const QString& novaSenha);

// Creates the administrator (code 1, "Administrador", no password) when USUARIO lacks it.
void nGarantirAdministrador(nDMConexao& con);

// Reads a password from the terminal without echo (standard input). Returns false when standard input
// is not a terminal. The prompt goes to standard error.
bool nLerSenhaTerminal(const QString& prompt, QString* senha);

// Login of the command line: the password comes from the environment variable VESC_PASSWORD or, when
// the user has one and standard input is a terminal, from a prompt without echo. A user without a
// password logs in without one. On success the user becomes the connection's current user.
nResultadoLogin nLoginLinhaComando(nDMConexao& con, int codigoUsuario);
// The same, raising EnError with the refusal's message (the hook nCliAuthenticate of the program); a
// user without a password gets a warning on standard error.
void nAutenticarLinhaComando(nDMConexao& con, int codigoUsuario);
