/*
 * Checks password hashing, logins, password changes and the rights granted per user. The
 * PasswordHash tests work on hashes alone, while UsersTest and RightsTest run over a database
 * holding the administrator (1) and two users without passwords (2 and 3). The connection carries
 * the current user: a successful nLogin replaces it, and nRedefinirSenha and the shorter rights
 * calls depend on it, so tests set it again wherever an earlier login has moved it. The hashing
 * cost is a setting of the application singleton, lowered for as long as a CustoMinimo object
 * lives.
 */
#include "DbTest.h"
#include "nAplicacao.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nUsuarios.h"

#include <gtest/gtest.h>

namespace {

// Cheap hashing keeps the database tests quick; the cost itself is checked in PasswordHash.
struct CustoMinimo {
    CustoMinimo() { nAplicacao::instance().setConfig(QStringLiteral("senha/custoMinimo"), true); }
    // Sets the option to false instead of restoring what was there, so two of these must not
    // overlap: the first to go would bring back the full cost for the other.
    ~CustoMinimo() { nAplicacao::instance().setConfig(QStringLiteral("senha/custoMinimo"), false); }
};

// Reads the column directly, so tests can look at what was really stored. An unknown user and a
// null column both come back as an empty string.
QString storedHash(nDMConexao& con, int user)
{
    nQuery q(con, QStringLiteral("select PASSWORDHASH from USUARIO where CODIGOUSUARIO = :p"));
    q.bind(QStringLiteral("p"), user).exec();
    return q.next() ? q.value(0).toString() : QString();
}

// PASSWORDHASH is left out of the insert, so the user starts without a password.
void addUser(nDMConexao& con, int code, const QString& name)
{
    nQuery q(con, QStringLiteral("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (:c, :n)"));
    q.bind(QStringLiteral("c"), code).bind(QStringLiteral("n"), name).exec();
}

// Turns a refusal into a value: the message of the EnError thrown, or an empty string when f
// returns normally. Other exception types pass through and fail the test.
QString errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EnError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(PasswordHash, SaltedSlowHashVerifiesOnlyTheRightPassword)
{
    const QString pw = QStringLiteral("Séc-r3ta ção");
    const QString h1 = nHashSenha(pw);
    const QString h2 = nHashSenha(pw);
    EXPECT_TRUE(h1.startsWith(QLatin1String("$argon2id$"))) << h1.toStdString();
    EXPECT_FALSE(h1.contains(pw));
    EXPECT_NE(h1, h2);   // fresh salt each time
    EXPECT_LE(h1.size(), 255);
    // Interactive cost by default: 64 MiB, 2 passes.
    EXPECT_TRUE(h1.contains(QLatin1String("m=65536,t=2"))) << h1.toStdString();
    EXPECT_TRUE(nVerificarSenha(h1, pw));
    EXPECT_TRUE(nVerificarSenha(h2, pw));
    // Differs from the right password only by the missing tilde on the "a".
    EXPECT_FALSE(nVerificarSenha(h1, QStringLiteral("Séc-r3ta çao")));
    EXPECT_FALSE(nVerificarSenha(h1, QString()));
    // Stored values that are not whole hashes must give false instead of an error: none at all,
    // the password itself in clear, a broken text and a real hash cut short by four characters.
    for (const QString& bad : {QString(), QStringLiteral("Séc-r3ta ção"), QStringLiteral("$argon2id$v=19$garbage"),
                               h1.left(h1.size() - 4)})
        EXPECT_FALSE(nVerificarSenha(bad, pw)) << bad.toStdString();
}

TEST(PasswordHash, SettingLowersTheCostOnly)
{
    CustoMinimo fast;
    const QString h = nHashSenha(QStringLiteral("abc"));
    EXPECT_FALSE(h.contains(QLatin1String("m=65536"))) << h.toStdString();
    // An encoded Argon2 hash carries its own cost and salt, so verification takes them from the
    // text.
    EXPECT_TRUE(nVerificarSenha(h, QStringLiteral("abc")));
    EXPECT_FALSE(nVerificarSenha(h, QStringLiteral("abd")));
}

class UsersTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip raised in DbTest::SetUp only leaves that function, so without this test the lines
        // below would go on to use the connection.
        if (IsSkipped())
            return;
        // The schema comes first because the rows added next need the USUARIO table.
        createSchema();
        nGarantirAdministrador(con());
        addUser(con(), 2, QStringLiteral("Maria"));
        addUser(con(), 3, QStringLiteral("João"));
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the low cost holds for
    // the whole test.
    CustoMinimo m_fast;
};

