/*
 * Edits the records of one dataset through a page of field controls, detail grids and a table of
 * rows. A user's change goes from the control through controleAlterado into the field, and the
 * module is then told of it; dataset events come back through aoEvento, which reloads controls and
 * refreshes states. m_escrevendo names the field being written and m_carregando marks a load, and
 * together they keep the two directions from feeding each other. Toolbar actions run the dataset
 * calls inside Proteger and report success as a bool. Montar must have built the controls before
 * the rest is of use.
 */
#include "TnFrmCadastro.h"
#include "TnDMClientDataSet.h"
#include "TnFraDetalhe.h"
#include "TnFrmReport.h"
#include "TnpqPowerParam.h"
#include "TnStatusBar.h"
#include "Wqconsts.h"
#include "nAplicacao.h"
#include "nCampos.h"
#include "nConsultaUi.h"
#include "nDMConexao.h"
#include "nDataSetModel.h"
#include "nPreferenciasGrade.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "nIcones.h"
#include "nPainelParametros.h"
#include "nQtControl.h"
#include "nUsuarios.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Every map of fields and actions in this window is filled and read with this key, so "codigo "
// and "CODIGO" reach the same entry.
QString chave(const QString& n)
{
    return n.trimmed().toUpper();
}

// Splits at the last equals sign, so a caption may contain one: "A=B=1" gives the name "A=B" and
// the value "1". An entry without the sign serves as both name and value.
QPair<QString, QString> nomeValor(const QString& entrada)
{
    const int i = entrada.lastIndexOf(QLatin1Char('='));
    if (i < 0)
        return {entrada, entrada};
    return {entrada.left(i), entrada.mid(i + 1)};
}

QList<QPair<QString, QString>> nomesValores(const TnField& f)
{
    QList<QPair<QString, QString>> out;
    for (const QString& e : f.Definicao.NomesValores)
        out << nomeValor(e);
    return out;
}

// Either a query or a list of key fields is enough to treat the field as a link to other records.
bool temLink(const TnField& f)
{
    return !f.Definicao.Consulta.isEmpty() || !f.Definicao.LinkKeyFields.isEmpty();
}

} // namespace

// The base takes over the ownership. It is initialised before m_cad, so get() still finds the
// module there, and release() then makes dm give it up; m_cad is the same object with its full
// type.
TnFrmCadastro::TnFrmCadastro(nDMPtr<TnDMClientDataSet> dm, QWidget* parent)
    : TnFrmBase(nDMPtr<TnDataModule>(dm.get()), parent), m_cad(dm.release())
{
    resize(820, 600);
}

// The controls go first, while this class is still whole and can take a last value from them. The
// listener captures this, so it must be removed here, before the base destructor frees the module.
TnFrmCadastro::~TnFrmCadastro()
{
    Desmontar();
    if (m_listener)
        m_cad->cds().removeListener(m_listener);
}

TnClientDataSet& TnFrmCadastro::cds() const
{
    return m_cad->cds();
}

// The action is kept under two names: m_acoes finds it as "Gravar", while FindAction needs
// "actGravar". The tooltip shows just the first shortcut, as in "Gravar o registro (F10)". The
// result of f is dropped on a click; it serves callers that run the method directly.
QAction* TnFrmCadastro::criarAcao(const QString& nome, const QString& caption, const QString& funcaoIcone,
                                  const QString& dica, const QList<QKeySequence>& atalhos, std::function<bool()> f)
{
    auto* a = new QAction(nIconeFuncao(funcaoIcone), caption, this);
    a->setObjectName(QStringLiteral("act") + nome);
    QString tip = dica;
    if (!atalhos.isEmpty())
        tip += QStringLiteral(" (%1)").arg(atalhos.first().toString(QKeySequence::NativeText));
    a->setToolTip(tip);
    a->setStatusTip(dica);
    a->setShortcuts(atalhos);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(a, &QAction::triggered, this, [f] { f(); });
    addAction(a);
    toolBar()->addAction(a);
    m_acoes.insert(chave(nome), a);
    RegistrarAcao(a);
    return a;
}

