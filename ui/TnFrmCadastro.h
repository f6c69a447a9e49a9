#pragma once
#include "TnClientDataSet.h"
#include "TnFrmBase.h"
#include "nPaginasUi.h"

#include <QHash>
#include <QPointer>
#include <memory>

class TnDMClientDataSet;
class TnFraDetalhe;
class nDataSetModel;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;
class QFormLayout;

// The registration window built from the module's field definitions: a record page with one
// labelled control per visible field (by TipoControle or the field's type), a grid page with every
// row, the detail grids, a navigator (first, previous, next, last, insert, edit, delete, post,
// cancel, refresh, consult, print), a record counter and the last change made here. Typing into a
// control edits the record; a refused value (EnField) puts the focus back on its field.
class TnFrmCadastro : public TnFrmBase, public nPaginasUi {
    Q_OBJECT
public:
    explicit TnFrmCadastro(nDMPtr<TnDMClientDataSet> dm, QWidget* parent = nullptr);
    ~TnFrmCadastro() override;

    TnDMClientDataSet* cadastro() const { return m_cad; }
    TnClientDataSet& cds() const;

    // Navigator (what its buttons do); each shows its own failures and answers whether it ran through.
    bool Primeiro();
    bool Anterior();
    bool Proximo();
    bool Ultimo();
    bool Inserir();
    bool Alterar();
    bool Excluir();   // asks for confirmation
    bool Gravar();
    bool Cancelar();
    bool Atualizar();
    bool Consultar();   // picks a record in the paired consultation and moves to it

    // Hands the text typed into a field's control to the field (what leaving the control does).
    bool DigitarCampo(const QString& field, const QString& text);

    QAction* acao(const QString& nome) const;   // "Primeiro", "Inserir", "Gravar", ...
    QWidget* controleCampo(const QString& field) const;
    QTableView* grade() const { return m_grade; }
    QTabWidget* paginas() const { return m_paginas; }
    // The grid of a detail registration (class name with or without the leading "T"); null when absent.
    TnFraDetalhe* detalhe(const QString& className) const;
    const QList<TnFraDetalhe*>& detalhes() const { return m_detalhes; }
    QString textoContador() const;
    QString textoUltimaAlteracao() const;

    void DefinicaoAlterada(const QString& name) override;

protected:
    QTabWidget* tabsPaginas() const override { return m_paginas; }
    void Montar() override;
    void ExecutarAcaoModulo(const std::function<void()>& f) override;
    void Exibir() override { carregarTodos(); }
    bool PodeFechar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* criarControle(TnField& f);
    void ligarControle(TnField& f, QWidget* w);
    void aoEvento(const nDataEvent& e);
    void carregarControle(const QString& field);
    void carregarTodos();
    void atualizarEstadoCampo(TnField& f);
    void atualizarAcoes();
    void controleAlterado(const QString& field);
    void focarPrimeiroCampo();
    // The focused control hands its text to its field; false when the field refused it.
    bool entregarControleEmEdicao();
    void buscarLink(const QString& field);
    void editarParametros(const QString& field);
    QAction* criarAcao(const QString& nome, const QString& caption, const QString& funcaoIcone, const QString& dica,
                       const QList<QKeySequence>& atalhos, std::function<bool()> f);

    TnDMClientDataSet* m_cad;
    int m_listener = 0;
    QTabWidget* m_paginas = nullptr;
    QFormLayout* m_form = nullptr;
    QTableView* m_grade = nullptr;
    nDataSetModel* m_modelo = nullptr;
    QLabel* m_contador = nullptr;
    QLabel* m_alteracao = nullptr;
    QMenu* m_menuRelatorios = nullptr;
    QHash<QString, QPointer<QWidget>> m_controles;
    QHash<QString, QPointer<QLabel>> m_rotulos;
    QHash<QString, QAction*> m_acoes;
    QStringList m_campos;
    QList<TnFraDetalhe*> m_detalhes;
    QHash<QString, QFormLayout*> m_formDoCampo;   // the form (page) of each field's row
    QString m_escrevendo;     // field whose control is handing its text to the record
    bool m_carregando = false;
};