TEST_P(UsersTest, FirstRunThenLoginWithThePasswordSet)
{
    EXPECT_EQ(nNomeUsuario(con(), 1), QStringLiteral("Administrador"));
    nGarantirAdministrador(con());   // idempotent
    EXPECT_FALSE(nUsuarioTemSenha(con(), 1));

    // Starts from a different user, so that the change to 1 can only come from the login.
    con().setCodigoUsuario(7);
    nResultadoLogin r = nLogin(con(), 1, QString());
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.precisaDefinirSenha);
    EXPECT_EQ(con().CodigoUsuario(), 1);

    nDefinirPrimeiraSenha(con(), 1, QStringLiteral("segredo"));
    const QString h = storedHash(con(), 1);
    EXPECT_TRUE(h.startsWith(QLatin1String("$argon2id$")));
    EXPECT_FALSE(h.contains(QLatin1String("segredo")));
    // A first password can be set only once; the check after it shows that the refused call left
    // the stored hash alone.
    EXPECT_FALSE(errorOf([&] { nDefinirPrimeiraSenha(con(), 1, QStringLiteral("outra")); }).isEmpty());
    EXPECT_TRUE(nVerificarSenha(storedHash(con(), 1), QStringLiteral("segredo")));

    r = nLogin(con(), 1, QStringLiteral("segredo"));
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.precisaDefinirSenha);
}

// A user without a password enters only with an empty one; and every login, whether the user is unknown,
// has no password, typed a wrong one or the right one, checks exactly one hash of the same cost, so
// that the time of the answer tells nothing.
TEST_P(UsersTest, NoPasswordMeansEmptyOnlyAndEveryLoginCostsOneCheck)
{
    nDefinirPrimeiraSenha(con(), 2, QStringLiteral("maria123"));
    struct Case { int user; QString pw; bool ok; };
    // User 2 has a password, user 3 has none and user 99 does not exist. A single space is not an
    // empty password, so it is refused for user 3.
    for (const Case& c : {Case{3, QStringLiteral("qualquer"), false}, Case{3, QStringLiteral(" "), false}, Case{3, QString(), true},
                          Case{99, QString(), false}, Case{99, QStringLiteral("x"), false}, Case{2, QStringLiteral("errada"), false},
                          Case{2, QStringLiteral("maria123"), true}}) {
        // The counter is cumulative, hence the difference around one login.
        const long long antes = nVerificacoesDeSenha();
        const nResultadoLogin r = nLogin(con(), c.user, c.pw);
        EXPECT_EQ(r.ok, c.ok) << c.user << " '" << c.pw.toStdString() << "'";
        EXPECT_EQ(nVerificacoesDeSenha() - antes, 1) << c.user << " '" << c.pw.toStdString() << "'";
        if (!c.ok) {
            EXPECT_EQ(r.mensagem, nMsgLoginInvalido());
        }
    }
}

TEST_P(UsersTest, RefusedLoginsLookAlikeAndKeepTheCurrentUser)
{
    nDefinirPrimeiraSenha(con(), 2, QStringLiteral("maria123"));
    // User 3 is not the target of any attempt below, so a refused login that still switched users
    // would show.
    con().setCodigoUsuario(3);
    struct Case { int user; QString pw; };
    for (const Case& c : {Case{2, QString()}, Case{2, QStringLiteral("maria12")}, Case{2, QStringLiteral("MARIA123")},
                          Case{99, QStringLiteral("maria123")}, Case{99, QString()}}) {
        const nResultadoLogin r = nLogin(con(), c.user, c.pw);
        EXPECT_FALSE(r.ok) << c.user;
        EXPECT_EQ(r.mensagem, QStringLiteral("Usuário ou senha inválidos"));
        EXPECT_EQ(con().CodigoUsuario(), 3);
    }
    EXPECT_TRUE(nLogin(con(), 2, QStringLiteral("maria123")).ok);
    EXPECT_EQ(con().CodigoUsuario(), 2);
}

TEST_P(UsersTest, PasswordChangeNeedsTheCurrentPassword)
{
    nDefinirPrimeiraSenha(con(), 2, QStringLiteral("antiga"));
    EXPECT_EQ(errorOf([&] { nAlterarSenha(con(), 2, QStringLiteral("errada"), QStringLiteral("nova")); }),
              QStringLiteral("Senha atual inválida"));
    // An empty new password is refused even with the right current one, and the login after it
    // shows that the old password still holds.
    EXPECT_FALSE(errorOf([&] { nAlterarSenha(con(), 2, QStringLiteral("antiga"), QString()); }).isEmpty());
    EXPECT_TRUE(nLogin(con(), 2, QStringLiteral("antiga")).ok);

    nAlterarSenha(con(), 2, QStringLiteral("antiga"), QStringLiteral("nova"));
    EXPECT_FALSE(nLogin(con(), 2, QStringLiteral("antiga")).ok);
    EXPECT_TRUE(nLogin(con(), 2, QStringLiteral("nova")).ok);
    // A user without a password yet may set one through the change too.
    nAlterarSenha(con(), 3, QString(), QStringLiteral("joao"));
    EXPECT_TRUE(nLogin(con(), 3, QStringLiteral("joao")).ok);
}

