/*
 * Stores user passwords as libsodium Argon2 hashes in USUARIO.PASSWORDHASH and logs users in on a
 * connection. nLogin reads the hash, verifies the password and, on success, records the user code
 * in the connection, which nRedefinirSenha later consults for permission. The command-line
 * functions only obtain the password and then go through nLogin. Password changes validate the new
 * text first and end in gravarHash. The setting senha/custoMinimo lowers the hashing cost for real
 * hashes and for the substitute used when a login has no hash.
 */
#include "nUsuarios.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nExceptions.h"

#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdio>
#include <atomic>
#include <mutex>

namespace {

void ensureSodium()
{
    static std::once_flag once;
    // If the lambda throws, the flag stays unset and the next call tries again. sodium_init
    // returns 1 when already initialised, so only a negative result is a failure.
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw EnError(QStringLiteral("Não foi possível iniciar a biblioteca de criptografia"));
    });
}

// UTF-8 bytes of a secret, wiped from memory when the holder goes away.
class SecretBytes {
public:
    explicit SecretBytes(const QString& s) : m_b(s.toUtf8()) {}
    ~SecretBytes()
    {
        // sodium_memzero is not optimised away, as a memset on memory about to be freed may be.
        if (!m_b.isEmpty())
            sodium_memzero(m_b.data(), size_t(m_b.size()));
    }
    const char* data() const { return m_b.constData(); }
    unsigned long long size() const { return (unsigned long long)m_b.size(); }

private:
    QByteArray m_b;
};

// A missing user and a user with a null hash both return a null QVariant; only `existe` tells them
// apart.
QVariant hashDoUsuario(nDMConexao& con, int codigoUsuario, bool* existe)
{
    nQuery q(con, QStringLiteral("select PASSWORDHASH from USUARIO where CODIGOUSUARIO = :pCodigoUsuario"));
    q.bind(QStringLiteral("pCodigoUsuario"), codigoUsuario).exec();
    *existe = q.next();
    return *existe ? q.value(0) : QVariant();
}

EnError usuarioNaoCadastrado(int codigoUsuario)
{
    return EnError(QStringLiteral("Usuário %1 não cadastrado").arg(codigoUsuario));
}

// A hash of blanks counts as no password, in line with nVerificarSenha, which trims before
// checking.
bool temSenha(const QVariant& hash)
{
    return !hash.isNull() && !hash.toString().trimmed().isEmpty();
}

void gravarHash(nDMConexao& con, int codigoUsuario, const QString& hash)
{
    nQuery q(con, QStringLiteral("update USUARIO set PASSWORDHASH = :pHash where CODIGOUSUARIO = :pCodigoUsuario"));
    q.bind(QStringLiteral("pHash"), hash).bind(QStringLiteral("pCodigoUsuario"), codigoUsuario).exec();
    // No row changed means no such user. nRedefinirSenha relies on this, as it does not look the
    // user up beforehand.
    if (q.numRowsAffected() == 0)
        throw usuarioNaoCadastrado(codigoUsuario);
}

// nLogin gives an empty password a meaning of its own, that of a user who has none yet, so it
// cannot also be a real one.
void checarNovaSenha(const QString& novaSenha)
{
    if (novaSenha.isEmpty())
        throw EnError(QStringLiteral("A nova senha não pode ficar em branco"));
}

// A hash of nobody's password, at the cost of the hashes nHashSenha makes, for the logins that have no
// hash to check (unknown user, user without a password): they cost one verification like the others, so
// that the time of the answer tells nothing. The interactive one is fixed text: computing it at the
// first such login would make that login slower than the rest.
QString hashSemUsuario()
{
    // The m and t values in the fixed text must match the interactive limits used by nHashSenha;
    // if those change, the text has to be replaced, or logins without a hash will cost a different
    // time.
    if (!nAplicacao::instance().config(QStringLiteral("senha/custoMinimo"), false).toBool())
        return QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$QzB6NORg6EsvzNjgGwgsnA$UQEf4bzntnFXFVSlEDd7zfxDIKh8xCWgr3RIw/BPiuA");
    static const QString minimo = nHashSenha(QStringLiteral("sem-usuario"));
    return minimo;
}

// Atomic because logins on several threads may count at once.
std::atomic<long long> g_verificacoes{0};

} // namespace

