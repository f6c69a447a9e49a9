/*
 * Lets the user fill in a process's parameters, run it and read its messages. Montar builds the
 * parameter panel, message panes and progress frame around the process, adding pages or a result
 * grid when its type calls for them. In a run, values go from the controls into the items, the
 * process works on them, and the controls, panes and grid are then reloaded. The m_executando flag
 * refuses a second run, and closing, until the first ends.
 */
#include "TnFrmPowerParam.h"
#include "TnDMPowerParam.h"
#include "TnFraMensagensUi.h"
#include "TnFraProgresso.h"
#include "nConsultaUi.h"
#include "nIcones.h"
#include "nPainelParametros.h"
#include "nResultTableModel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

// The base is initialised before m_proc, so dm.get() is read while dm still holds the process. The
// release() that follows leaves the base's pointer as the owner and m_proc as a plain pointer to
// the same object.
TnFrmPowerParam::TnFrmPowerParam(nDMPtr<TnDMPowerParam> dm, QWidget* parent)
    : TnFrmBase(nDMPtr<TnDataModule>(dm.get()), parent), m_proc(dm.release())
{
    if (!m_proc->Caption().isEmpty())
        setWindowTitle(m_proc->Caption());
    resize(760, 560);
}

TnFrmPowerParam::~TnFrmPowerParam()
{
    Desmontar();
}

TnDMPowerParam* TnFrmPowerParam::processo() const
{
    return m_proc;
}

