/*
 * Builds the agenda window and ties the scheduler view to the data module. The view only reports
 * what the user did; the handlers here have the data module make the change, call Carregar to hand
 * the view a new list and then select the appointment again by its identity, because indices may
 * have moved. Since that list is replaced, handlers copy the selected appointment before they
 * change anything. Montar does the wiring and the first load, with the stored settings applied in
 * between, and closeEvent writes those settings back.
 */
#include "vEscFMAgendaUsuario_U.h"
#include "TnFrmMenuSelvane.h"
#include "TnStatusBar.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nFuncoes.h"
#include "nIcones.h"
#include "nJanelas.h"
#include "nRegistry.h"
#include "ncxSchedulerEventEditor_U.h"
#include "ncxSchedulerEventReminder_U.h"
#include "vEscFraLocalizar_U.h"
#include "vEscRecorrencia_U.h"

#include <QAction>
#include <QActionGroup>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Does nothing when there is no main menu window. Calls are not counted: a single call with false
// starts the timer again, however many calls with true came before it.
void vEscPararTimerAgenda(bool parar)
{
    TnFrmMenuSelvane* m = TnFrmMenuSelvane::instancia();
    if (!m)
        return;
    if (parar)
        m->timerMenu()->stop();
    else
        m->timerMenu()->start();
}

// The parameter dm is empty once it has been moved into the base class, so m_agenda is taken from
// the dm() method instead; the explicit this-> is needed because the parameter hides that method.
// The base class is initialised before the members, so the pointer is already there.
TvEscFMAgendaUsuario::TvEscFMAgendaUsuario(nDMPtr<TvEscDMAgendaUsuario> dm, QWidget* parent)
    : TnFrmBase(std::move(dm), parent), m_agenda(static_cast<TvEscDMAgendaUsuario*>(this->dm()))
{
    setObjectName(QStringLiteral("frmAgenda"));
    setWindowTitle(QStringLiteral("Agenda"));
    resize(696, 477);
}

TvEscFMAgendaUsuario::~TvEscFMAgendaUsuario()
{
    // Called here, while the members of this class still exist; when the base class destructor
    // runs they are already gone.
    Desmontar();
}

QAction* TvEscFMAgendaUsuario::acao(const QString& nome, const QString& texto, const QString& dica, const QKeySequence& atalho,
                                    int imagem)
{
    auto* a = new QAction(nIcone(imagem), texto, this);
    a->setObjectName(nome);
    // Without a tip the caption serves as one, minus its '&' mnemonic marks. The Lembrete action
    // relies on this.
    a->setToolTip(dica.isEmpty() ? QString(texto).remove(QLatin1Char('&')) : dica);
    a->setShortcut(atalho);
    // The key works only while the focus is in this window or one of its children. Qt needs the
    // action to belong to the window for that, hence the addAction below.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(a);
    RegistrarAcao(a);
    return a;
}