// Works in a fixed order: open the data, create the actions, build the field page with its
// details, then the grid, and at last listen to the dataset. A failure to open the master is not
// caught here and ends the construction.
void TnFrmCadastro::Montar()
{
    TnClientDataSet& c = cds();
    // A page size set by the module is respected; the default applies when it is 0 and has to be
    // in place before Open reads the first rows. A dataset that is already open is left as it is.
    if (!c.Active()) {
        // A window reads large tables in pages, as its grid scrolls.
        if (c.PacketRecords == 0)
            c.PacketRecords = nLinhasPorPagina;
        m_cad->Open();
    }

    toolBar()->setToolButtonStyle(Qt::ToolButtonIconOnly);
    criarAcao("Primeiro", "Primeiro", "primeiro", "Primeiro registro", {QKeySequence(Qt::CTRL | Qt::Key_Home)},
              [this] { return Primeiro(); });
    criarAcao("Anterior", "Anterior", "anterior", "Registro anterior", {QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
              [this] { return Anterior(); });
    criarAcao("Proximo", "Próximo", "proximo", "Próximo registro", {QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
              [this] { return Proximo(); });
    criarAcao("Ultimo", "Último", "ultimo", "Último registro", {QKeySequence(Qt::CTRL | Qt::Key_End)},
              [this] { return Ultimo(); });
    toolBar()->addSeparator();
    criarAcao("Inserir", "Inserir", "inserir", "Incluir um novo registro", {QKeySequence(Qt::Key_Insert)},
              [this] { return Inserir(); });
    criarAcao("Alterar", "Alterar", "editar", "Alterar o registro", {QKeySequence(Qt::CTRL | Qt::Key_E)},
              [this] { return Alterar(); });
    criarAcao("Excluir", "Excluir", "excluir", "Excluir o registro", {QKeySequence(Qt::CTRL | Qt::Key_Delete)},
              [this] { return Excluir(); });
    toolBar()->addSeparator();
    criarAcao("Gravar", "Gravar", "gravar", "Gravar o registro",
              {QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_Return)}, [this] { return Gravar(); });
    criarAcao("Cancelar", "Cancelar", "cancelar", "Cancelar as alterações do registro", {QKeySequence(Qt::Key_Escape)},
              [this] { return Cancelar(); });
    toolBar()->addSeparator();
    criarAcao("Atualizar", "Atualizar", "atualizar", "Ler os registros novamente", {QKeySequence(Qt::Key_F5)},
              [this] { return Atualizar(); });
    QAction* cons = criarAcao("Consultar", "Consultar", "consultar", "Localizar um registro na consulta",
                              {QKeySequence(Qt::Key_F3)}, [this] { return Consultar(); });
    cons->setVisible(!m_cad->CadCons.isEmpty());
    // This handler serves the shortcut, which opens the menu at the mouse pointer. It reads
    // m_menuRelatorios when triggered, so the menu can be created after the action.
    QAction* imp = criarAcao("Imprimir", "Imprimir", "imprimir", "Imprimir um relatório do cadastro",
                             {QKeySequence(Qt::CTRL | Qt::Key_P)}, [this] {
                                 if (m_menuRelatorios && !m_menuRelatorios->isEmpty())
                                     m_menuRelatorios->exec(QCursor::pos());
                                 return true;
                             });
    m_menuRelatorios = new QMenu(this);
    for (const QString& r : m_cad->Relatorios) {
        // The menu shows the report's title (its definition's), the name only when it has none.
        QString titulo;
        // A report whose definition can't be loaded must not stop the window from opening; the
        // title stays empty and the menu shows the name.
        try {
            titulo = nLoadReportByName(r).title.trimmed();
        } catch (const std::exception&) {
        }
        QAction* ar = m_menuRelatorios->addAction(titulo.isEmpty() ? r : titulo);
        ar->setObjectName(r);
        connect(ar, &QAction::triggered, this, [this, r] {
            Proteger([this, r] {
                nReportOptions o;
                o.modo = nReportMode::Visualizar;
                o.dataModule = m_cad;
                ShowReport(r, o);
            });
        });
    }
    imp->setMenu(m_menuRelatorios);
    imp->setVisible(!m_cad->Relatorios.isEmpty());
    // A click on the button opens the menu at once instead of triggering the action.
    if (auto* b = qobject_cast<QToolButton*>(toolBar()->widgetForAction(imp)))
        b->setPopupMode(QToolButton::InstantPopup);
    // The expanding spacer takes the free width and so keeps the record counter at the right edge.
    auto* espaco = new QWidget(toolBar());
    espaco->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolBar()->addWidget(espaco);
    m_contador = new QLabel(toolBar());
    m_contador->setObjectName(QStringLiteral("lblContador"));
    m_contador->setContentsMargins(8, 0, 8, 0);
    toolBar()->addWidget(m_contador);

    // Record page: one row per visible field; grid page: every row.
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("nPaginasCadastro"));
    auto* ficha = new QWidget;
    ficha->setObjectName(QStringLiteral("tsFicha"));
    auto* fichaLay = new QVBoxLayout(ficha);
    auto* scroll = new QScrollArea(ficha);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* campos = new QWidget;
    m_form = new QFormLayout(campos);
    m_form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    // The page form: the fields of each named page on a tab of their own (the first page holds the
    // fields without a page and the details).
    const bool porPaginas = m_cad->TipoForm == ntfPaginas;
    QString primeiraPagina;
    QStringList outrasPaginas;
    QHash<QString, QFormLayout*> formularios;
    QHash<QString, QWidget*> paginasDosCampos;
    if (porPaginas) {
        // Collects the page names in field order. Fields on "", "Geral", "Fiscal" and "Geral" give
        // "Geral" as first page and one other, "Fiscal". Invisible fields don't count, so a page
        // with nothing else on it gets no tab.
        for (const auto& fp : c.Fields()) {
            const QString p = fp->Definicao.Pagina.trimmed();
            if (p.isEmpty() || !fp->Visible)
                continue;
            if (primeiraPagina.isEmpty())
                primeiraPagina = p;
            else if (p != primeiraPagina && !outrasPaginas.contains(p))
                outrasPaginas << p;
        }
        formularios.insert(primeiraPagina, m_form);
    }
    // Finds the form layout for a field and creates a page when its first field asks for it.
    // Fields without a page, on the first page or on a page that was not collected above all land
    // in m_form, so each field has a layout.
    auto formularioDe = [&](const TnField& f) -> QFormLayout* {
        const QString p = f.Definicao.Pagina.trimmed();
        if (!porPaginas || p.isEmpty() || !outrasPaginas.contains(p))
            return m_form;
        if (QFormLayout* fl = formularios.value(p))
            return fl;
        auto* pagina = new QScrollArea;
        pagina->setObjectName(nNomeTab(p));
        pagina->setWidgetResizable(true);
        pagina->setFrameShape(QFrame::NoFrame);
        auto* interno = new QWidget;
        auto* fl = new QFormLayout(interno);
        fl->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fl->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        pagina->setWidget(interno);
        formularios.insert(p, fl);
        paginasDosCampos.insert(p, pagina);
        return fl;
    };
    // One filter serves all single-line controls. It is also put on the inner editors of composite
    // controls, where the keys arrive; memos are left out, so Enter still reaches them.
    auto* enter = new nEnterComoTab(this);
    for (const auto& fp : c.Fields()) {
        TnField& f = *fp;
        QFormLayout* form = formularioDe(f);
        QWidget* dono = form->parentWidget();
        QWidget* w = criarControle(f);
        w->setObjectName(QStringLiteral("nClientDataSet") + f.FieldName());
        w->setToolTip(f.Definicao.Hint);
        w->setStatusTip(f.Definicao.Hint);
        QLabel* l = nullptr;
        // A check box carries its caption itself. Its label stays null, and that null is stored in
        // m_rotulos, so readers of that map must test for it.
        if (qobject_cast<QCheckBox*>(w)) {
            form->addRow(QString(), w);
        } else {
            l = new QLabel(f.caption() + QLatin1Char(':'), dono);
            l->setBuddy(w);
            form->addRow(l, w);
        }
        m_formDoCampo.insert(chave(f.FieldName()), form);
        QList<QWidget*> alvos = w->findChildren<QWidget*>();
        alvos << w;
        for (QWidget* alvo : std::as_const(alvos))
            if (qobject_cast<QLineEdit*>(alvo) || qobject_cast<QComboBox*>(alvo) || qobject_cast<QCheckBox*>(alvo))
                alvo->installEventFilter(enter);
        const QString k = chave(f.FieldName());
        m_controles.insert(k, w);
        m_rotulos.insert(k, l);
        m_campos << f.FieldName();
        RegistrarCampo(f.FieldName(), w, l);
        ligarControle(f, w);
    }
    scroll->setWidget(campos);
    auto* split = new QSplitter(Qt::Vertical, ficha);
    split->addWidget(scroll);
    // The detail registrations: an editable grid each, under the master's fields.
    for (const auto& det : m_cad->detalhes()) {
        // A detail marked as hidden gets no grid here and is not opened by this loop.
        if (det->infoDetalhe() && det->infoDetalhe()->Oculto)
            continue;
        // A detail that fails to open shows its error, and the loop goes on, so the master can
        // still be used.
        if (!det->Active())
            Proteger([&] { det->Open(); });
        auto* fra = new TnFraDetalhe(*det, split);
        fra->onErro = [this](const std::exception& e) { MostrarErro(e); };
        m_detalhes << fra;
        split->addWidget(fra);
    }
    fichaLay->addWidget(split);
    // The record page must be the first tab: the double click in the grid and focarPrimeiroCampo
    // go to index 0. The other pages follow in the order their names first appeared, and the grid
    // comes last.
    m_paginas->addTab(ficha, porPaginas && !primeiraPagina.isEmpty() ? primeiraPagina : QStringLiteral("&Cadastro"));
    for (const QString& p : std::as_const(outrasPaginas))
        if (QWidget* pg = paginasDosCampos.value(p))
            m_paginas->addTab(pg, p);

    m_grade = new QTableView;
    m_grade->setObjectName(QStringLiteral("nGrade"));
    m_modelo = new nDataSetModel(c, m_grade);
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setAlternatingRowColors(true);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    // Selecting the row makes the selection model report a new current row. The handler below then
    // finds the bookmark equal to the dataset's and returns, which ends the circle.
    connect(m_modelo, &nDataSetModel::linhaAtualMudou, this, [this](int row) {
        if (row >= 0)
            m_grade->selectRow(row);
        else
            m_grade->clearSelection();
    });
    // Moving in the grid (mouse or keys) moves the record; a record being edited is posted first.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // A negative bookmark names no saved record to go to, and an equal one means that the
        // dataset moved first and the grid just followed.
        const nBookmark b = m_modelo->bookmark(i.row());
        if (b < 0 || b == cds().GetBookmark())
            return;
        // Post and the move share one guard on purpose of order: if Post is refused, GotoBookmark
        // is skipped and the record being edited stays current.
        Proteger([&] {
            if (cds().State() != nDataSetState::Browse)
                cds().Post();
            cds().GotoBookmark(b);
        });
    });
    connect(m_grade, &QTableView::doubleClicked, this, [this] { m_paginas->setCurrentIndex(0); });
    nPrepararGrade(m_grade, m_modelo, c, *this);
    m_paginas->addTab(m_grade, QStringLiteral("&Grade"));
    corpo()->addWidget(m_paginas, 1);

    m_alteracao = new QLabel(this);
    m_alteracao->setObjectName(QStringLiteral("lblUltimaAlteracao"));
    m_alteracao->setStyleSheet(QStringLiteral("color: palette(dark)"));
    corpo()->addWidget(m_alteracao);

    // Listening starts after all controls exist, so events raised while the data was opened don't
    // meet a half-built window. The full load that follows shows what those events would have
    // shown.
    m_listener = c.addListener([this](const nDataEvent& e) { aoEvento(e); });
    carregarTodos();
    if (m_modelo->linhaAtual() >= 0)
        m_grade->selectRow(m_modelo->linhaAtual());
}