void TnFrmPowerParam::Montar()
{
    m_actExecutar = new QAction(nIconeFuncao(QStringLiteral("executar")), QStringLiteral("Executar"), this);
    m_actExecutar->setObjectName(QStringLiteral("actExecutar"));
    m_actExecutar->setToolTip(QStringLiteral("Executar o processo (F9)"));
    m_actExecutar->setShortcuts({QKeySequence(Qt::Key_F9), QKeySequence(Qt::CTRL | Qt::Key_Return)});
    m_actExecutar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(m_actExecutar, &QAction::triggered, this, [this] { Executar(); });
    toolBar()->addAction(m_actExecutar);
    // With WidgetWithChildrenShortcut the keys work only while focus is in a widget holding the
    // action or in its children. Adding it to the window as well as the toolbar makes F9 work from
    // the parameter fields.
    addAction(m_actExecutar);
    RegistrarAcao(m_actExecutar);
    auto* fechar = new QAction(nIconeFuncao(QStringLiteral("sair")), QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("ActClose"));
    fechar->setToolTip(QStringLiteral("Fechar a janela (Esc)"));
    fechar->setShortcut(QKeySequence(Qt::Key_Escape));
    fechar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(fechar, &QAction::triggered, this, &QWidget::close);
    toolBar()->addAction(fechar);
    addAction(fechar);

    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setChildrenCollapsible(false);
    m_painel = new nPainelParametros(m_proc->npqPowerParam());
    // The callbacks are set before DisplayParamsMake so that they are already in place when it
    // builds the controls.
    m_painel->onControleCriado = [this](const QString& alias, QWidget* w, QLabel* l) { RegistrarCampo(alias, w, l); };
    m_painel->onErro = [this](const std::exception& e) { MostrarErro(e); };
    m_painel->onConsultar = [](TnpqParamItem& item) {
        return nEscolherConsulta(item.Consult(), item.ConsultFields(), item.ConsultMultSelect(), item.GetAsString());
    };
    m_painel->DisplayParamsMake();
    auto* scroll = new QScrollArea(m_split);
    scroll->setWidget(m_painel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_split->addWidget(scroll);

    // The process's type picks the variant: m_paginas, m_grade and m_modelo stay null when the
    // cast fails, so users of them must check.
    if (auto* tab = dynamic_cast<TnDMPowerParamTab*>(m_proc)) {
        m_paginas = new QTabWidget(m_split);
        m_paginas->setObjectName(QStringLiteral("nPaginas"));
        for (const auto& p : tab->Paginas()) {
            auto* w = new QWidget(m_paginas);
            w->setObjectName(p.nome);
            new QVBoxLayout(w);
            m_paginas->addTab(w, p.caption);
        }
        if (tab->PaginaAtiva() >= 0)
            m_paginas->setCurrentIndex(tab->PaginaAtiva());
        // Connected only after the pages are added and the saved one restored. Adding the first
        // tab makes index 0 current and emits currentChanged(0), which would overwrite a saved
        // page 2 with 0.
        connect(m_paginas, &QTabWidget::currentChanged, this, [tab](int i) {
            if (i >= 0 && i < tab->Paginas().size())
                tab->setPaginaAtiva(i);
        });
        m_split->addWidget(m_paginas);
    }
    if (auto* grid = dynamic_cast<TnDMPowerParamGrid*>(m_proc)) {
        m_grade = new QTableView(m_split);
        m_grade->setObjectName(QStringLiteral("nGrade"));
        // The model gets the address of the process's own result, so Executar has to call
        // atualizar() after a run changes it.
        m_modelo = new nResultTableModel(&grid->Resultado(), m_grade);
        m_grade->setModel(m_modelo);
        m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grade->setAlternatingRowColors(true);
        m_grade->horizontalHeader()->setStretchLastSection(true);
        m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
        m_split->addWidget(m_grade);
    }
    m_lista = new TnFraMensagensUi(&m_proc->FraListaMensagem(), m_split);
    m_arvore = new TnFraMensagensUi(&m_proc->FraArvoreMensagem(), m_split);
    m_arvore->setObjectName(QStringLiteral("nFraArvoreMensagem"));
    m_split->addWidget(m_lista);
    m_split->addWidget(m_arvore);
    corpo()->addWidget(m_split, 1);
    m_progresso = new TnFraProgresso(this);
    corpo()->addWidget(m_progresso);
    atualizarPaineis();
    // These handlers touch both panes, so they are connected once both exist.
    connect(&m_proc->FraListaMensagem(), &TnFraListaMensagem::changed, this, [this] { atualizarPaineis(); });
    connect(&m_proc->FraArvoreMensagem(), &TnFraArvoreMensagem::changed, this, [this] { atualizarPaineis(); });
    connect(m_painel, &nPainelParametros::parametroAlterado, this, [this] { atualizarPaineis(); });
}

// An unrequested list gives way to a requested tree: with MsgExibir false, MsgTreeExibir true and
// 3 list entries, the list stays hidden. The tree has no such condition, and one entry is enough
// to show it.
void TnFrmPowerParam::atualizarPaineis()
{
    if (!m_lista)
        return;
    // The panes asked for by the process (SetMsgExibir / SetMsgTreeExibir); one with entries shows anyway.
    m_lista->setVisible(m_proc->MsgExibir() || (!m_proc->MsgTreeExibir() && m_proc->FraListaMensagem().Count() > 0));
    m_arvore->setVisible(m_proc->MsgTreeExibir() || m_proc->FraArvoreMensagem().Count() > 0);
}

bool TnFrmPowerParam::Executar()
{
    if (m_executando)
        return false;
    m_executando = true;
    m_actExecutar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    // The sink is global to the program, so the current one is remembered and put back after the
    // run; the null sink is restored as nullptr.
    nIProgress* anterior = &nProgressSink();
    nSetProgressSink(m_progresso);
    // Saving comes before LimparMensagens, so a refused text leaves the previous run's messages in
    // place. Proteger reports failure through its result, and the clean-up and refresh below run
    // in that case too.
    const bool ok = Proteger([this] {
        // The values on screen go into the items before the run (refused texts stop here).
        m_painel->DisplayParamsSave();
        m_proc->LimparMensagens();
        m_proc->ExecutarProcesso();
    });
    nSetProgressSink(anterior == &nNullProgressSink() ? nullptr : anterior);
    QApplication::restoreOverrideCursor();
    m_painel->DisplayParamsLoad();
    AtualizarPaginas();
    if (m_modelo)
        m_modelo->atualizar();
    m_lista->Atualizar();
    m_arvore->Atualizar();
    atualizarPaineis();
    m_actExecutar->setEnabled(true);
    m_executando = false;
    return ok;
}

// Unlike Executar, this keeps the messages already listed, so an action's entries add to them.
void TnFrmPowerParam::ExecutarAcaoModulo(const std::function<void()>& f)
{
    Proteger([&] {
        // The values on screen go into the items first (the one just typed included).
        m_painel->DisplayParamsSave();
        f();
    });
    m_painel->DisplayParamsLoad();
    m_lista->Atualizar();
    m_arvore->Atualizar();
    atualizarPaineis();
}

void TnFrmPowerParam::Exibir()
{
    if (m_painel)
        m_painel->DisplayParamsLoad();
    atualizarPaineis();
}

void TnFrmPowerParam::DefinicaoAlterada(const QString&)
{
    if (m_painel)
        m_painel->DisplayParamsLoad();
}

// Events handled during a run could otherwise close the window while Executar still uses its
// widgets.
bool TnFrmPowerParam::PodeFechar()
{
    return !m_executando;
}
