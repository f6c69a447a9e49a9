#include "nPaginasUi.h"
#include "TnFrmBase.h"
#include "TnpqPowerParam.h"
#include "nDataSetModel.h"
#include "nExceptions.h"
#include "nJanelas.h"
#include "nPainelParametros.h"
#include "nRegistry.h"

#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- one page

nPaginaUi::nPaginaUi(QWidget* pagina, QString nome, QString caption)
    : m_pagina(pagina), m_nome(std::move(nome)), m_caption(std::move(caption))
{
    if (!pagina->layout()) {
        auto* l = new QVBoxLayout(pagina);
        l->setContentsMargins(2, 2, 2, 2);
    }
}

QVBoxLayout* nPaginaUi::layout() const
{
    auto* l = qobject_cast<QVBoxLayout*>(m_pagina->layout());
    if (!l)
        throw EnError(QStringLiteral("A página %1 não pode receber controles").arg(m_nome));
    return l;
}

void nPaginaUi::AddGrade(const QString& nome, TnClientDataSet& ds)
{
    auto* g = new QTableView(m_pagina);
    g->setObjectName(QStringLiteral("grd") + nome);
    g->setModel(new nDataSetModel(ds, g));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setAlternatingRowColors(true);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    layout()->addWidget(g, 1);
}

void nPaginaUi::AddPainelParametros(const QString& nome, TnpqPowerParam& set, bool somenteLeitura)
{
    auto* p = new nPainelParametros(set, m_pagina);
    p->setObjectName(QStringLiteral("pnl") + nome);
    p->DisplayParamsMake();
    p->DisplayParamsLoad();
    if (somenteLeitura)
        for (QWidget* w : p->findChildren<QWidget*>())
            if (w->inherits("QLineEdit"))
                w->setProperty("readOnly", true);
            else if (w->inherits("QAbstractButton") || w->inherits("QComboBox") || w->inherits("QAbstractSpinBox"))
                w->setEnabled(false);
    layout()->addWidget(p);
    m_paineis << p;
}

void nPaginaUi::atualizar()
{
    for (const auto& p : std::as_const(m_paineis))
        if (p)
            p->DisplayParamsLoad();
}

TnDataModule* nPaginaUi::EmbutirJanela(const QString& className, const QString& sufixo)
{
    nDMPtr<TnDataModule> dm = CriarDM(className, nullptr, sufixo);
    TnFrmBase* w = nCriarJanela(std::move(dm));
    // The window loses its border and fills the page; the page frees it.
    w->setParent(m_pagina, Qt::Widget);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    layout()->addWidget(w, 1);
    w->show();
    m_janela = w;
    return w->dm();
}

nIForm* nPaginaUi::JanelaEmbutida() const
{
    return m_janela.data();
}

// ---------------------------------------------------------------- the pages of a window

nPaginasUi::~nPaginasUi() = default;

nIPagina* nPaginasUi::CriarTab(const QString& caption, const QString& nome)
{
    QTabWidget* tabs = tabsPaginas();
    if (!tabs)
        return nullptr;
    const QString n = nome.isEmpty() ? nNomeTab(caption) : nome;
    if (nIPagina* p = Pagina(n))
        return p;
    auto* w = new QWidget(tabs);
    w->setObjectName(n);
    tabs->addTab(w, caption);
    auto p = std::make_shared<nPaginaUi>(w, n, caption);
    m_paginas.insert(n.toUpper(), p);
    m_criadas << n.toUpper();
    return p.get();
}

nPaginaUi* nPaginasUi::paginaUi(const QString& nome)
{
    QTabWidget* tabs = tabsPaginas();
    if (!tabs)
        return nullptr;
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* w = tabs->widget(i);
        if (w->objectName().compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        auto& p = m_paginas[nome.toUpper()];
        if (!p || p->widget() != w)
            p = std::make_shared<nPaginaUi>(w, w->objectName(), tabs->tabText(i));
        return p.get();
    }
    return nullptr;
}

nIPagina* nPaginasUi::Pagina(const QString& nome)
{
    return paginaUi(nome);
}

int nPaginasUi::PaginaCount() const
{
    QTabWidget* tabs = tabsPaginas();
    return tabs ? tabs->count() : 0;
}

int nPaginasUi::PaginaAtiva() const
{
    QTabWidget* tabs = tabsPaginas();
    return tabs ? tabs->currentIndex() : -1;
}

void nPaginasUi::SetPaginaAtiva(int index)
{
    QTabWidget* tabs = tabsPaginas();
    if (!tabs || index < 0 || index >= tabs->count())
        throw EnError(QStringLiteral("Página %1 inexistente").arg(index));
    tabs->setCurrentIndex(index);
}

void nPaginasUi::AtualizarPaginas()
{
    for (const auto& p : std::as_const(m_paginas))
        if (p)
            p->atualizar();
}

void nPaginasUi::LiberarTabs()
{
    QTabWidget* tabs = tabsPaginas();
    for (const QString& n : std::as_const(m_criadas)) {
        auto p = m_paginas.take(n);
        if (tabs && p && p->widget()) {
            const int i = tabs->indexOf(p->widget());
            if (i >= 0)
                tabs->removeTab(i);
            delete p->widget();
        }
    }
    m_criadas.clear();
}
