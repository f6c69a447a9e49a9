/*
 * Shows a user's started appointments in a list and lets them be opened, concluded or postponed.
 * CriarListEventos loads the rows into m_itens and adds one tree item per entry in the same order,
 * so selecionados can turn a selected row back into its appointment by index. Buttons, pop-up menu
 * and keyboard all end in the same action methods. Concluir, Remarcar and AbrirItem reload the
 * list after acting, while ConcluirTudo closes the dialog when it succeeds. The agenda timer is
 * stopped on the first show and started again when the dialog finishes, with m_timerParado keeping
 * the two calls paired.
 */
#include "ncxSchedulerEventReminder_U.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nDialogs.h"
#include "ncxSchedulerEventEditor_U.h"
#include "vEscDMAgendaUsuario_U.h"
#include "vEscFMAgendaUsuario_U.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Without an explicit parent the agenda window becomes the parent, so the dialog belongs to it and
// done can give the focus back to it.
TncxSchedulerEventReminder::TncxSchedulerEventReminder(TvEscDMAgendaUsuario* agenda, TvEscFMAgendaUsuario* janela, QWidget* parent)
    : QDialog(parent ? parent : janela), m_agenda(agenda), m_janela(janela)
{
    setObjectName(QStringLiteral("frmLembrete"));
    setWindowTitle(QStringLiteral("Lembrete"));
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    auto* lay = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    m_titulo = new QLabel(this);
    m_titulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont f = m_titulo->font();
    f.setBold(true);
    m_titulo->setFont(f);
    topo->addWidget(m_titulo, 1);
    lay->addLayout(topo);
    m_info = new QLabel(QStringLiteral("Selecione um compromisso..."), this);
    m_info->setObjectName(QStringLiteral("LblInfo"));
    lay->addWidget(m_info);
    m_lista = new QTreeWidget(this);
    m_lista->setObjectName(QStringLiteral("cxMCListBox1"));
    m_lista->setRootIsDecorated(false);
    m_lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lista->setHeaderLabels({QStringLiteral("Assunto"), QStringLiteral("Conclusão prevista para")});
    m_lista->header()->resizeSection(0, 350);
    m_lista->header()->resizeSection(1, 125);
    lay->addWidget(m_lista, 1);
    m_gauge = new QProgressBar(this);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setVisible(false);
    lay->addWidget(m_gauge);
    auto* grade = new QGridLayout;
    // The order here fixes the numbers botao takes and the indexes selecaoAlterada uses; the grid
    // below places the buttons in a different order, with "Abrir &Item" in the middle.
    const char* const textos[] = {"Concluir &Tudo", "&Concluir", "Abrir &Item", "&Remarcar"};
    for (int i = 0; i < 4; ++i) {
        m_botoes[i] = new QPushButton(QString::fromUtf8(textos[i]), this);
        m_botoes[i]->setObjectName(QStringLiteral("cxButton%1").arg(i + 1));
        // A QDialog makes its push buttons auto-default, so a plain Enter could press one of them
        // and conclude appointments by accident.
        m_botoes[i]->setAutoDefault(false);
    }
    m_intervalo = new QComboBox(this);
    m_intervalo->setObjectName(QStringLiteral("cxComboBox"));
    // Free text is allowed besides the listed choices, so Remarcar has to pass whatever stands
    // here through Intervalo.
    m_intervalo->setEditable(true);
    m_intervalo->addItems({QStringLiteral("5 minutos"), QStringLiteral("10 minutos"), QStringLiteral("15 minutos"),
                           QStringLiteral("20 minutos"), QStringLiteral("25 minutos"), QStringLiteral("30 minutos"),
                           QStringLiteral("1 hora"), QStringLiteral("2 horas"), QStringLiteral("3 horas"), QStringLiteral("4 horas"),
                           QStringLiteral("1 dia"), QStringLiteral("2 dias"), QStringLiteral("3 dias"), QStringLiteral("4 dias"),
                           QStringLiteral("1 semana"), QStringLiteral("2 semanas")});
    m_intervalo->setCurrentIndex(0);
    grade->addWidget(m_botoes[0], 0, 0);
    grade->addWidget(m_botoes[2], 0, 1);
    grade->addWidget(m_botoes[1], 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Remarcar para daqui a:"), this), 1, 0);
    grade->addWidget(m_intervalo, 1, 1);
    grade->addWidget(m_botoes[3], 1, 2);
    lay->addLayout(grade);
    connect(m_botoes[0], &QPushButton::clicked, this, [this] { ConcluirTudo(); });
    connect(m_botoes[1], &QPushButton::clicked, this, [this] { Concluir(); });
    connect(m_botoes[2], &QPushButton::clicked, this, [this] { AbrirItem(); });
    connect(m_botoes[3], &QPushButton::clicked, this, [this] { Remarcar(); });
    connect(m_lista, &QTreeWidget::itemSelectionChanged, this, [this] { selecaoAlterada(); });
    connect(m_lista, &QTreeWidget::itemDoubleClicked, this, [this] { AbrirItem(); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    m_menu->addAction(QStringLiteral("&Selecionar Todos"), this, [this] { SelecionarTodos(); });
    m_menu->addAction(QStringLiteral("&Retirar Seleção"), this, [this] { RetirarSelecao(); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("&Abrir Item"), this, [this] { AbrirItem(); });
    m_menu->addAction(QStringLiteral("&Concluir"), this, [this] { Concluir(); });
    m_menu->addAction(QStringLiteral("Concluir &Tudo"), this, [this] { ConcluirTudo(); });
    m_menu->addSeparator();
    m_menu->addAction(QStringLiteral("Re&marcar"), this, [this] { Remarcar(); });
    m_lista->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_lista, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { m_menu->exec(m_lista->mapToGlobal(p)); });
    resize(483, 306);
    // Sets the initial state of an empty list, with all buttons disabled. It must come after the
    // menu is built, because selecaoAlterada walks the actions of m_menu.
    selecaoAlterada();
}

// Covers a dialog destroyed while shown without passing through done; after done the flag is
// already false and the timer is not touched again.
TncxSchedulerEventReminder::~TncxSchedulerEventReminder()
{
    if (m_timerParado)
        vEscPararTimerAgenda(false);
}

QPushButton* TncxSchedulerEventReminder::botao(int n) const
{
    return n >= 1 && n <= 4 ? m_botoes[n - 1] : nullptr;
}

void TncxSchedulerEventReminder::CriarListEventos(const QDateTime& agora)
{
    // A given moment is remembered, so the reloads that follow each action use the same one. If
    // none was ever given, each reload takes the current time.
    if (agora.isValid())
        m_agora = agora;
    const QDateTime ref = m_agora.isValid() ? m_agora : QDateTime::currentDateTime();
    // Read before clear, which drops the current item; it is -1 when there was none.
    const int linhaAtual = m_lista->currentIndex().row();
    m_lista->clear();
    m_itens = m_agenda->CompromissosAvisar(ref);
    for (const vEscCompromisso& a : m_itens) {
        auto* it = new QTreeWidgetItem(m_lista, {a.titulo, a.fim.toString(QStringLiteral("dd/MM/yyyy HH:mm"))});
        it->setToolTip(0, a.mensagem);
    }
    // A single appointment is selected at once; otherwise the row number that was current is
    // selected again if it still exists. With row 4 current and four rows left, 4 < 4 fails and
    // nothing is selected.
    if (m_itens.size() == 1 || (linhaAtual >= 0 && linhaAtual < int(m_itens.size())))
        m_lista->setCurrentItem(m_lista->topLevelItem(m_itens.size() == 1 ? 0 : linhaAtual));
    selecaoAlterada();
}

// Returns copies in list order, so callers can go on using them after CriarListEventos has
// replaced m_itens.
std::vector<vEscCompromisso> TncxSchedulerEventReminder::selecionados() const
{
    std::vector<vEscCompromisso> r;
    for (int i = 0; i < m_lista->topLevelItemCount(); ++i)
        if (m_lista->topLevelItem(i)->isSelected() && i < int(m_itens.size()))
            r.push_back(m_itens[i]);
    return r;
}

// Qt numbers weekdays from 1 (Monday) and months from 1, hence the -1 on both tables: 02/03/2026
// gives dias[0] and meses[2]. The date must be valid, since an invalid one yields 0 and would
// index before the tables.
QString TncxSchedulerEventReminder::TextoInicio(const QDateTime& inicio)
{
    static const char* const dias[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira", "Sexta-Feira", "Sábado", "Domingo"};
    static const char* const meses[] = {"Janeiro", "Fervereiro", "Março", "Abril", "Maio", "Junho", "Julho",
                                        "Agosto", "Setembro", "Outrubro", "Novembro", "Dezembro"};
    const QDate d = inicio.date();
    return QStringLiteral("Horário Início: %1, %2 de %3 de %4 %5")
        .arg(QString::fromUtf8(dias[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QString::fromUtf8(meses[d.month() - 1]))
        .arg(d.year())
        .arg(inicio.toString(QStringLiteral("HH:mm")));
}

void TncxSchedulerEventReminder::selecaoAlterada()
{
    const auto sel = selecionados();
    const bool algum = !sel.empty();
    for (QPushButton* b : m_botoes)
        b->setEnabled(algum);
    // Concluding everything does not depend on the selection, so this overrides the loop above and
    // only asks for a list that is not empty.
    m_botoes[0]->setEnabled(!m_itens.empty());
    m_intervalo->setEnabled(algum);
    const QList<QAction*> itens = m_menu->actions();
    // Actions 0 and 1 change the selection itself and stay enabled; the rest, separators included,
    // follow the selection. Inserting an action at the top of the menu shifts this limit.
    for (int i = 2; i < itens.size(); ++i)
        itens[i]->setEnabled(algum);
    if (sel.size() == 1) {
        m_titulo->setText(sel.front().titulo);
        m_info->setText(TextoInicio(sel.front().inicio));
    } else if (sel.size() > 1) {
        m_titulo->clear();
        m_info->setText(QString::number(sel.size()) + QStringLiteral(" compromissos selecionados"));
    }
}

void TncxSchedulerEventReminder::SelecionarTodos()
{
    m_lista->selectAll();
    // Written after selectAll, whose selection signal runs selecaoAlterada and sets its own text
    // in the same label.
    m_info->setText(QString::number(m_lista->topLevelItemCount()) + QStringLiteral(" compromisso(s) selecionado(s)."));
}

void TncxSchedulerEventReminder::RetirarSelecao()
{
    m_lista->clearSelection();
    selecaoAlterada();
    m_info->setText(QStringLiteral("0 compromisso(s) selecionado(s)."));
}

// The gauge shows a percentage and appears only for more than one appointment: three of them give
// 33, 66 and 100. An empty vector skips the loop, so the division never sees zero.
void TncxSchedulerEventReminder::concluirVarios(const std::vector<vEscCompromisso>& v)
{
    m_gauge->setVisible(v.size() > 1);
    int n = 0;
    for (const vEscCompromisso& a : v) {
        m_agenda->Concluir(a, true);
        m_gauge->setValue(int(++n * 100 / v.size()));
    }
    m_gauge->setVisible(false);
}

void TncxSchedulerEventReminder::Concluir()
{
    const auto sel = selecionados();
    if (sel.empty())
        return;
    try {
        if (sel.size() == 1 && m_janela) {
            // One appointment: the agenda window's conclusion, with its question for a series.
            m_janela->IrPara(sel.front().inicio.date());
            // The window must first be on the appointment's day for the view to find it; if it is
            // not found there, nothing is concluded.
            if (m_janela->visao()->selecionar(sel.front()))
                m_janela->ConcluirCompromisso();
        } else {
            concluirVarios(sel);
        }
    } catch (const EnError& e) {
        nMessageDlg(e.message(), nTipoDlg::Erro, {nBotao::Ok});
    }
    // Runs after an error too, because some of the selected appointments may already have been
    // concluded.
    CriarListEventos();
}

void TncxSchedulerEventReminder::ConcluirTudo()
{
    try {
        concluirVarios(m_itens);
    } catch (const EnError& e) {
        nMessageDlg(e.message(), nTipoDlg::Erro, {nBotao::Ok});
        // A failure part way keeps the dialog open with the list reloaded, showing what is still
        // open.
        CriarListEventos();
        return;
    }
    accept();
}

// The number is the text before the first space and the unit is searched in the whole text,
// minutes when no unit word occurs: "2 horas" gives 7200 and unit 1, "45" gives 2700 and unit 0.
// "2horas" has no space, so it is refused as not a number. On failure only `erro` is written, on
// success only the other two.
bool TncxSchedulerEventReminder::Intervalo(const QString& texto, qint64* segundos, int* unidade, QString* erro)
{
    const QString t = texto.trimmed();
    const QString numero = t.contains(QLatin1Char(' ')) ? t.left(t.indexOf(QLatin1Char(' '))) : t;
    bool ok = false;
    const int n = numero.toInt(&ok);
    if (t.isEmpty() || !ok) {
        *erro = nFormat(vEscSRemarcarInvalido, {t});
        return false;
    }
    const QString palavras = t.toLower();
    int u = 0;
    qint64 fator = 60;
    if (palavras.contains(QLatin1String("minuto"))) {
        u = 0;
    } else if (palavras.contains(QLatin1String("hora"))) {
        u = 1;
        fator = 3600;
    } else if (palavras.contains(QLatin1String("dia"))) {
        u = 2;
        fator = 86400;
    } else if (palavras.contains(QLatin1String("semana"))) {
        u = 3;
        fator = 7 * 86400;
    }
    *segundos = qint64(n) * fator;
    *unidade = u;
    return true;
}

void TncxSchedulerEventReminder::Remarcar()
{
    qint64 segundos = 0;
    int unidade = 0;
    QString erro;
    if (!Intervalo(m_intervalo->currentText(), &segundos, &unidade, &erro)) {
        nShowMessage(erro);
        return;
    }
    const auto sel = selecionados();
    m_gauge->setVisible(sel.size() > 1);
    int n = 0;
    for (const vEscCompromisso& a : sel) {
        m_gauge->setValue(int(++n * 100 / std::max<size_t>(1, sel.size())));
        // A whole-day appointment can only move by days or weeks, so minutes and hours are refused
        // with a message and the loop goes on to the next one.
        if (a.diaInteiro() && unidade <= 1) {
            nShowMessage(unidade == 0 ? vEscSRemarcarDiaInteiroMinutos : vEscSRemarcarDiaInteiroHoras);
            continue;
        }
        try {
            // Start and finish move by the same number of seconds, so the length is kept. An error
            // is reported for this appointment alone and the others are still postponed.
            m_agenda->Remarcar(a, a.inicio.addSecs(segundos), a.fim.addSecs(segundos));
        } catch (const EnError& e) {
            nMessageDlg(e.message(), nTipoDlg::Erro, {nBotao::Ok});
        }
    }
    m_gauge->setVisible(false);
    CriarListEventos();
    // The agenda window draws its own copy of the appointments and has to load the new times as
    // well.
    if (m_janela)
        m_janela->Carregar();
}

// Opens only the first selected appointment in list order. The reload afterwards picks up whatever
// the editor changed.
void TncxSchedulerEventReminder::AbrirItem()
{
    const auto sel = selecionados();
    if (sel.empty())
        return;
    const vEscCompromisso a = sel.front();
    if (m_janela) {
        m_janela->IrPara(a.inicio.date());
        m_janela->visao()->selecionar(a);
        m_janela->cxSchedulerClick();
        m_janela->AbrirEditor(&a);
    } else {
        TncxSchedulerEventEditor ed(m_agenda, &a, this);
        ed.exec();
    }
    CriarListEventos();
}

void TncxSchedulerEventReminder::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive several show events, for instance when restored after being minimized;
    // the flag lets only the first stop the timer.
    if (!m_timerParado) {
        vEscPararTimerAgenda(true);
        m_timerParado = true;
    }
}

void TncxSchedulerEventReminder::done(int r)
{
    if (m_timerParado) {
        vEscPararTimerAgenda(false);
        m_timerParado = false;
    }
    QDialog::done(r);
    // With no active window left in the application, the parent is activated so that the user does
    // not end up in another program.
    if (QWidget* w = QApplication::activeWindow(); !w && parentWidget())
        parentWidget()->activateWindow();
}

void TncxSchedulerEventReminder::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Enter opens the selected appointment. Other keys go to QDialog, which keeps Esc as the
    // way to close.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & Qt::ControlModifier)) {
        AbrirItem();
        return;
    }
    QDialog::keyPressEvent(e);
}
