#pragma once
#include "nIPaginas.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <memory>

class QTabWidget;
class QWidget;
class QVBoxLayout;
class TnFrmBase;

// One tab of a window as a page a module fills (grids, parameter panels, embedded windows).
class nPaginaUi : public nIPagina {
public:
    nPaginaUi(QWidget* pagina, QString nome, QString caption);
    QString Nome() const override { return m_nome; }
    QString Caption() const override { return m_caption; }
    void SetCaption(const QString& caption) override;
    void AddGrade(const QString& nome, TnClientDataSet& ds) override;
    void AddGrade(const QString& nome, TnClientDataSet& ds, const nGradeDef& def) override;
    void AddPainelParametros(const QString& nome, TnpqPowerParam& set, bool somenteLeitura, bool rolagem = false) override;
    void AtualizarPaineis() override { atualizar(); }
    TnDataModule* EmbutirJanela(const QString& className, const QString& sufixo = {}) override;
    nIForm* JanelaEmbutida() const override;
    QWidget* widget() const { return m_pagina; }
    // Shows again the values of the page's parameter panels (after a run).
    void atualizar();
    TnFrmBase* janela() const { return m_janela; }

private:
    QVBoxLayout* layout() const;
    // Into the splitter of the last grid with a divider, else onto the page's stack.
    void adicionar(QWidget* w, int stretch);
    QPointer<class QSplitter> m_divisor;
    int m_alturaDivisor = 160;
    QPointer<QWidget> m_pagina;
    QString m_nome, m_caption;
    QPointer<TnFrmBase> m_janela;
    QList<QPointer<class nPainelParametros>> m_paineis;
};

// The pages of a window over its tab widget (windows derive from it beside TnFrmBase).
class nPaginasUi : public nIPaginas {
public:
    ~nPaginasUi() override;
    nIPagina* CriarTab(const QString& caption, const QString& nome = {}) override;
    nIPagina* Pagina(const QString& nome) override;
    int PaginaCount() const override;
    int PaginaAtiva() const override;
    void SetPaginaAtiva(int index) override;
    void LiberarTabs() override;
    nPaginaUi* paginaUi(const QString& nome);
    // Every page shows its panels' values again.
    void AtualizarPaginas();

protected:
    // The window's tab widget (null: the window has no pages).
    virtual QTabWidget* tabsPaginas() const = 0;

private:
    QHash<QString, std::shared_ptr<nPaginaUi>> m_paginas;   // by upper-case name
    QStringList m_criadas;                                  // tabs the module created
};