// Creates the control for a field in two steps: a default kind is first resolved from the
// definition, then the switch builds it. The caller names it, places it and connects it. The
// properties set here, nSemDescricao and nPowerParam, tell later methods how to treat the widget.
QWidget* TnFrmCadastro::criarControle(TnField& f)
{
    nTipoControle tc = f.Definicao.TipoControle;
    // The order decides: a value list wins over a link, and a link over the data type. A YesNo
    // field with a value list therefore becomes a combo box and not a check box. A Timestamp falls
    // through to ntcEdit, where it gets a date and time editor.
    if (tc == ntcPadrao) {
        if (!f.Definicao.NomesValores.isEmpty())
            tc = ntcComboBox;
        else if (temLink(f))
            tc = ntcLink;
        else if (f.DataType() == nColType::YesNo)
            tc = ntcCheckBox;
        else if (f.DataType() == nColType::Date)
            tc = f.Definicao.TipoData == nTipoData::MesAno ? ntcMesAno : ntcData;
        else if (f.DataType() == nColType::Memo)
            tc = ntcMemo;
        else
            tc = ntcEdit;
    }
    const QString nome = f.FieldName();
    switch (tc) {
    case ntcComboBox: {
        auto* cb = new QComboBox;
        for (const auto& [n, v] : nomesValores(f))
            cb->addItem(n, v);
        // Without a count of its own the list opens tall enough for its items: 25 items show 25
        // rows, and 3 items still allow 10.
        cb->setMaxVisibleItems(f.Definicao.DropDownCount > 0 ? f.Definicao.DropDownCount : qMax(10, cb->count()));
        return cb;
    }
    case ntcCheckListBox: return new nCheckList(nomesValores(f));
    case ntcCheckBox: return new QCheckBox(f.caption());
    case ntcMemo: {
        auto* m = new QPlainTextEdit;
        // Tab moves on to the next control instead of being inserted into the text.
        m->setTabChangesFocus(true);
        m->setMinimumHeight(70);
        return m;
    }
    case ntcRichText: {
        auto* t = new QTextEdit;
        t->setTabChangesFocus(true);
        t->setMinimumHeight(90);
        return t;
    }
    case ntcData:
        return new nDataEdit(f.DataType() == nColType::Timestamp ? nDataEdit::DataHora : nDataEdit::Data);
    case ntcMesAno: return new nDataEdit(nDataEdit::MesAno);
    case ntcHoraMinuto: return new nDataEdit(nDataEdit::HoraMinuto);
    case ntcHoraMinutoSegundo: return new nDataEdit(nDataEdit::HoraMinutoSegundo);
    case ntcLookup:
    case ntcLink:
    case ntcMultiLink: {
        auto* l = new nLookupEdit;
        if (tc == ntcMultiLink)
            l->edit()->setMaximumWidth(QWIDGETSIZE_MAX);
        // A key pointing at the registration's own table (its code) is typed, not looked up.
        const bool propria = m_cad->tabelaLink(f).compare(cds().UpdateTableName(), Qt::CaseInsensitive) == 0;
        // The search button needs a foreign table and either a query or a kind other than
        // ntcLookup. The nSemDescricao mark on a field that points at its own table makes
        // carregarControle skip the description and buscarLink return at once.
        l->botao()->setVisible(!propria && (!f.Definicao.Consulta.isEmpty() || tc != ntcLookup));
        l->setProperty("nSemDescricao", propria);
        return l;
    }
    case ntcPowerParam: {
        auto* b = new QPushButton(QStringLiteral("Configurar..."));
        // ligarControle recognises the button by this property and connects it to
        // editarParametros.
        b->setProperty("nPowerParam", true);
        return b;
    }
    case ntcArquivoAbrir: return new nArquivoEdit;
    case ntcEdit:
    case ntcPadrao:
    default: {
        if (f.DataType() == nColType::Timestamp)
            return new nDataEdit(nDataEdit::DataHora);
        auto* e = new QLineEdit;
        // Tamanho decides if given. Otherwise the digits are added up with one place for the
        // separator, so 8 integer and 2 decimal digits give 11. A text field falls back to its
        // size, and 0 leaves the length unlimited.
        int tam = f.Definicao.Tamanho;
        if (tam <= 0 && f.Definicao.Inteiros > 0)
            tam = f.Definicao.Inteiros + (f.Definicao.Decimais > 0 ? f.Definicao.Decimais + 1 : 0);
        if (tam <= 0 && f.isText())
            tam = f.Size();
        if (tam > 0)
            e->setMaxLength(tam);
        // A list of allowed characters takes precedence over the patterns. Those restrict
        // characters and not form: "1,,2" passes the numeric one, so text from this editor is no
        // proof of a number.
        if (!f.CaracteresDigitaveis().isEmpty())
            nQtControl(e).setValidChars(f.CaracteresDigitaveis());
        else if (f.isNumeric() && f.TipoDado == ntdNormal)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.,]*")), e));
        else if (f.TipoDado != ntdNormal)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9:]*")), e));
        if (f.isNumeric() || f.TipoDado != ntdNormal) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Room for the digits plus 4, or 16 when there is no limit, and at least 90 pixels. A
            // length of 11 gives the width of 15 zeros.
            e->setMaximumWidth(qMax(90, e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (tam > 0 ? tam + 4 : 16)));
        } else if (tam > 0) {
            e->setMaximumWidth(qMax(90, e->fontMetrics().averageCharWidth() * (tam + 3)));
        }
        if (f.UpperCase)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // setText moves the cursor to the end, so its place is saved and put back. It does
                // not emit textEdited, so the handler does not call itself.
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            });
        if (!f.Definicao.Alinhamento.isEmpty()) {
            // Any word other than "right" or "center" aligns to the left.
            const QString a = f.Definicao.Alinhamento.toLower();
            nQtControl(e).setAlignment(a == QLatin1String("right") ? nAlinhamento::Direita
                                           : a == QLatin1String("center") ? nAlinhamento::Centro
                                                                          : nAlinhamento::Esquerda);
        }
        return e;
    }
    }
}

