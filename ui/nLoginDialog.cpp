/*
 * Asks for user and password and handles password definition and change. The login window lists
 * the users, and its accept override closes it only when tentar succeeds, so a refused attempt
 * leaves it open with a message. tentar may in turn open the first-password dialog, whose
 * cancellation refuses the login. Refusals raised as EnError by the password functions are caught
 * here and shown to the user, who can then try again.
 */
#include "nLoginDialog.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nQtDialogs.h"
#include "nUsuarios.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kMaxTentativas = 5;

QLineEdit* campoSenha(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(128);
    e->setMinimumWidth(220);
    return e;
}

// The first button is the default, so Enter triggers it. The accepted signal reaches accept
// through virtual dispatch, which is how nLoginDialog's override gets to run the login.
QDialogButtonBox* botoes(QDialog* d, const QString& ok)
{
    auto* b = new QDialogButtonBox(d);
    b->addButton(ok, QDialogButtonBox::AcceptRole)->setDefault(true);
    b->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return b;
}
} // namespace

nLoginDialog::nLoginDialog(nDMConexao& con, const QString& titulo, QWidget* parent) : QDialog(parent), m_con(con)
{
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Acesso ao sistema") : titulo);
    setObjectName(QStringLiteral("nLoginDialog"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_usuario = new QComboBox(this);
    m_usuario->setObjectName(QStringLiteral("cbUsuario"));
    m_usuario->setEditable(false);
    // A failed query is only logged: the window still opens with an empty list, and tentar then
    // refuses because no user is selected.
    try {
        nQuery q(con, QStringLiteral("select CODIGOUSUARIO, NOMEUSUARIO from USUARIO order by CODIGOUSUARIO"));
        q.exec();
        while (q.next())
            m_usuario->addItem(QStringLiteral("%1 - %2").arg(q.asInt(QStringLiteral("CODIGOUSUARIO")))
                                   .arg(q.asString(QStringLiteral("NOMEUSUARIO"))),
                               q.asInt(QStringLiteral("CODIGOUSUARIO")));
    } catch (const EnError& e) {
        qWarning("Usuários: %s", qPrintable(e.message()));
    }
    m_senha = campoSenha(this);
    m_senha->setObjectName(QStringLiteral("edSenha"));
    form->addRow(QStringLiteral("&Usuário:"), m_usuario);
    form->addRow(QStringLiteral("&Senha:"), m_senha);
    lay->addLayout(form);
    m_msg = new QLabel(this);
    m_msg->setStyleSheet(QStringLiteral("color: #b00020"));
    m_msg->setWordWrap(true);
    lay->addWidget(m_msg);
    lay->addWidget(botoes(this, QStringLiteral("Entrar")));
    // Preselects the last user who got in, or nCodigoAdministrador when none was stored. A code no
    // longer in the list leaves the current selection alone.
    const int ultimo = nAplicacao::instance().config(QStringLiteral("ultimoUsuario"), nCodigoAdministrador).toInt();
    setCodigoUsuario(ultimo);
    m_senha->setFocus();
}

// The code is the item's data, not parsed from its "7 - Name" text; with nothing selected the
// result is 0.
int nLoginDialog::codigoUsuario() const
{
    return m_usuario->currentData().toInt();
}

void nLoginDialog::setCodigoUsuario(int codigo)
{
    const int i = m_usuario->findData(codigo);
    if (i >= 0)
        m_usuario->setCurrentIndex(i);
}

void nLoginDialog::setSenha(const QString& senha)
{
    m_senha->setText(senha);
}

QString nLoginDialog::mensagem() const
{
    return m_msg->text();
}

// Each refusal leaves its reason in m_msg and returns false without closing the window; accept
// does the counting, so calling this directly uses up no attempt.
bool nLoginDialog::tentar()
{
    if (m_usuario->currentIndex() < 0) {
        m_msg->setText(nMsgLoginInvalido());
        return false;
    }
    nResultadoLogin r;
    // An exception leaves the typed password in place, while a normal answer from nLogin, good or
    // bad, clears it below.
    try {
        r = nLogin(m_con, codigoUsuario(), m_senha->text());
    } catch (const EnError& e) {
        m_msg->setText(e.message());
        return false;
    }
    m_senha->clear();
    if (!r.ok) {
        m_msg->setText(r.mensagem.isEmpty() ? nMsgLoginInvalido() : r.mensagem);
        m_senha->setFocus();
        return false;
    }
    // nLogin has already accepted the user here, but cancelling the first-password dialog still
    // refuses entry.
    if (r.precisaDefinirSenha && !nPedirPrimeiraSenha(m_con, codigoUsuario(), this)) {
        m_msg->setText(QStringLiteral("Defina uma senha para entrar no sistema"));
        return false;
    }
    // Stored only after every check has passed, so a refused attempt does not change the
    // preselected user.
    nAplicacao::instance().setConfig(QStringLiteral("ultimoUsuario"), codigoUsuario());
    return true;
}

void nLoginDialog::accept()
{
    if (tentar()) {
        QDialog::accept();
        return;
    }
    // The count rises before the test: the fifth refusal makes 5 >= 5 and closes the window as
    // rejected. Giving up on the first password counts as a refusal too.
    if (++m_tentativas >= kMaxTentativas)
        reject();
}

bool nExecutarLogin(nDMConexao& con, const QString& titulo, QWidget* parent)
{
    nLoginDialog d(con, titulo, parent);
    return d.exec() == QDialog::Accepted;
}

// Loops until a password is stored or the user cancels. The dialog is rebuilt in each round, so
// after a mismatch or a refused password both fields start empty.
bool nPedirPrimeiraSenha(nDMConexao& con, int codigoUsuario, QWidget* parent)
{
    for (;;) {
        QDialog d(parent);
        d.setWindowTitle(QStringLiteral("Definir senha"));
        auto* lay = new QVBoxLayout(&d);
        auto* info = new QLabel(QStringLiteral("O usuário %1 ainda não tem senha. Defina uma senha para continuar.")
                                    .arg(nNomeUsuario(con, codigoUsuario)),
                                &d);
        info->setWordWrap(true);
        lay->addWidget(info);
        auto* form = new QFormLayout;
        QLineEdit* nova = campoSenha(&d);
        QLineEdit* conf = campoSenha(&d);
        form->addRow(QStringLiteral("&Nova senha:"), nova);
        form->addRow(QStringLiteral("&Confirmação:"), conf);
        lay->addLayout(form);
        lay->addWidget(botoes(&d, QStringLiteral("OK")));
        if (d.exec() != QDialog::Accepted)
            return false;
        // The two entries are compared before the database is touched.
        if (nova->text() != conf->text()) {
            nMostrarErro(parent, QStringLiteral("A confirmação não confere com a nova senha"));
            continue;
        }
        try {
            nDefinirPrimeiraSenha(con, codigoUsuario, nova->text());
            return true;
        } catch (const EnError& e) {
            nMostrarErro(parent, e.message());
        }
    }
}

// Does nothing without a connection. Unlike the first-password loop, one dialog serves all rounds,
// so the typed text is still there after an error; cancelling or a successful change ends it.
void nAlterarSenhaUsuario(QWidget* parent)
{
    nDMConexao* con = nAplicacao::instance().conexao();
    if (!con)
        return;
    QDialog d(parent);
    d.setWindowTitle(QStringLiteral("Alterar senha"));
    auto* lay = new QVBoxLayout(&d);
    auto* form = new QFormLayout;
    QLineEdit* atual = campoSenha(&d);
    QLineEdit* nova = campoSenha(&d);
    QLineEdit* conf = campoSenha(&d);
    form->addRow(QStringLiteral("Senha &atual:"), atual);
    form->addRow(QStringLiteral("&Nova senha:"), nova);
    form->addRow(QStringLiteral("&Confirmação:"), conf);
    lay->addLayout(form);
    lay->addWidget(botoes(&d, QStringLiteral("OK")));
    while (d.exec() == QDialog::Accepted) {
        if (nova->text() != conf->text()) {
            nMostrarErro(&d, QStringLiteral("A confirmação não confere com a nova senha"));
            continue;
        }
        try {
            // The user code comes from the connection, so only the logged-in user's password can
            // be changed here, and the typed current password goes along with the request.
            nAlterarSenha(*con, con->CodigoUsuario(), atual->text(), nova->text());
            nShowMessage(QStringLiteral("Senha alterada"));
            return;
        } catch (const EnError& e) {
            nMostrarErro(&d, e.message());
        }
    }
}