// The order matters: the data module is opened before anything reads from it, and the view, the
// navigator and the m_visoes actions must exist before lerConfiguracao and Carregar use them.
void TvEscFMAgendaUsuario::Montar()
{
    m_agenda->Open();
    QToolBar* tb = toolBar();
    QAction* atualizar = acao(QStringLiteral("actAtualizar"), QStringLiteral("Atualizar"), QStringLiteral("Atualizar os compromissos"),
                              QKeySequence(Qt::Key_F5), 9);
    connect(atualizar, &QAction::triggered, this, [this] {
        Proteger([this] {
            // The selection is an index into the list that is about to be replaced, so it is
            // dropped first.
            m_visao->selecionar(-1);
            m_agenda->Refresh();
            Carregar();
        });
    });
    tb->addAction(atualizar);
    QAction* novo = acao(QStringLiteral("actNewEvent"), QStringLiteral("Novo Compromisso"), QStringLiteral("Cadastrar Novo Compromisso"),
                         QKeySequence(Qt::Key_F3), 5);
    connect(novo, &QAction::triggered, this, [this] {
        Proteger([this] {
            m_agenda->ValidaUsuario();
            // A new appointment starts at the current full hour on the date shown and lasts half
            // an hour: at 14:37 it is offered from 14:00 to 14:30.
            const QDateTime ini(m_visao->data(), QTime(QTime::currentTime().hour(), 0));
            AbrirEditor(nullptr, ini, ini.addSecs(30 * 60));
        });
    });
    tb->addAction(novo);
    QAction* usuario = acao(QStringLiteral("ActCfgUsuario"), QStringLiteral("Usuário"), QStringLiteral("Seleção Usuário"),
                            QKeySequence(Qt::Key_F6), 97);
    connect(usuario, &QAction::triggered, this, [this] {
        Proteger([this] {
            m_visao->selecionar(-1);
            // The global has to be set before the modal window is created. After it returns, the
            // user list is emptied and the period loaded again, whatever was chosen there.
            nAplicacao::instance().setGlobal(QStringLiteral("pUsuarioOrig"), QString::number(m_agenda->conexao().CodigoUsuario()));
            nAbrirJanelaModal(CriarDM(QStringLiteral("TvEscDPUsuario")), {});
            m_usuarios->clear();
            Carregar();
        });
    });
    tb->addAction(usuario);
    tb->addSeparator();
    QAction* lembrete = acao(QStringLiteral("actLembrete"), QStringLiteral("Lembrete"), {}, QKeySequence(QStringLiteral("Shift+Ctrl+L")), 146);
    connect(lembrete, &QAction::triggered, this, [this] { Proteger([this] { Lembrete(); }); });
    auto* menuVisoes = new QMenu(this);
    menuVisoes->setObjectName(QStringLiteral("PopupMenu"));
    auto* grupo = new QActionGroup(this);
    // The position of a caption is its nModoVisao value. It becomes the action's data, the
    // argument of TipoCalendarioClick and the index into m_visoes, so this order must follow the
    // enum.
    const char* const titulos[] = {"Calendário de &Dia", "Calendário de &Semana", "Calendário de &Mês", "Calendário de Semana de &Trabalho"};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* v = menuVisoes->addAction(QString::fromUtf8(titulos[tag]));
        v->setCheckable(true);
        v->setData(tag);
        grupo->addAction(v);
        m_visoes << v;
        connect(v, &QAction::triggered, this, [this, tag] { TipoCalendarioClick(tag); });
    }
    m_visoes.first()->setChecked(true);
    lembrete->setMenu(menuVisoes);
    tb->addAction(lembrete);
    // Splits the button in two: a click on it opens the reminder, and its arrow opens the menu of
    // views.
    if (auto* bt = qobject_cast<QToolButton*>(tb->widgetForAction(lembrete)))
        bt->setPopupMode(QToolButton::MenuButtonPopup);
    tb->addSeparator();
    m_actLocalizar = acao(QStringLiteral("ActLocalizar"), QStringLiteral("Localizar"), QStringLiteral("Localizar"), QKeySequence(Qt::Key_F11), 145);
    m_actLocalizar->setCheckable(true);
    connect(m_actLocalizar, &QAction::triggered, this, [this] { Proteger([this] { Localizar(); }); });
    tb->addAction(m_actLocalizar);

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    auto* lado = new QWidget(divisor);
    auto* ll = new QVBoxLayout(lado);
    ll->setContentsMargins(0, 0, 0, 0);
    m_navegador = new QCalendarWidget(lado);
    m_navegador->setObjectName(QStringLiteral("cxDateNavigator"));
    m_navegador->setGridVisible(true);
    m_navegador->setFirstDayOfWeek(Qt::Monday);
    m_navegador->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ll->addWidget(m_navegador);
    auto* rotulo = new QLabel(QStringLiteral("Usuários do compromisso:"), lado);
    ll->addWidget(rotulo);
    m_usuarios = new QListWidget(lado);
    m_usuarios->setObjectName(QStringLiteral("nListBox"));
    m_usuarios->setToolTip(QStringLiteral("Usuários referentes ao compromisso selecionado"));
    ll->addWidget(m_usuarios, 1);
    m_rolagem = new QScrollArea(divisor);
    m_rolagem->setWidgetResizable(true);
    // Created without a parent because the scroll area takes ownership in setWidget.
    m_visao = new TvEscAgendaVisao;
    m_visao->setFimExpediente(18);
    m_rolagem->setWidget(m_visao);
    divisor->addWidget(lado);
    divisor->addWidget(m_rolagem);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({230, 600});
    corpo()->addWidget(divisor, 1);
    // Lets eventFilter see the view's Delete and Enter keys before the view does.
    m_visao->installEventFilter(this);
    AddStatusPanel(QStringLiteral("pnlUsuario"), 100);
    AddStatusPanel(QStringLiteral("pnlCompromisso"), 650);

    // QCalendarWidget emits clicked for the user's mouse only, so the setSelectedDate call in
    // IrPara does not come back here.
    connect(m_navegador, &QCalendarWidget::clicked, this, [this](const QDate& d) { IrPara(d); });
    connect(m_visao, &TvEscAgendaVisao::periodoAlterado, this, [this] { Proteger([this] { Carregar(); }); });
    connect(m_visao, &TvEscAgendaVisao::selecaoAlterada, this, [this] { Proteger([this] { cxSchedulerClick(); }); });
    connect(m_visao, &TvEscAgendaVisao::abrirCompromisso, this, [this](int i) {
        Proteger([this, i] {
            m_agenda->ValidaUsuario();
            // A copy, because AbrirEditor calls Carregar, which replaces the list this element
            // belongs to.
            const vEscCompromisso a = m_visao->compromissos().at(i);
            m_estavaConcluido = a.concluida;
            AbrirEditor(&a);
        });
    });
    connect(m_visao, &TvEscAgendaVisao::novoCompromisso, this, [this](const QDateTime& ini, const QDateTime& fim) {
        Proteger([this, ini, fim] {
            m_agenda->ValidaUsuario();
            AbrirEditor(nullptr, ini, fim);
        });
    });
    connect(m_visao, &TvEscAgendaVisao::remarcar, this,
            [this](int i, const QDateTime& ini, const QDateTime& fim) { Proteger([&] { remarcar(i, ini, fim); }); });
    connect(m_visao, &TvEscAgendaVisao::menuCompromisso, this, [this](int, const QPoint& global) {
        Proteger([this, global] {
            m_agenda->ValidaUsuario();
            // The menu is also a child of the window, so without the unique_ptr one more menu
            // would pile up there with each right click. The chosen action runs during exec,
            // before the menu is destroyed.
            std::unique_ptr<QMenu> m(MenuCompromisso());
            if (m)
                m->exec(global);
        });
    });

    // The stored view mode comes before the first load because it decides which days primeiroDia
    // and ultimoDia return.
    lerConfiguracao();
    m_visao->setData(QDate::currentDate());
    m_navegador->setSelectedDate(m_visao->data());
    Carregar();
    // The working hours are in view at start.
    m_rolagem->verticalScrollBar()->setValue(m_visao->pontoDe(QDateTime(m_visao->data(), QTime(8, 0))).y() - 30);
    const QString nome = vEscNomeUsuario(m_agenda->conexao(), m_agenda->conexao().CodigoUsuario());
    SetStatusText(QStringLiteral("pnlUsuario"), nome);
}