// Connects the signal that tells a finished input of the user for each kind of control. The order
// of the casts matters: nLookupEdit is also an nCampoComposto, and the general branch would leave
// its search signal unconnected. The lambdas keep the field's name and look the field up again on
// use.
void TnFrmCadastro::ligarControle(TnField& f, QWidget* w)
{
    const QString nome = f.FieldName();
    auto avisar = [this, nome] { controleAlterado(nome); };
    if (auto* cb = qobject_cast<QComboBox*>(w))
        connect(cb, &QComboBox::activated, this, avisar);
    else if (auto* ck = qobject_cast<QCheckBox*>(w))
        connect(ck, &QCheckBox::clicked, this, avisar);
    else if (auto* lk = qobject_cast<nLookupEdit*>(w)) {
        connect(lk, &nCampoComposto::alterado, this, avisar);
        connect(lk, &nLookupEdit::buscar, this, [this, nome] { buscarLink(nome); });
    } else if (auto* cc = qobject_cast<nCampoComposto*>(w))
        connect(cc, &nCampoComposto::alterado, this, avisar);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        connect(e, &QLineEdit::editingFinished, this, avisar);
    else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) {
        // Memos hand their text over when the user leaves them.
        w->setProperty("nCampo", nome);
        // Text editors have no editingFinished signal, so eventFilter watches for the loss of
        // focus and reads the field name from nCampo.
        w->installEventFilter(this);
    } else if (auto* b = qobject_cast<QPushButton*>(w); b && b->property("nPowerParam").toBool())
        connect(b, &QPushButton::clicked, this, [this, nome] { editarParametros(nome); });
}

// Enters a text by code along the same path as the user's input. It returns false when the control
// or the field does not exist, or when controleAlterado marked the control as refused.
bool TnFrmCadastro::DigitarCampo(const QString& field, const QString& text)
{
    QWidget* w = controleCampo(field);
    if (!w)
        return false;
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // The stored value is tried before the caption: with the entry "Ativo=1", both "1" and
        // "ativo" select it. A text that matches neither clears the selection.
        int i = cb->findData(text);
        if (i < 0)
            i = cb->findText(text, Qt::MatchFixedString);
        cb->setCurrentIndex(i);
    } else {
        nDefinirTextoWidget(w, text);
        // Text typed into a rich-text editor changes its document as the keyboard would.
        if (auto* t = qobject_cast<QTextEdit*>(w))
            t->document()->setModified(true);
    }
    TnField* f = cds().FindField(field);
    if (!f)
        return false;
    // Setting a widget by code does not raise the signals of a user's input, such as activated or
    // editingFinished, so the change is reported here.
    controleAlterado(f->FieldName());
    return !w->property("nRecusado").toBool();
}

