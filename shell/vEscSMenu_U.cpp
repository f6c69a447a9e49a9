/*
 * Builds the module's main window by extending the steps of TnFrmMenuSelvane: most overrides run
 * the base step first and then add their own part. The constructor makes two empty popup menus,
 * and CriarBtnToolBar later adds the table-driven buttons and fills those menus through
 * ConfigurarVisualOutros. The status bar text and panel widths are refreshed in separate
 * overrides.
 */
#include "vEscSMenu_U.h"
#include "TnStatusBar.h"
#include "nAplicacao.h"
#include "nIcones.h"
#include "nSelecaoUi.h"
#include "vEscSFuncoesAgenda.h"

#include <QToolBar>
#include <QToolButton>

namespace {
// Holds the arguments of one CriarToolButtonMain call. The class name is read as Latin-1 and the
// two texts as UTF-8, because they carry accents.
struct BotaoMain {
    const char* classe;
    const char* texto;
    bool quebra;
    const char* caption;
};

// The loop in CriarBtnToolBar walks this table from top to bottom, so its order is the order in
// which the buttons are created.
const BotaoMain kBotoes[] = {
    {"TvEscDPConsultaGeralEmpresa", "Consulta Geral de Empresas", false, "Consulta"},
    {"TvEscDMAgendaUsuario", "Agenda de Compromissos", true, "Agenda"},
    {"TvEscDMContato", "Cadastro de Contatos", false, "Contatos"},
    {"TvEscDMContatoHistorico", "Históricos Contatos", false, "Históricos"},
    {"TvEscDMTarefa", "Cadastro de Tarefas", true, "Tarefas"},
    {"TvEscDMTarefaMovim", "Movimento de Tarefas", false, "Movimento"},
    {"TvEscDPGerarTarefaMovim", "Gerar Movimento de Tarefas", false, "Gerador"},
    {"TvEscDPBaixarTarefas", "Baixar Múltiplas Tarefas", false, "Baixar"},
    {"TvEscDMNotaEntrEscrit", "Notas Entrada Escritório", true, "Notas"},
    {"TvEscDMReqEstAlmox", "Requisições Almoxarifado", false, "Requisições"},
};
} // namespace

TvEscSMenu::TvEscSMenu(QWidget* parent) : TnFrmMenuSelvane(parent)
{
    setWindowTitle(QStringLiteral("Vuzaziza Zuzadududirura - Selvane"));
    // Both menus belong to the window and must exist before CriarBtnToolBar runs, since
    // CriarDropDown only refills them.
    m_popupDocto = new QMenu(this);
    m_popupDocto->setObjectName(QStringLiteral("nPopupMenuDocto"));
    m_popupCusto = new QMenu(this);
    m_popupCusto->setObjectName(QStringLiteral("nPopupMenuCusto"));
}

void TvEscSMenu::FormCreate()
{
    TnFrmMenuSelvane::FormCreate();
    setAvisarAoMostrar(true);
    // The interval is set before the start, so the first wait already uses it.
    timerMenu()->setInterval(PegarTempoAtualizaAgenda());
    timerMenu()->start();
    setOnAvisoAgenda([] { ExibirAvisosAgenda(); });
}

void TvEscSMenu::CriarBtnToolBar()
{
    TnFrmMenuSelvane::CriarBtnToolBar();
    for (const BotaoMain& b : kBotoes)
        CriarToolButtonMain(QString::fromLatin1(b.classe), QString::fromUtf8(b.texto), b.quebra,
                            QString::fromUtf8(b.caption));
    ConfigurarVisualOutros();
}

void TvEscSMenu::CriarDropDown(QMenu* menu, const QStringList& acoes, const QString& caption, int imageIndex,
                               const QString& nomeBotao)
{
    // The menu outlives the call, so it is emptied first; otherwise a second call would list its
    // actions twice.
    menu->clear();
    for (const QString& nome : acoes)
        if (QAction* a = Acao(nome))
            menu->addAction(a);
    CriarSeparador(8);
    auto* b = new QToolButton(toolBarPrincipal());
    b->setObjectName(nomeBotao);
    b->setProperty("nBotaoMain", true);
    b->setText(caption);
    b->setToolTip(caption);
    b->setIcon(nIcone(imageIndex));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setPopupMode(QToolButton::InstantPopup);
    // QToolButton does not take ownership of the menu, which stays with the window.
    b->setMenu(menu);
    toolBarPrincipal()->addWidget(b);
}

void TvEscSMenu::ConfigurarVisualOutros()
{
    CriarDropDown(m_popupDocto, {QStringLiteral("actTvEscDMDoctoSolic"), QStringLiteral("actTvEscDMDoctoEmit")},
                  QStringLiteral("Documentos"), 170, QStringLiteral("btnDocumentos"));
    CriarDropDown(m_popupCusto,
                  {QStringLiteral("actTvEscDMCustoEscritFixo"), QStringLiteral("actTvEscDPGerarApontamentosModulos"),
                   QStringLiteral("actTvEscDMTempoUso")},
                  QStringLiteral("Custos"), 180, QStringLiteral("btnCustos"));
}

QString TvEscSMenu::TextoPeriodo(const QString& inicio, const QString& fim)
{
    // A blank limit is replaced, a filled one is shown untrimmed: "" and "31/03/2025" give
    // "Período: Não Definido a 31/03/2025".
    const QString naoDefinido = QStringLiteral("Não Definido");
    return QStringLiteral("Período: ") + (inicio.trimmed().isEmpty() ? naoDefinido : inicio) + QStringLiteral(" a ")
        + (fim.trimmed().isEmpty() ? naoDefinido : fim);
}

void TvEscSMenu::ConfigurarVisualMenu()
{
    TnFrmMenuSelvane::ConfigurarVisualMenu();
    nStatusBar()->setPanelText(3, TextoPeriodo(nTextoParametroSelecao(QStringLiteral("DataTarefa_MAIORIGUAL")),
                                               nTextoParametroSelecao(QStringLiteral("DataTarefa_MENORIGUAL"))));
}

void TvEscSMenu::nStatusBarResize()
{
    TnFrmMenuSelvane::nStatusBarResize();
    TnStatusBar* sb = nStatusBar();
    // Panel 2 takes what the others leave: a bar of 800 with panels of 100, 150 and 250 gives it
    // 298. The base resize runs first because the widths are read here.
    sb->setPanelWidth(2, sb->width() - sb->panelWidth(0) - sb->panelWidth(1) - sb->panelWidth(3) - 2);
}

bool TvEscSMenu::PodeAbrirPacote(const QString& pacote)
{
    // With the setting on, vEscCal is refused in any letter case without asking the base class;
    // other packages still go through the base check.
    if (nAplicacao::instance().config(QStringLiteral("NaoCarregarAgenda"), false).toBool()
        && pacote.compare(QStringLiteral("vEscCal"), Qt::CaseInsensitive) == 0)
        return false;
    return TnFrmMenuSelvane::PodeAbrirPacote(pacote);
}

void TvEscSMenu::actShowForm(const TnAction& action)
{
    TnFrmMenuSelvane::actShowForm(action);
}