QString nMsgLoginInvalido()
{
    return QStringLiteral("Usuário ou senha inválidos");
}

// Each call draws a new salt, so hashing the same password twice gives different texts; compare
// only through nVerificarSenha. The cost is written into the text, so existing hashes still verify
// after the setting changes.
QString nHashSenha(const QString& senha)
{
    ensureSodium();
    const bool minimo = nAplicacao::instance().config(QStringLiteral("senha/custoMinimo"), false).toBool();
    const unsigned long long ops = minimo ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const size_t mem = minimo ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    SecretBytes pw(senha);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.data(), pw.size(), ops, mem) != 0)
        throw EnError(QStringLiteral("Memória insuficiente para proteger a senha"));
    return QString::fromLatin1(out);
}

bool nVerificarSenha(const QString& hash, const QString& senha)
{
    ensureSodium();
    const QByteArray h = hash.trimmed().toLatin1();
    // STRBYTES includes the terminating zero, so a valid hash is always shorter. Such values are
    // refused before the counter, which therefore counts only real verifications.
    if (h.isEmpty() || h.size() >= crypto_pwhash_STRBYTES)
        return false;
    SecretBytes pw(senha);
    ++g_verificacoes;
    return crypto_pwhash_str_verify(h.constData(), pw.data(), pw.size()) == 0;
}

long long nVerificacoesDeSenha()
{
    return g_verificacoes.load();
}

nResultadoLogin nLogin(nDMConexao& con, int codigoUsuario, const QString& senha)
{
    nResultadoLogin r;
    bool existe = false;
    const QVariant hash = hashDoUsuario(con, codigoUsuario, &existe);
    if (!existe || !temSenha(hash)) {
        // The result is ignored; the call is there for its cost, so that this branch also performs
        // one verification.
        nVerificarSenha(hashSemUsuario(), senha);
        // A user without a password enters only with an empty one, and is asked to set one.
        if (!existe || !senha.isEmpty()) {
            r.mensagem = nMsgLoginInvalido();
            return r;
        }
        // Reached only by an existing user without a hash who gave an empty password. The login
        // still succeeds, and the flag tells the caller to ask for a password.
        r.precisaDefinirSenha = true;
    } else if (!nVerificarSenha(hash.toString(), senha)) {
        r.mensagem = nMsgLoginInvalido();
        return r;
    }
    r.ok = true;
    // Set only after every check has passed; a refused login leaves the connection's user as it
    // was.
    con.setCodigoUsuario(codigoUsuario);
    return r;
}

bool nUsuarioExiste(nDMConexao& con, int codigoUsuario)
{
    bool existe = false;
    hashDoUsuario(con, codigoUsuario, &existe);
    return existe;
}

bool nUsuarioTemSenha(nDMConexao& con, int codigoUsuario)
{
    bool existe = false;
    const QVariant hash = hashDoUsuario(con, codigoUsuario, &existe);
    return existe && temSenha(hash);
}

// Gives an empty string for an unknown user, not an error.
QString nNomeUsuario(nDMConexao& con, int codigoUsuario)
{
    nQuery q(con, QStringLiteral("select NOMEUSUARIO from USUARIO where CODIGOUSUARIO = :pCodigoUsuario"));
    q.bind(QStringLiteral("pCodigoUsuario"), codigoUsuario).exec();
    return q.next() ? q.value(0).toString() : QString();
}

void nDefinirPrimeiraSenha(nDMConexao& con, int codigoUsuario, const QString& novaSenha)
{
    checarNovaSenha(novaSenha);
    bool existe = false;
    const QVariant hash = hashDoUsuario(con, codigoUsuario, &existe);
    if (!existe)
        throw usuarioNaoCadastrado(codigoUsuario);
    // Without this test the function would replace an existing password without asking for the
    // current one.
    if (temSenha(hash))
        throw EnError(QStringLiteral("O usuário já tem senha: use a troca de senha"));
    gravarHash(con, codigoUsuario, nHashSenha(novaSenha));
}