// Carries a control's content into its field. It reads the text, stops if the field already holds
// it, puts the dataset into an editing state if needed, sets the field and lets the module react.
// The result is left in the control's nRecusado property, which DigitarCampo and
// entregarControleEmEdicao read afterwards.
void TnFrmCadastro::controleAlterado(const QString& field)
{
    if (m_carregando || desmontada())
        return;
    QWidget* w = controleCampo(field);
    TnField* f = cds().FindField(field);
    if (!w || !f)
        return;
    w->setProperty("nRecusado", false);
    QString texto;
    if (auto* cb = qobject_cast<QComboBox*>(w))
        texto = cb->currentIndex() >= 0 ? cb->currentText() : QString();
    else if (auto* ck = qobject_cast<QCheckBox*>(w))
        texto = ck->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        // toHtml returns a whole HTML document even for plain content, so a comparison with the
        // field would find a difference in an untouched editor. The modified flag tells a real
        // edit.
        if (!t->document()->isModified())
            return;
        texto = t->toHtml();
    }
    else
        texto = nTextoWidget(w);
    // The field is read in the same form as the control: captions for a combo box, "1" or "0" for
    // a check box, text for others. Equal values end here, so just passing through a control does
    // not start an edit.
    const QString atual = qobject_cast<QComboBox*>(w) ? f->displayText()
        : qobject_cast<QCheckBox*>(w)                 ? (f->asBoolean() ? QStringLiteral("1") : QStringLiteral("0"))
                                                      : f->text();
    if (texto == atual)
        return;
    // While the name is set, aoEvento leaves this control alone. The former value is restored at
    // the end instead of cleared, because a hook may cause another field to be written inside this
    // call.
    const QString anterior = m_escrevendo;
    m_escrevendo = f->FieldName();
    const bool ok = Proteger([&] {
        if (f->ReadOnly || !f->Enabled || cds().ReadOnly) {
            // The control gets the field's value back before the exception leaves, so the rejected
            // input does not stay on screen. The Proteger around it shows the message.
            carregarControle(f->FieldName());
            throw EnField(f->FieldName(), nFormat(vEscSCampoSomenteLeitura, {f->caption()}));
        }
        // An empty dataset has no record to edit, so the first input starts a new one.
        if (cds().State() == nDataSetState::Browse) {
            if (cds().IsEmpty())
                cds().Append();
            else
                cds().Edit();
        }
        f->setText(texto);
        m_cad->ChecarConfigurarCampo(nSender(f));
    });
    m_escrevendo = anterior;
    // Apart from the read-only case, the rejected text remains in the control for the user to
    // correct.
    if (!ok)
        w->setProperty("nRecusado", true);
    else if (!qobject_cast<QTextEdit*>(w) && !qobject_cast<QPlainTextEdit*>(w))
        // The field may hold something else than what was typed (its own hooks changed it, e.g. one of
        // a pair of exclusive items unticked): the control shows what the field holds.
        carregarControle(f->FieldName());
    atualizarAcoes();
}

// Lets the user pick rows from the field's query and copies their keys into the record. Fields
// without a query and controls marked nSemDescricao are left out.
void TnFrmCadastro::buscarLink(const QString& field)
{
    TnField* f = cds().FindField(field);
    QWidget* controle = controleCampo(field);
    if (!f || (controle && controle->property("nSemDescricao").toBool()))
        return;
    QString consulta = f->Definicao.Consulta;
    if (consulta.isEmpty())
        return;
    // The two lists go together by position: the row value at place i belongs to campos at i. With
    // no key fields the field stands for itself, and with no lookup names the same names are asked
    // of the query.
    QStringList campos = (f->Definicao.LinkKeyFields.isEmpty() ? f->FieldName() : f->Definicao.LinkKeyFields)
                             .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QString lookup = f->Definicao.LinkLookupKeyFields.isEmpty() ? campos.join(QLatin1Char(';')) : f->Definicao.LinkLookupKeyFields;
    const bool multi = f->Definicao.TipoControle == ntcMultiLink;
    QList<QVariantList> linhas;
    // Both a failed query and an empty choice leave here, before the record is put into an editing
    // state.
    if (!Proteger([&] { linhas = nEscolherConsultaValores(consulta, lookup, multi, this, m_cad->FiltroConsultaLink(*f)); }) ||
        linhas.isEmpty())
        return;
    Proteger([&] {
        if (cds().State() == nDataSetState::Browse) {
            if (cds().IsEmpty())
                cds().Append();
            else
                cds().Edit();
        }
        if (multi) {
            // Takes the first column of each row, so three chosen rows become a text such as
            // "3;7;12".
            QStringList codigos;
            for (const QVariantList& l : linhas)
                codigos << l.value(0).toString();
            f->setText(codigos.join(QLatin1Char(';')));
        } else {
            // Every key field of the link takes its value; the field itself last (its change hooks run then).
            const QVariantList& l = linhas.first();
            for (int i = 0; i < campos.size() && i < l.size(); ++i) {
                TnField* k = cds().FindField(campos.at(i));
                if (k && k != f && !k->ReadOnly)
                    k->setValue(l.at(i));
            }
            // Finds the field's own place in the list without regard to case: CODIGO in
            // "EMPRESA;CODIGO" gives 1 and takes the second value. If it is not in the list, the
            // first value is used.
            const int idx = campos.indexOf(QRegularExpression(QStringLiteral("^%1$").arg(f->FieldName()),
                                                              QRegularExpression::CaseInsensitiveOption));
            f->setValue(l.value(idx >= 0 ? idx : 0));
        }
        m_cad->ChecarConfigurarCampo(nSender(f));
    });
    // Runs after a failure too, since some of the key fields may already have been set by then.
    carregarTodos();
    if (QWidget* w = controleCampo(field))
        w->setFocus();
}

