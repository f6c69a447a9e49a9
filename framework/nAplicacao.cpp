#include "nAplicacao.h"
#include "TnGerenteTempo.h"
#include "nDMConexao.h"
#include "nExceptions.h"

#include <QSettings>

nAplicacao& nAplicacao::instance()
{
    static nAplicacao a;
    return a;
}

nDMConexao& nAplicacao::con() const
{
    if (!m_con)
        throw EnError(QStringLiteral("Nenhuma conexão com o banco de dados está aberta"));
    return *m_con;
}

int nAplicacao::codigoUsuario() const
{
    return m_con ? m_con->CodigoUsuario() : 1;
}

int nAplicacao::produto() const
{
    if (m_produto >= 0)
        return m_produto;
    return config(QStringLiteral("produto"), 0).toInt();
}

QVariant nAplicacao::config(const QString& key, const QVariant& def) const
{
    if (m_config.contains(key))
        return m_config.value(key);
    if (!qEnvironmentVariableIsSet("VESC_NO_USER_SETTINGS")) {
        QSettings s(QStringLiteral("vEsc"), QStringLiteral("vEsc"));
        return s.value(key, def);
    }
    return def;
}

void nAplicacao::setConfig(const QString& key, const QVariant& value)
{
    m_config.insert(key, value);
}

void nAplicacao::gravarConfig(const QString& key, const QVariant& value)
{
    m_config.insert(key, value);
    if (!qEnvironmentVariableIsSet("VESC_NO_USER_SETTINGS")) {
        // One settings object for the program's life: a value set often (a column dragged wider) stays in
        // memory and reaches the file when Qt syncs it (from the event loop, and at the end of the program).
        static QSettings s(QStringLiteral("vEsc"), QStringLiteral("vEsc"));
        s.setValue(key, value);
    }
}

TnGerenteTempo& nAplicacao::criarGerenteTempo()
{
    if (!m_gerenteTempo)
        m_gerenteTempo = new TnGerenteTempo();
    return *m_gerenteTempo;
}

void nAplicacao::destruirGerenteTempo()
{
    TnGerenteTempo* g = m_gerenteTempo;
    m_gerenteTempo = nullptr;
    delete g;
}

void nAplicacao::reset()
{
    destruirGerenteTempo();
    m_con = nullptr;
    m_selecao = nullptr;
    m_globais.clear();
    m_config.clear();
    m_produto = -1;
    m_moduloAtual = 6;
}
