#pragma once
#include "nAction.h"

#include <QObject>
#include <QString>
#include <memory>

class nIForm;
class nDMConexao;

// Kinds answered by PegarTipoObjeto.
enum class nTipoObjeto { Cadastro = 1, Consulta = 2, Processo = 3 };

// Base of every registered module (registrations, consultations, processes). The framework creates
// modules by class name, calls their hooks and frees them.
class TnDataModule : public QObject {
    Q_OBJECT
public:
    explicit TnDataModule(QObject* parent = nullptr);
    ~TnDataModule() override;

    // Registered class name, e.g. "TvEscDMTarefa": the meta-object's class name (every module class
    // declares Q_OBJECT); an override still wins.
    virtual QString ClassName() const;
    // Adds the class's menu entries to `actions` when `modulos` holds their module.
    virtual void GerarPrincAction(TnActionList& actions, const nModulos& modulos) {}
    virtual nTipoObjeto PegarTipoObjeto() const = 0;
    // ";"-separated selection parameters needed before opening.
    virtual QString PegarVerificaSelecao() const { return {}; }
    virtual void DataModuleCreate() {}
    virtual void DataModuleDestroy() {}
    // Window hooks: before and after the framework builds the window (null form when headless).
    virtual void AntesConfigurar(nIForm* form) {}
    virtual void DepoisConfigurar(nIForm* form) {}

    // The action that opened the module and the name suffix it was created with.
    const TnAction* action() const { return m_action; }
    void setAction(const TnAction* a) { m_action = a; }
    QString nameSuffix() const { return m_suffix; }
    void setNameSuffix(const QString& s) { m_suffix = s; }

    // The framework's connection (nAplicacao), or the one set for this module.
    nDMConexao& conexao() const;
    void setConexao(nDMConexao* con) { m_con = con; }

    nIForm* form() const { return m_form; }
    void setForm(nIForm* f) { m_form = f; }

    // Runs DataModuleCreate and marks the module as created (CriarDM does it). Its DataModuleDestroy then
    // runs exactly once: at Destruir, or when the module is freed through an nDMPtr, whichever comes
    // first. A failure of the hook is logged and freeing goes on.
    void Criar();
    void Destruir() noexcept;
    bool Criado() const { return m_criado; }
    bool Destruido() const { return m_destruido; }

    // Activity to which the time and the printing of this module are booked (-1: none set yet).
    int CodigoAtividade() const { return m_atividade; }
    bool TemAtividade() const { return m_atividade >= 0; }
    void setCodigoAtividade(int codigo) { m_atividade = codigo; }

private:
    const TnAction* m_action = nullptr;
    QString m_suffix;
    nDMConexao* m_con = nullptr;
    nIForm* m_form = nullptr;
    int m_atividade = -1;
    bool m_criado = false;
    bool m_destruido = false;
};

// Frees a module: its destroy hook first (see Criar), then the object.
struct nLiberarDM {
    void operator()(TnDataModule* dm) const noexcept;
};

// Owning pointer of a module: every module the framework makes (CriarDM) travels in one, so that
// freeing it by any path runs DataModuleDestroy.
template <class T = TnDataModule>
using nDMPtr = std::unique_ptr<T, nLiberarDM>;