// Edits a set of parameters stored in a single field. With definitions from the module the field
// holds values alone; without them it holds the complete set. The flag definido picks the matching
// form for both reading and writing, and mixing them would make the stored text unreadable to the
// next call.
void TnFrmCadastro::editarParametros(const QString& field)
{
    TnField* f = cds().FindField(field);
    if (!f)
        return;
    Proteger([&] {
        // The definitions of the values come from the module (a task's extra fields); without them the
        // field holds a parameter set's object text of its own.
        auto* controle = static_cast<nQtControl*>(EdFindFieldControl(field));
        const QString definicoes = controle ? controle->definicoesParametros() : QString();
        const bool definido = !definicoes.trimmed().isEmpty();
        TnpqPowerParam set = definido ? TnpqPowerParam::FromObjectText(definicoes) : TnpqPowerParam::FromObjectText(f->asString());
        if (definido)
            set.SetValuesText(f->asString());
        // A set without parameters would open an empty dialog, so a message is shown and the field
        // stays as it was.
        if (set.GetCount() == 0) {
            nShowMessage(QStringLiteral("Não há campos a informar em %1.").arg(f->caption()));
            return;
        }
        // The set is declared before the dialog and so outlives the panel that works on it.
        QDialog d(this);
        d.setWindowTitle(f->caption());
        auto* lay = new QVBoxLayout(&d);
        auto* painel = new nPainelParametros(set, &d);
        painel->onErro = [this](const std::exception& e) { MostrarErro(e); };
        lay->addWidget(painel);
        auto* bb = new QDialogButtonBox(&d);
        bb->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        bb->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
        connect(bb, &QDialogButtonBox::rejected, &d, &QDialog::reject);
        lay->addWidget(bb);
        if (d.exec() != QDialog::Accepted)
            return;
        // The panel's values are saved before the required ones are checked, and the record enters
        // the edit state after that. A failed check therefore leaves the field untouched, though
        // the dialog has already closed.
        painel->DisplayParamsSave();
        set.CheckRequired();
        if (cds().State() == nDataSetState::Browse)
            cds().Edit();
        f->setValue(definido ? set.ValuesText() : set.ObjectText());
        m_cad->ChecarConfigurarCampo(nSender(f));
    });
}

// Brings dataset events to the screen with as little reloading as the event allows: one control
// for a change in a field, its state for a new definition, and the whole page when no field is
// named.
void TnFrmCadastro::aoEvento(const nDataEvent& e)
{
    switch (e.kind) {
    case nDataEvent::RecordChanged:
        if (e.field) {
            if (e.field->FieldName() != m_escrevendo)
                carregarControle(e.field->FieldName());
        } else {
            carregarTodos();
        }
        break;
    case nDataEvent::FieldDefinitionChanged:
        if (e.field)
            atualizarEstadoCampo(*e.field);
        break;
    case nDataEvent::StateChanged:
        for (const QString& n : std::as_const(m_campos))
            if (TnField* f = cds().FindField(n))
                atualizarEstadoCampo(*f);
        // Putting the record into edit from controleAlterado can change the state before the typed
        // text is in the field. A reload at that moment would put the old value back into the
        // control.
        if (m_escrevendo.isEmpty())
            carregarTodos();
        atualizarAcoes();
        break;
    default:
        if (m_escrevendo.isEmpty())
            carregarTodos();
        atualizarAcoes();
    }
}

// Shows a field's value in its control. m_carregando makes controleAlterado ignore signals raised
// meanwhile, and its former value is restored so that a nested load does not lift the guard too
// early.
void TnFrmCadastro::carregarControle(const QString& field)
{
    QWidget* w = controleCampo(field);
    TnField* f = cds().FindField(field);
    if (!w || !f)
        return;
    const bool antes = m_carregando;
    m_carregando = true;
    // An empty dataset shows blanks while browsing, but not while inserting, when the new record's
    // values are to be seen.
    const bool vazio = !cds().Active() || (cds().IsEmpty() && cds().State() == nDataSetState::Browse);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // A value that is not in the list gives -1, so the box shows no selection.
        cb->setCurrentIndex(vazio || f->isNull() ? -1 : cb->findData(f->asString()));
    } else if (auto* ck = qobject_cast<QCheckBox*>(w)) {
        ck->setChecked(!vazio && f->asBoolean());
    } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
        const QString v = vazio ? QString() : f->asString();
        // What the editor handed over comes back unchanged: the caret and the undo history stay.
        if (Qt::mightBeRichText(v) && t->toHtml() == v) {
        } else if (Qt::mightBeRichText(v))
            t->setHtml(v);
        else
            t->setPlainText(v);
        // From here on the flag stands for changes by the user, which is what controleAlterado
        // tests.
        t->document()->setModified(false);
    } else if (qobject_cast<QPushButton*>(w)) {
        // parameter sets are edited in their own dialog
    } else {
        nDefinirTextoWidget(w, vazio ? QString() : f->text());
        if (auto* lk = qobject_cast<nLookupEdit*>(w)) {
            QString descr;
            // The description is an extra: if looking it up fails, it stays blank and the key is
            // still shown.
            if (!vazio && !f->isNull() && !f->Definicao.LinkDescricao.isEmpty() && !lk->property("nSemDescricao").toBool()) {
                try {
                    descr = m_cad->EdFindValueDataSetLookup(f->Definicao.LinkDescricao, f->FieldName()).toString();
                } catch (const std::exception&) {
                }
            }
            lk->setDescricao(descr);
        }
    }
    m_carregando = antes;
}

void TnFrmCadastro::carregarTodos()
{
    for (const QString& n : std::as_const(m_campos))
        carregarControle(n);
    // This also refreshes the state of each field, so callers don't need a separate pass.
    atualizarAcoes();
}