void TvEscFMAgendaUsuario::Carregar()
{
    // The rows of a margin around the days shown: appointments that run into them are read too.
    const QDateTime de(m_visao->primeiroDia().addDays(-1), QTime(0, 0));
    // Both ends lie one whole day outside the days shown. A day view of 10 March sets the period
    // from 9 March 00:00 to 12 March 00:00, while the appointments asked for below are those from
    // 10 March 00:00 to 11 March 00:00.
    const QDateTime ate(m_visao->ultimoDia().addDays(2), QTime(0, 0));
    // A period the data module already has is not set again. The Atualizar action therefore calls
    // Refresh itself before it comes here.
    if (m_agenda->periodoInicial() != de || m_agenda->periodoFinal() != ate)
        m_agenda->setPeriodo(de, ate);
    m_visao->setCompromissos(
        m_agenda->Compromissos(QDateTime(m_visao->primeiroDia(), QTime(0, 0)), QDateTime(m_visao->ultimoDia().addDays(1), QTime(0, 0))));
    SetStatusText(QStringLiteral("pnlCompromisso"),
                  QStringLiteral("%1 compromisso(s) de %2 a %3")
                      .arg(m_visao->compromissos().size())
                      .arg(m_visao->primeiroDia().toString(QStringLiteral("dd/MM/yyyy")),
                           m_visao->ultimoDia().toString(QStringLiteral("dd/MM/yyyy"))));
}