void nAlterarSenha(nDMConexao& con, int codigoUsuario, const QString& senhaAtual, const QString& novaSenha)
{
    checarNovaSenha(novaSenha);
    bool existe = false;
    const QVariant hash = hashDoUsuario(con, codigoUsuario, &existe);
    if (!existe)
        throw usuarioNaoCadastrado(codigoUsuario);
    // A user without a hash has nothing to verify, so `senhaAtual` is not looked at in that case.
    if (temSenha(hash) && !nVerificarSenha(hash.toString(), senhaAtual))
        throw EnError(QStringLiteral("Senha atual inválida"));
    gravarHash(con, codigoUsuario, nHashSenha(novaSenha));
}

// Permission comes from the user recorded in the connection, so nLogin must have run on it. The
// current password is not asked for.
void nRedefinirSenha(nDMConexao& con, int codigoUsuario, const QString& novaSenha)
{
    if (con.CodigoUsuario() != nCodigoAdministrador && con.CodigoUsuario() != codigoUsuario)
        throw EnError(QStringLiteral("Somente o administrador pode redefinir a senha de outro usuário"));
    checarNovaSenha(novaSenha);
    gravarHash(con, codigoUsuario, nHashSenha(novaSenha));
}

// Does nothing when the row is already there, so it can be called repeatedly. The new row gets a
// code and a name but no password.
void nGarantirAdministrador(nDMConexao& con)
{
    if (nUsuarioExiste(con, nCodigoAdministrador))
        return;
    nQuery q(con, QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (:pCodigo, :pNome)"));
    q.bind(QStringLiteral("pCodigo"), nCodigoAdministrador).bind(QStringLiteral("pNome"), QStringLiteral("Administrador")).exec();
}

bool nLerSenhaTerminal(const QString& prompt, QString* senha)
{
    // Input from a pipe or file is refused, so the caller can ask for the environment variable
    // instead.
    if (!isatty(STDIN_FILENO))
        return false;
    termios antes{};
    if (tcgetattr(STDIN_FILENO, &antes) != 0)
        return false;
    termios semEco = antes;
    semEco.c_lflag &= ~tcflag_t(ECHO);
    // ECHONL still shows the Enter key's line break while the typed characters stay hidden.
    semEco.c_lflag |= ECHONL;
    // The prompt goes to stderr to keep redirected standard output free of it.
    std::fputs(prompt.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    // TCSAFLUSH also discards anything typed before the prompt, which would otherwise become part
    // of the password.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    QByteArray linha;
    int c;
    // `c` is an int so that EOF stays distinct from the byte 0xFF. End of input ends the line too,
    // so the result may be empty and still return true.
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        linha.append(char(c));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    if (linha.endsWith('\r'))
        linha.chop(1);
    *senha = QString::fromUtf8(linha);
    sodium_memzero(linha.data(), size_t(linha.size()));
    return true;
}

nResultadoLogin nLoginLinhaComando(nDMConexao& con, int codigoUsuario)
{
    QString senha;
    // The variable wins whenever it is set, even to an empty value, so scripts are never prompted.
    if (qEnvironmentVariableIsSet("VESC_PASSWORD")) {
        senha = qEnvironmentVariable("VESC_PASSWORD");
    } else if (nUsuarioTemSenha(con, codigoUsuario)) {
        if (!nLerSenhaTerminal(QStringLiteral("Senha do usuário %1: ").arg(codigoUsuario), &senha)) {
            nResultadoLogin r;
            r.mensagem = QStringLiteral("%1: informe a senha na variável VESC_PASSWORD").arg(nMsgLoginInvalido());
            return r;
        }
    }
    // Without the variable, a user with no hash arrives here unprompted with an empty password:
    // nLogin admits an existing one and refuses an unknown one.
    return nLogin(con, codigoUsuario, senha);
}

// Turns a refused login into an exception, so code after the call runs only for a logged-in user.
void nAutenticarLinhaComando(nDMConexao& con, int codigoUsuario)
{
    const nResultadoLogin r = nLoginLinhaComando(con, codigoUsuario);
    if (!r.ok)
        throw EnError(r.mensagem);
    // The login has already succeeded, so this only warns, on stderr, and the command goes on.
    if (r.precisaDefinirSenha) {
        const QString aviso = QStringLiteral("aviso: o usuário %1 não tem senha; defina uma com \"vesc senha %1\"\n").arg(codigoUsuario);
        std::fputs(aviso.toLocal8Bit().constData(), stderr);
        std::fflush(stderr);
    }
}