// Applies a field's definition to its control, label and form row. It runs for every field on each
// atualizarAcoes, so texts and value lists are compared first and replaced when they differ.
void TnFrmCadastro::atualizarEstadoCampo(TnField& f)
{
    QWidget* w = controleCampo(f.FieldName());
    if (!w)
        return;
    QLabel* l = m_rotulos.value(chave(f.FieldName()));
    nQtControl c(w, l);
    // A read-only dataset disables the control, while a read-only field just blocks its editing.
    c.setEnabled(f.Enabled && !cds().ReadOnly);
    c.setReadOnly(f.ReadOnly);
    c.setVisible(f.Visible);
    // Hiding the whole row also removes the label and the gap that it would leave in the form.
    if (QFormLayout* form = m_formDoCampo.value(chave(f.FieldName()), m_form))
        form->setRowVisible(w, f.Visible);
    if (l) {
        const QString rotulo = f.caption() + QLatin1Char(':');
        if (l->text() != rotulo)
            l->setText(rotulo);
        QFont fn = l->font();
        // A bold label marks a required field.
        fn.setBold(f.Required);
        l->setFont(fn);
    } else if (auto* ck = qobject_cast<QCheckBox*>(w); ck && ck->text() != f.caption()) {
        ck->setText(f.caption());
    }
    if (w->toolTip() != f.Definicao.Hint) {
        w->setToolTip(f.Definicao.Hint);
        w->setStatusTip(f.Definicao.Hint);
    }
    // A value list changed by the module: the items follow.
    const QList<QPair<QString, QString>> valores = nomesValores(f);
    if (auto* cb = qobject_cast<QComboBox*>(w)) {
        bool igual = cb->count() == valores.size();
        for (int i = 0; igual && i < cb->count(); ++i)
            igual = cb->itemText(i) == valores.at(i).first && cb->itemData(i).toString() == valores.at(i).second;
        if (!igual) {
            // Clearing and refilling moves the current index, so signals are blocked; the load
            // afterwards selects the field's value again in the new list.
            const QSignalBlocker b(cb);
            cb->clear();
            for (const auto& [n, v] : valores)
                cb->addItem(n, v);
            carregarControle(f.FieldName());
        }
    } else if (auto* cl = qobject_cast<nCheckList*>(w)) {
        QListWidget* lw = cl->lista();
        bool igual = lw->count() == valores.size();
        for (int i = 0; igual && i < lw->count(); ++i)
            igual = lw->item(i)->text() == valores.at(i).first && lw->item(i)->data(Qt::UserRole).toString() == valores.at(i).second;
        if (!igual) {
            cl->setOpcoes(valores);
            carregarControle(f.FieldName());
        }
    }
}

void TnFrmCadastro::DefinicaoAlterada(const QString& name)
{
    if (TnField* f = cds().FindField(name))
        atualizarEstadoCampo(*f);
}

void TnFrmCadastro::ExecutarAcaoModulo(const std::function<void()>& f)
{
    // The control being edited hands its text over first.
    if (!entregarControleEmEdicao())
        return;
    // Reached when the pending text was accepted; a refused text stops the action before it
    // starts. The reload that follows also happens when the action fails.
    TnFrmBase::ExecutarAcaoModulo(f);
    carregarTodos();
}

// Writes the focused control's text before an action uses the record. A shortcut or a toolbar
// click need not move the focus, so editingFinished may not have fired yet. Returns false when the
// field refused the text, and the caller must then stop.
bool TnFrmCadastro::entregarControleEmEdicao()
{
    QWidget* foco = focusWidget();
    if (!foco)
        return true;
    for (const QString& n : std::as_const(m_campos)) {
        QWidget* w = controleCampo(n);
        // In composite controls an inner editor has the focus, hence the ancestor test. Combo
        // boxes and check boxes are passed over because they hand over each choice at once.
        if (w && (w == foco || w->isAncestorOf(foco)) && !qobject_cast<QComboBox*>(w) && !qobject_cast<QCheckBox*>(w)) {
            controleAlterado(n);
            if (w->property("nRecusado").toBool())
                return false;
        }
    }
    return true;
}

// Derives the toolbar from the dataset's state. While a record is inserted or edited, saving and
// cancelling are enabled and moving, inserting, deleting, refreshing and searching are not. It
// ends with a pass over the field states.
void TnFrmCadastro::atualizarAcoes()
{
    // Events may arrive before the actions exist; acao would then return null.
    if (m_acoes.isEmpty())
        return;
    const TnClientDataSet& c = cds();
    const bool ativo = c.Active();
    const bool editando = ativo && (c.State() == nDataSetState::Insert || c.State() == nDataSetState::Edit);
    const bool temReg = ativo && !c.IsEmpty();
    const bool podeAlterar = ativo && !c.ReadOnly;
    acao("Primeiro")->setEnabled(temReg && !editando && !c.Bof());
    acao("Anterior")->setEnabled(temReg && !editando && !c.Bof());
    acao("Proximo")->setEnabled(temReg && !editando && !c.Eof());
    acao("Ultimo")->setEnabled(temReg && !editando && !c.Eof());
    acao("Inserir")->setEnabled(podeAlterar && !editando);
    acao("Alterar")->setEnabled(podeAlterar && temReg && !editando);
    acao("Excluir")->setEnabled(podeAlterar && temReg && !editando);
    acao("Gravar")->setEnabled(editando);
    acao("Cancelar")->setEnabled(editando);
    acao("Atualizar")->setEnabled(ativo && !editando);
    acao("Consultar")->setEnabled(ativo && !editando);
    if (m_contador)
        m_contador->setText(textoContador());
    for (const QString& n : std::as_const(m_campos))
        if (TnField* f = cds().FindField(n))
            atualizarEstadoCampo(*f);
}

// While inserting, the new record has no position, so the count alone is shown; otherwise the text
// reads like "Registro 3 de 120".
QString TnFrmCadastro::textoContador() const
{
    const TnClientDataSet& c = cds();
    if (!c.Active())
        return {};
    if (c.State() == nDataSetState::Insert)
        return QStringLiteral("Novo registro (%1 registros)").arg(c.RecordCount());
    if (c.IsEmpty())
        return QStringLiteral("Nenhum registro");
    return QStringLiteral("Registro %1 de %2").arg(c.RecNo()).arg(c.RecordCount());
}

QString TnFrmCadastro::textoUltimaAlteracao() const
{
    return m_alteracao ? m_alteracao->text() : QString();
}

QAction* TnFrmCadastro::acao(const QString& nome) const
{
    return m_acoes.value(chave(nome));
}

// Gives null for a name without a control, which callers have to test.
QWidget* TnFrmCadastro::controleCampo(const QString& field) const
{
    return m_controles.value(chave(field)).data();
}