// Does not load anything itself: Montar connects the view's periodoAlterado signal to Carregar.
void TvEscFMAgendaUsuario::IrPara(const QDate& dia)
{
    m_visao->setData(dia);
    if (m_navegador->selectedDate() != dia)
        m_navegador->setSelectedDate(dia);
}

void TvEscFMAgendaUsuario::TipoCalendarioClick(int tag)
{
    // Outside the week view the navigator's date is remembered; on leaving the week view the
    // earlier one is kept. With 12 March selected in the day view, going to the week, clicking 20
    // March there and then choosing the month shows the month around 12 March again.
    if (m_visao->modo() != nModoVisao::Semana)
        m_data = m_navegador->selectedDate();
    // m_data is still null when the stored setting opened the window in the week view, since
    // lerConfiguracao sets the mode without passing through here. The date the view already has is
    // used then.
    m_visao->setData(m_data.isValid() ? m_data : m_visao->data());
    m_visao->setModo(nModoVisao(std::clamp(tag, 0, 3)));
    if (tag >= 0 && tag < m_visoes.size())
        m_visoes.at(tag)->setChecked(true);
    Carregar();
}

void TvEscFMAgendaUsuario::cxSchedulerClick()
{
    // Cleared before the test, so that losing the selection empties the list too.
    m_usuarios->clear();
    const vEscCompromisso* a = m_visao->compromissoSelecionado();
    if (!a)
        return;
    for (int u : m_agenda->UsuariosDoCompromisso(*a))
        m_usuarios->addItem(QStringLiteral("%1 - %2").arg(u, 4, 10, QLatin1Char('0')).arg(vEscNomeUsuario(m_agenda->conexao(), u)));
}

void TvEscFMAgendaUsuario::remarcar(int indice, const QDateTime& ini, const QDateTime& fim)
{
    // at() throws on an index outside the list. The copy is needed because Carregar below replaces
    // the list.
    const vEscCompromisso a = m_visao->compromissos().at(indice);
    if (!a.concluida && !m_agenda->UsuarioPodeAlterarEvento(a))
        throw EnError(vEscSAlterarCompromissoOutro);
    m_agenda->Remarcar(a, ini, fim);
    Carregar();
    vEscCompromisso movido = a;
    m_visao->selecionar(movido);
}

void TvEscFMAgendaUsuario::ConcluirCompromisso()
{
    concluir(true);
}

void TvEscFMAgendaUsuario::ReiniciarCompromisso()
{
    concluir(false);
}

void TvEscFMAgendaUsuario::concluir(bool valor)
{
    const vEscCompromisso* sel = m_visao->compromissoSelecionado();
    if (!sel)
        return;
    const vEscCompromisso a = *sel;
    TvEscDMAgendaUsuario::nAlcance alcance = TvEscDMAgendaUsuario::nAlcance::Ocorrencia;
    // The question is put for a computed occurrence, which has no stored row, and for a stored row
    // of a series with seqPai above 0. Everything else goes on with the Ocorrencia scope set
    // above.
    if (a.daSerie() && (!a.armazenado || a.seqPai > 0)) {
        const QString texto = QStringLiteral("\"%1\" ").arg(a.titulo) + (valor ? vEscSConcluirRecorrente : vEscSReiniciarRecorrente);
        // The answer is the position of the chosen text, so the order of the texts and the mapping
        // below must change together. A negative answer leaves the appointment as it is.
        const int r = nEscolher(texto, {QStringLiteral("Série"), QStringLiteral("Série até essa Ocorrência"), QStringLiteral("Ocorrência")});
        if (r < 0)
            return;
        alcance = r == 0 ? TvEscDMAgendaUsuario::nAlcance::Serie
                         : (r == 1 ? TvEscDMAgendaUsuario::nAlcance::SerieAteOcorrencia : TvEscDMAgendaUsuario::nAlcance::Ocorrencia);
    }
    m_agenda->Concluir(a, valor, alcance);
    Carregar();
    m_visao->selecionar(a);
}

