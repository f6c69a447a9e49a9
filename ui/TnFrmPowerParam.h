#pragma once
#include "TnFrmBase.h"
#include "nPaginasUi.h"

#include <memory>

class TnDMPowerParam;
class TnFraMensagensUi;
class TnFraProgresso;
class nPainelParametros;
class nResultTableModel;
class QAction;
class QSplitter;
class QTabWidget;
class QTableView;

// The process window: the parameter panel built from the process's items, the execute action, the
// message list or tree, the progress frame, the result grid (grid variant) and the pages (tab variant).
class TnFrmPowerParam : public TnFrmBase, public nPaginasUi {
    Q_OBJECT
public:
    explicit TnFrmPowerParam(nDMPtr<TnDMPowerParam> dm, QWidget* parent = nullptr);
    ~TnFrmPowerParam() override;

    TnDMPowerParam* processo() const;
    // Runs the process as the execute action does (values taken from the controls first); true when
    // it ran through without an error.
    bool Executar();
    bool executando() const { return m_executando; }

    QAction* acaoExecutar() const { return m_actExecutar; }
    nPainelParametros* painel() const { return m_painel; }
    TnFraMensagensUi* listaMensagens() const { return m_lista; }
    TnFraMensagensUi* arvoreMensagens() const { return m_arvore; }
    TnFraProgresso* progresso() const { return m_progresso; }
    QTableView* grade() const { return m_grade; }
    QTabWidget* paginas() const { return m_paginas; }

    void DefinicaoAlterada(const QString& name) override;

protected:
    QTabWidget* tabsPaginas() const override { return m_paginas; }
    void Montar() override;
    void ExecutarAcaoModulo(const std::function<void()>& f) override;
    void Exibir() override;
    bool PodeFechar() override;

private:
    void atualizarPaineis();
    TnDMPowerParam* m_proc;
    nPainelParametros* m_painel = nullptr;
    QSplitter* m_split = nullptr;
    TnFraMensagensUi* m_lista = nullptr;
    TnFraMensagensUi* m_arvore = nullptr;
    TnFraProgresso* m_progresso = nullptr;
    QTableView* m_grade = nullptr;
    nResultTableModel* m_modelo = nullptr;
    QTabWidget* m_paginas = nullptr;
    QAction* m_actExecutar = nullptr;
    bool m_executando = false;
};