// Takes the first field in definition order that is visible, enabled and not read-only. If there
// is none, the focus and the page stay as they are.
void TnFrmCadastro::focarPrimeiroCampo()
{
    for (const QString& n : std::as_const(m_campos)) {
        TnField* f = cds().FindField(n);
        QWidget* w = controleCampo(n);
        if (f && w && f->Visible && f->Enabled && !f->ReadOnly && w->isEnabled()) {
            m_paginas->setCurrentIndex(0);
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool TnFrmCadastro::Primeiro()
{
    return Proteger([this] { cds().First(); });
}

bool TnFrmCadastro::Anterior()
{
    return Proteger([this] { cds().Prior(); });
}

bool TnFrmCadastro::Proximo()
{
    return Proteger([this] { cds().Next(); });
}

bool TnFrmCadastro::Ultimo()
{
    return Proteger([this] { cds().Last(); });
}

// Starts a new record, which is saved later by Gravar. A refusal is shown by Proteger, and the
// focus then does not move to the first field.
bool TnFrmCadastro::Inserir()
{
    const bool ok = Proteger([this] { cds().Append(); });
    if (ok)
        focarPrimeiroCampo();
    return ok;
}

bool TnFrmCadastro::Alterar()
{
    const bool ok = Proteger([this] { cds().Edit(); });
    if (ok)
        focarPrimeiroCampo();
    return ok;
}

// Returns false when there is nothing to delete and when the user declines, just as for a failure,
// so the result alone does not tell these apart.
bool TnFrmCadastro::Excluir()
{
    if (!cds().Active() || cds().IsEmpty())
        return false;
    const QString msg = cds().MsgDelete.isEmpty() ? QStringLiteral("Confirma a exclusão do registro?") : cds().MsgDelete;
    if (nMessageDlg(msg, nTipoDlg::Confirmacao, {nBotao::Sim, nBotao::Nao}) != nBotao::Sim)
        return false;
    const bool ok = Proteger([this] { cds().Delete(); });
    if (ok)
        carregarTodos();
    return ok;
}

bool TnFrmCadastro::Gravar()
{
    // The control being edited hands its text over first.
    if (!entregarControleEmEdicao())
        return false;
    // Nothing is pending, which counts as success: PodeFechar uses this result to decide whether
    // the window may close.
    if (cds().State() == nDataSetState::Browse)
        return true;
    const bool ok = Proteger([this] { cds().Post(); });
    if (ok) {
        QString usuario;
        // The record is already saved at this point, so a failure to read the user's name is
        // dropped and the name left out.
        if (nDMConexao* con = nAplicacao::instance().conexao()) {
            try {
                usuario = nNomeUsuario(*con, con->CodigoUsuario());
            } catch (const std::exception&) {
            }
        }
        // The text comes from the local clock at the moment of saving and is not read from the
        // record. Passing both values in one call keeps a percent sign in the name from being
        // taken as a placeholder.
        m_alteracao->setText(QStringLiteral("Última alteração: %1%2").arg(
            QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
            usuario.isEmpty() ? QString() : QStringLiteral(" por ") + usuario));
        carregarTodos();
    }
    return ok;
}

// The reload is done whatever the result: a control may still show a refused text that never
// reached its field.
bool TnFrmCadastro::Cancelar()
{
    const bool ok = Proteger([this] { cds().Cancel(); });
    carregarTodos();
    return ok;
}

bool TnFrmCadastro::Atualizar()
{
    return Proteger([this] { m_cad->Refresh(); });
}

// Searches in the registration's query and moves to the chosen record. Key fields and extra fields
// are requested in one list, keys first, and the row is divided the same way afterwards. It
// returns false without a query, without a choice or when the record is not found.
bool TnFrmCadastro::Consultar()
{
    if (m_cad->CadCons.isEmpty())
        return false;
    const QStringList chaves = cds().keyFields();
    const QStringList extras = m_cad->CamposConsulta();
    QList<QVariantList> linhas;
    if (!Proteger([&] { linhas = nEscolherConsultaValores(m_cad->CadCons, (chaves + extras).join(QLatin1Char(';')), false, this); })
        || linhas.isEmpty())
        return false;
    const QVariantList linha = linhas.first();
    return Proteger([&] {
        // Throwing here hands the message to the surrounding Proteger and skips the rest.
        if (!cds().Locate(chaves.join(QLatin1Char(';')), linha.mid(0, chaves.size())))
            throw EnError(QStringLiteral("Registro não encontrado no cadastro"));
        if (extras.isEmpty())
            return;
        QVariantMap valores;
        // The extras start after the keys: with one key and the extra "Nome", the value at index 1
        // is stored under "NOME". The module receives the names in upper case.
        for (int i = 0; i < extras.size(); ++i)
            valores.insert(extras[i].toUpper(), linha.value(chaves.size() + i));
        m_cad->DepoisConsultar(valores);
    });
}

// Serves the memo and rich-text editors, which carry the nCampo property. The event is passed on
// to the base afterwards, so the editor still handles its loss of focus.
bool TnFrmCadastro::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && o->property("nCampo").isValid())
        controleAlterado(o->property("nCampo").toString());
    return TnFrmBase::eventFilter(o, e);
}

TnFraDetalhe* TnFrmCadastro::detalhe(const QString& className) const
{
    for (TnFraDetalhe* d : m_detalhes) {
        const QString c = d->detalhe().ClassName();
        // The name is accepted with or without its first letter, so "nDMItens" also finds a class
        // called "TnDMItens".
        if (c.compare(className, Qt::CaseInsensitive) == 0 || c.mid(1).compare(className, Qt::CaseInsensitive) == 0)
            return d;
    }
    return nullptr;
}

bool TnFrmCadastro::PodeFechar()
{
    // A detail row being typed is saved (or refused) before the window goes.
    if (!Proteger([this] { m_cad->GravarDetalhes(); }))
        return false;
    // Reached once the details are saved; a refusal there has already kept the window open. The
    // order matters because a detail row may belong to the master record still being edited.
    const nDataSetState st = cds().State();
    if (st != nDataSetState::Insert && st != nDataSetState::Edit)
        return true;
    // A record opened for editing without any change is cancelled without a question.
    if (!cds().Modified()) {
        cds().Cancel();
        return true;
    }
    switch (nMessageDlg(QStringLiteral("Deseja gravar as alterações do registro?"), nTipoDlg::Confirmacao,
                        {nBotao::Sim, nBotao::Nao, nBotao::Cancelar})) {
    // The window closes only if saving succeeds. An exception from Cancel in the next case goes to
    // closeEvent, which then keeps the window open.
    case nBotao::Sim: return Gravar();
    case nBotao::Nao: cds().Cancel(); return true;
    default: return false;
    }
}
