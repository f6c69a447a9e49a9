#pragma once
#include <QDialog>

class nDMConexao;
class QComboBox;
class QLineEdit;
class QLabel;

// The login window: user (code and name from USUARIO) and password, checked by the framework's nLogin.
// A user without a password must set one before getting in.
class nLoginDialog : public QDialog {
    Q_OBJECT
public:
    nLoginDialog(nDMConexao& con, const QString& titulo, QWidget* parent = nullptr);

    int codigoUsuario() const;
    void setCodigoUsuario(int codigo);
    void setSenha(const QString& senha);
    QString mensagem() const;   // why the last attempt was refused

    // Tries the typed user and password; true when logged in (a first password set when needed).
    bool tentar();

protected:
    void accept() override;

private:
    nDMConexao& m_con;
    QComboBox* m_usuario;
    QLineEdit* m_senha;
    QLabel* m_msg;
    int m_tentativas = 0;
};

// Runs the login window; false when the user gave up (or failed too many times).
bool nExecutarLogin(nDMConexao& con, const QString& titulo, QWidget* parent = nullptr);
// Asks a user without a password for the first one (typed twice); false when cancelled.
bool nPedirPrimeiraSenha(nDMConexao& con, int codigoUsuario, QWidget* parent = nullptr);
// The logged-in user's password change (current, new, confirmation).
void nAlterarSenhaUsuario(QWidget* parent);
