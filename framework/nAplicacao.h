#pragma once
#include <QMap>
#include <QString>
#include <QVariant>

class nDMConexao;
class TnDMSelecao;
class TnGerenteTempo;

// State of one run of the program: the framework's connection, the logged-in user, the global
// name=value list, the edition and the per-user settings. One instance per process.
class nAplicacao {
public:
    static nAplicacao& instance();

    nDMConexao* conexao() const { return m_con; }
    nDMConexao& con() const;                       // throws EnError when no connection is open
    void setConexao(nDMConexao* con) { m_con = con; }   // not owned

    int codigoUsuario() const;
    // Global values for the whole run (gCodigoEmpresa, gCodigoUsuarioDest, ...).
    QString global(const QString& name) const { return m_globais.value(name.toUpper()); }
    void setGlobal(const QString& name, const QString& value) { m_globais.insert(name.toUpper(), value); }
    const QMap<QString, QString>& globais() const { return m_globais; }

    // Edition (PegarProduto): 0 standard, 2 real-estate. From the setting "produto".
    int produto() const;
    void setProduto(int p) { m_produto = p; }

    // Per-user settings (framework configuration nConfig): a small key=value store kept in the user's
    // settings file; tests and headless runs can set values in memory.
    QVariant config(const QString& key, const QVariant& def = {}) const;
    void setConfig(const QString& key, const QVariant& value);
    // Sets a value and keeps it in the user's settings file (in memory only where settings are off).
    void gravarConfig(const QString& key, const QVariant& value);   // windows' thread

    // Suite module code of the running program (6: this module; 0: none reported).
    int moduloAtual() const { return m_moduloAtual; }
    void setModuloAtual(int codigo) { m_moduloAtual = codigo; }

    // The usage-time manager of the connection (null until created). Destroying it books what it counted.
    TnGerenteTempo* gerenteTempo() const { return m_gerenteTempo; }
    TnGerenteTempo& criarGerenteTempo();   // the existing one, or a new one
    void destruirGerenteTempo();

    TnDMSelecao* selecao() const { return m_selecao; }
    void setSelecao(TnDMSelecao* s) { m_selecao = s; }

    // Clears state between tests.
    void reset();

private:
    nDMConexao* m_con = nullptr;
    TnDMSelecao* m_selecao = nullptr;
    QMap<QString, QString> m_globais;
    QMap<QString, QVariant> m_config;
    int m_produto = -1;
    int m_moduloAtual = 6;
    TnGerenteTempo* m_gerenteTempo = nullptr;   // owned
};

inline int PegarProduto() { return nAplicacao::instance().produto(); }