// With no selection the menu offers only a new appointment, from 09:00 to 09:30 on the date shown.
// The result is never null.
QMenu* TvEscFMAgendaUsuario::MenuCompromisso()
{
    const vEscCompromisso* sel = m_visao->compromissoSelecionado();
    auto* m = new QMenu(this);
    m->setObjectName(QStringLiteral("menuCompromisso"));
    if (!sel) {
        QAction* novo = m->addAction(QStringLiteral("&Novo Compromisso"));
        connect(novo, &QAction::triggered, this, [this] {
            Proteger([this] {
                const QDateTime ini(m_visao->data(), QTime(9, 0));
                AbrirEditor(nullptr, ini, ini.addSecs(1800));
            });
        });
        return m;
    }
    const vEscCompromisso a = *sel;
    QAction* abrir = m->addAction(QStringLiteral("&Abrir"));
    // The appointment is captured by value because the local copy ends with this method, before
    // the user picks an entry. Excluir and Concluído read the view's selection again when they are
    // triggered.
    connect(abrir, &QAction::triggered, this, [this, a] { Proteger([&] { AbrirEditor(&a); }); });
    QAction* excluir = m->addAction(QStringLiteral("&Excluir"));
    connect(excluir, &QAction::triggered, this, [this] { Proteger([this] { ExcluirCompromisso(); }); });
    m->addSeparator();
    QAction* concluido = m->addAction(QStringLiteral("Concluído"));
    concluido->setObjectName(QStringLiteral("FMenuConcluir"));
    concluido->setCheckable(true);
    concluido->setChecked(a.concluida);
    // The state is captured while the menu is built: a checkable action has already flipped its
    // mark by the time triggered arrives, so isChecked would give the opposite answer.
    connect(concluido, &QAction::triggered, this, [this, estava = a.concluida] {
        Proteger([this, estava] { estava ? ReiniciarCompromisso() : ConcluirCompromisso(); });
    });
    return m;
}

void TvEscFMAgendaUsuario::ExcluirCompromisso()
{
    const vEscCompromisso* sel = m_visao->compromissoSelecionado();
    if (!sel)
        return;
    const vEscCompromisso a = *sel;
    // The right to change the appointment is tested before the question, so a refused user is not
    // asked to confirm.
    if (!m_agenda->UsuarioPodeAlterarEvento(a))
        throw EnError(vEscSExcluirCompromissoOutro);
    const QString pergunta = a.multipla.isEmpty() ? QStringLiteral("Excluir o compromisso \"%1\"?").arg(a.titulo)
                                                  : QStringLiteral("O compromisso \"%1\" é de vários usuários e será excluído "
                                                                   "da agenda de todos. Confirma?").arg(a.titulo);
    if (nMessageDlg(pergunta, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        return;
    // A computed occurrence has no row of its own to delete, so one is written for it with the
    // type Excecao.
    if (!a.armazenado) {
        // A computed occurrence leaves its series as a removed occurrence.
        m_agenda->GravarOcorrencia(a, [](TnClientDataSet& ds) { ds.FieldByName("TIPOTAREFA").setValue(int(nTipoTarefa::Excecao)); });
    } else if (m_agenda->LocalizarCompromisso(a)) {
        // Delete acts on the current row, so it may only follow a LocalizarCompromisso that found
        // the appointment. If it was not found, nothing is deleted and the view is just loaded
        // again.
        m_agenda->cds().Delete();
        if (!a.multipla.isEmpty())
            m_agenda->Refresh();
    }
    m_visao->selecionar(-1);
    Carregar();
}

// A null appointment books a new one with the given times, which are ignored otherwise. A stored
// one opens as it is, and a computed occurrence first asks whether to open the occurrence or its
// series.
void TvEscFMAgendaUsuario::AbrirEditor(const vEscCompromisso* a, const QDateTime& inicio, const QDateTime& fim)
{
    vEscCompromisso alvo;
    if (a) {
        alvo = *a;
        if (!a->armazenado) {
            // An occurrence of a series: this occurrence or the whole series.
            const int r = nEscolher(QStringLiteral("\"%1\" é um compromisso recorrente. Deseja abrir só esta ocorrência ou a série?").arg(a->titulo),
                                    {QStringLiteral("Ocorrência"), QStringLiteral("Série")});
            if (r < 0)
                return;
            if (r == 1) {
                TnClientDataSet& ds = m_agenda->cds();
                // The series is the stored row with the same usuarioOrig and seq as the
                // occurrence. Its data replace the occurrence in alvo, so the editor works on the
                // series; without such a row the editor does not open.
                if (!ds.Locate(QStringLiteral("CODIGOUSUARIOORIG;SEQAGENDA"), QVariantList{a->usuarioOrig, a->seq}))
                    return;
                alvo = vEscLerCompromisso(ds);
            }
        }
    }
    // The editor receives a pointer to alvo, which is declared earlier and so outlives it.
    TncxSchedulerEventEditor ed(m_agenda, a ? &alvo : nullptr, this);
    if (!a)
        ed.setHorario(inicio, fim);
    const bool gravou = ed.exec() == QDialog::Accepted;
    // Loaded again even when the editor was cancelled. It must come before selecionar, which looks
    // for the saved appointment in the view's list.
    Carregar();
    if (gravou)
        m_visao->selecionar(ed.gravado());
}

void TvEscFMAgendaUsuario::Lembrete()
{
    TncxSchedulerEventReminder r(m_agenda, this, this);
    r.setObjectName(QStringLiteral("frmLembrete"));
    // The list is built before the window is shown, so with nothing to remind of no window
    // appears.
    r.CriarListEventos();
    if (r.quantidade() > 0)
        r.exec();
    Carregar();
}

void TvEscFMAgendaUsuario::Localizar()
{
    // Works as a toggle. m_frame is a QPointer, so deleting the frame sets it to null and the next
    // call builds a new one with empty fields. The setChecked calls do not emit triggered, so they
    // do not lead back here.
    if (m_frame) {
        m_actLocalizar->setChecked(false);
        delete m_frame;
        return;
    }
    m_actLocalizar->setChecked(true);
    m_frame = new TvEscFraLocalizar(this);
    corpo()->insertWidget(0, m_frame);
    m_frame->show();
    m_frame->focar();
}

// Delete is consumed even with nothing selected, when ExcluirCompromisso simply returns. Enter is
// consumed only when there is an appointment to open; otherwise it goes on to the base class.
bool TvEscFMAgendaUsuario::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_visao && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Delete) {
            Proteger([this] { ExcluirCompromisso(); });
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (const vEscCompromisso* a = m_visao->compromissoSelecionado()) {
                const vEscCompromisso c = *a;
                Proteger([&] { AbrirEditor(&c); });
                return true;
            }
        }
    }
    return TnFrmBase::eventFilter(o, e);
}