TEST_P(UsersTest, OnlyTheAdministratorResetsOthersPasswords)
{
    nDefinirPrimeiraSenha(con(), 3, QStringLiteral("joao"));
    con().setCodigoUsuario(2);
    EXPECT_FALSE(errorOf([&] { nRedefinirSenha(con(), 3, QStringLiteral("tomada")); }).isEmpty());
    EXPECT_TRUE(nLogin(con(), 3, QStringLiteral("joao")).ok);
    // The successful login above made 3 the current user, so the administrator must be set again
    // before the reset.
    con().setCodigoUsuario(1);
    nRedefinirSenha(con(), 3, QStringLiteral("redefinida"));
    EXPECT_TRUE(nLogin(con(), 3, QStringLiteral("redefinida")).ok);
    // The login just before switched to user 3 once more. Going back to 1 inside the call makes
    // the unknown user 42 the reason for the refusal, not the lack of permission.
    EXPECT_FALSE(errorOf([&] { con().setCodigoUsuario(1); nRedefinirSenha(con(), 42, QStringLiteral("x")); }).isEmpty());
}

VESC_DB_TEST_SUITE(UsersTest);

// Reuses the schema and the three users of UsersTest; being a class of its own, it gets its own
// instantiation below.
class RightsTest : public UsersTest {};

TEST_P(RightsTest, GrantedOnlyToTheAdministratorAndByRow)
{
    const QString acao = QStringLiteral("actTvEscDMTarefa");
    nDefinirDireito(con(), 3, acao, false);   // an explicit denial row
    struct Case { int user; QString action; int expected; };
    // A granted right reads as 56 and a refused one as 2. The administrator needs no row, even for
    // an action nobody registered; user 2 has no row and user 3 a denial row, and both read the
    // same.
    std::vector<Case> before{{1, acao, 56}, {1, QStringLiteral("qualquerCoisa"), 56}, {2, acao, 2}, {3, acao, 2}};
    for (const Case& c : before)
        EXPECT_EQ(PegarDireito(con(), c.user, c.action), c.expected) << c.user << " " << c.action.toStdString();

    nConcederDireito(con(), 2, acao);
    nConcederDireito(con(), 2, acao);   // idempotent
    nConcederDireito(con(), 3, acao);   // turns the denial row into a grant
    EXPECT_EQ(PegarDireito(con(), 2, acao), 56);
    EXPECT_EQ(PegarDireito(con(), 3, acao), 56);
    // The action's name must match in full: a grant does not extend to a longer name that begins
    // with it.
    EXPECT_EQ(PegarDireito(con(), 2, QStringLiteral("actTvEscDMTarefaMovim")), 2);
    EXPECT_EQ(nDireitosConcedidos(con(), 2), QStringList{acao});

    nRevogarDireito(con(), 2, acao);
    EXPECT_EQ(PegarDireito(con(), 2, acao), 2);
    EXPECT_TRUE(nDireitosConcedidos(con(), 2).isEmpty());
    EXPECT_EQ(PegarDireito(con(), 3, acao), 56);
}

TEST_P(RightsTest, CurrentUserAndRightsControl)
{
    // The calls below that take no connection find it, and through it the current user, in the
    // application object.
    nAplicacao::instance().setConexao(&con());
    TnAction controlled;
    controlled.Name = QStringLiteral("AlterarTempoUsoOutroUsuario");
    controlled.Caption = QStringLiteral("Permitir Alterar o Tempo de Uso de Outros Usuários");
    TnAction open = controlled;
    open.Name = QStringLiteral("actLivre");
    // An action that does not control rights is open to everyone, so user 2 gets 56 without any
    // row.
    open.ControlaDireito = false;

    con().setCodigoUsuario(2);
    EXPECT_EQ(PegarDireito(controlled.Name), 2);
    EXPECT_EQ(PegarDireito(con(), controlled), 2);
    EXPECT_EQ(PegarDireito(con(), open), 56);
    EXPECT_NO_THROW(nVerificarDireito(open));
    const QString msg = errorOf([&] { nVerificarDireito(controlled); });
    // The refusal names both the user and the action's caption, not its internal name.
    EXPECT_TRUE(msg.contains(QLatin1String("Maria"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(controlled.Caption)) << msg.toStdString();

    nConcederDireito(con(), 2, controlled.Name);
    EXPECT_EQ(PegarDireito(controlled.Name), 56);
    EXPECT_NO_THROW(nVerificarDireito(controlled));

    con().setCodigoUsuario(1);
    TnAction other = controlled;
    other.Name = QStringLiteral("actOutra");
    EXPECT_NO_THROW(nVerificarDireito(con(), other));
    // The singleton outlives the fixture, so the pointer is cleared before the connection goes
    // away.
    nAplicacao::instance().setConexao(nullptr);
}

VESC_DB_TEST_SUITE(RightsTest);