void TvEscFMAgendaUsuario::lerConfiguracao()
{
    try {
        auto ini = CriarINIModuloCfg(QStringLiteral("vEscCal"));
        ini->beginGroup(PegarSectionUsuario(m_agenda->conexao().CodigoUsuario(), QStringLiteral("frmAgenda")));
        m_visao->setEscala(ini->value(QStringLiteral("EscalaTempo"), 30).toInt());
        const int tipo = ini->value(QStringLiteral("TipoVisualizacao"), 0).toInt();
        // The stored number may be anything, and a cast to the enum would accept it: 7 becomes 3
        // (work week) and -1 becomes 0 (day). Text that is not a number reads as 0.
        m_visao->setModo(nModoVisao(std::clamp(tipo, 0, 3)));
        m_visoes.at(std::clamp(tipo, 0, 3))->setChecked(true);
    } catch (const std::exception&) {
        // Settings that cannot be read leave the defaults.
    }
}

// The group and the keys must stay the same as in lerConfiguracao, or the user's view and scale
// are lost at the next start. A failure is swallowed so that it does not stop the window from
// closing.
void TvEscFMAgendaUsuario::gravarConfiguracao()
{
    try {
        auto ini = CriarINIModuloCfg(QStringLiteral("vEscCal"));
        ini->beginGroup(PegarSectionUsuario(m_agenda->conexao().CodigoUsuario(), QStringLiteral("frmAgenda")));
        ini->setValue(QStringLiteral("TipoVisualizacao"), int(m_visao->modo()));
        ini->setValue(QStringLiteral("LinhaMeses"), 1);
        ini->setValue(QStringLiteral("ColunaMeses"), 1);
        ini->setValue(QStringLiteral("EscalaTempo"), m_visao->escala());
        ini->endGroup();
        ini->sync();
    } catch (const std::exception&) {
        // Settings that cannot be written are not kept.
    }
}

void TvEscFMAgendaUsuario::closeEvent(QCloseEvent* e)
{
    // Written before the base class handles the event, while the view still has its mode and
    // scale.
    gravarConfiguracao();
    TnFrmBase::closeEvent(e);
}
