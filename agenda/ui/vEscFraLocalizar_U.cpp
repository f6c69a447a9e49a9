/*
 * Searches the appointments the agenda's view currently holds, so one outside the loaded days is
 * not found. Localizar turns the fields into a Filtro, keeps copies of the items Aceita lets
 * through and lists them in a grid with the message of the current row below. A grid row is also
 * the index into m_resultados, so both must keep the same order. Choosing a result moves the
 * agenda to its date, selects it and closes the list, while the search fields stay.
 */
#include "vEscFraLocalizar_U.h"
#include "TnClientDataSet.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "vEscFMAgendaUsuario_U.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Upper case of the letters a to z only: accented letters keep their case.
QString maiusculasAscii(QString s)
{
    // The distance between the two cases is 32 in ASCII: 'a' is 97 and 'A' is 65. "ação" becomes
    // "AçãO", so a search for "AÇÃO" does not match it.
    for (QChar& c : s)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return s;
}
} // namespace

TvEscFraLocalizar::TvEscFraLocalizar(TvEscFMAgendaUsuario* janela) : QFrame(janela), m_janela(janela)
{
    setObjectName(QStringLiteral("vEscFraLocalizar"));
    setFrameShape(QFrame::StyledPanel);
    auto* lay = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    lay->addLayout(g);
    auto* rotulo = new QLabel(QStringLiteral("&Procurar:"), this);
    m_texto = new QLineEdit(this);
    m_texto->setObjectName(QStringLiteral("cxTextEdit1"));
    rotulo->setBuddy(m_texto);
    auto* localizar = new QPushButton(QStringLiteral("&Localizar agora"), this);
    localizar->setObjectName(QStringLiteral("cxButton1"));
    // The buttons take the focus by click only, so Tab goes from field to field without stopping
    // at them.
    localizar->setFocusPolicy(Qt::ClickFocus);
    auto* fechar = new QPushButton(QStringLiteral("&Fechar Consulta"), this);
    fechar->setObjectName(QStringLiteral("cxButton2"));
    fechar->setFocusPolicy(Qt::ClickFocus);
    g->addWidget(rotulo, 0, 0);
    g->addWidget(m_texto, 0, 1, 1, 3);
    g->addWidget(localizar, 0, 4);
    g->addWidget(fechar, 0, 5);
    // The link controls of the edition, then the dates.
    int linha = 1;
    // Adds a label and a field on the current row and moves linha on by one. The dates below use
    // the row that is left: row 3 after the two fields of product 2, row 2 after the single
    // contact field.
    auto controle = [&](const char* nome, const QString& rotulo, int digitos) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(digitos);
        g->addWidget(new QLabel(rotulo, this), linha, 0);
        g->addWidget(e, linha++, 1);
        return e;
    };
    if (PegarProduto() == 2) {
        m_pessoa = controle("FFraCODIGOPESSOAFIN", QStringLiteral("Pessoa:"), 9);
        m_imovel = controle("FFraCodigoImovel", QStringLiteral("Imóvel:"), 9);
        // The office of the property: the office the program runs for (none here: 0).
        m_escrit = new QLineEdit(QStringLiteral("0"), this);
        m_escrit->setObjectName(QStringLiteral("FFraCodigoEscrit"));
        m_escrit->setVisible(false);
    } else {
        m_contato = controle("FFraContato", QStringLiteral("Contato:"), 6);
    }
    m_de = new QLineEdit(this);
    m_de->setObjectName(QStringLiteral("FFraDataInicial"));
    m_de->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    m_ate = new QLineEdit(this);
    m_ate->setObjectName(QStringLiteral("FFraDataFinal"));
    m_ate->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    g->addWidget(new QLabel(QStringLiteral("Data Início:"), this), linha, 0);
    g->addWidget(m_de, linha, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Final:"), this), linha, 2);
    g->addWidget(m_ate, linha, 3);

    m_resultado = new QWidget(this);
    m_resultado->setObjectName(QStringLiteral("vEscFraConGrid"));
    auto* lr = new QVBoxLayout(m_resultado);
    lr->setContentsMargins(0, 0, 0, 0);
    auto* div = new QSplitter(Qt::Vertical, m_resultado);
    m_grade = new QTableWidget(div);
    m_grade->setObjectName(QStringLiteral("nDBGrid"));
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setSortingEnabled(false);
    m_memo = new QPlainTextEdit(div);
    m_memo->setObjectName(QStringLiteral("nDBMemo"));
    m_memo->setReadOnly(true);
    m_memo->setMaximumHeight(114);
    lr->addWidget(div);
    m_resultado->setVisible(false);
    m_resultado->setMinimumHeight(200);
    lay->addWidget(m_resultado);

    // Only the fields of the running product are built; the others are null and are skipped here.
    for (QLineEdit* e : {m_texto, m_contato, m_pessoa, m_imovel, m_de, m_ate})
        if (e)
            connect(e, &QLineEdit::returnPressed, this, [this] { Localizar(); });
    connect(localizar, &QPushButton::clicked, this, [this] { Localizar(); });
    connect(fechar, &QPushButton::clicked, this, [this] { FecharConsulta(); });
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, [this](int r, int) { IrParaResultado(r); });
    // The row is -1 when the grid has no current cell, and m_resultados is changed before the
    // grid, so a row may briefly have no result. The memo is emptied in both cases.
    connect(m_grade, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        m_memo->setPlainText(r >= 0 && r < int(m_resultados.size()) ? m_resultados[r].mensagem : QString());
    });
    m_grade->installEventFilter(this);
}

void TvEscFraLocalizar::focar()
{
    m_texto->setFocus();
}

// The titles must match, in number and order, the values Localizar puts in each row: seven for
// product 2, five otherwise.
QStringList TvEscFraLocalizar::TitulosColunas()
{
    QString t = QStringLiteral("Título;Data / Hora Inicial;Data / Hora Final");
    t += PegarProduto() == 2 ? QStringLiteral(";Pessoa;Nome / Razão Social;Imóvel;Descrição") : QStringLiteral(";Contato;Nome");
    return t.split(QLatin1Char(';'));
}

// All the conditions must hold, and an empty one lets everything pass. The text may be in the
// title or in the message.
bool TvEscFraLocalizar::Aceita(const vEscCompromisso& a, const Filtro& f)
{
    if (!f.texto.trimmed().isEmpty()) {
        const QString t = maiusculasAscii(f.texto);
        if (!maiusculasAscii(a.titulo).contains(t) && !maiusculasAscii(a.mensagem).contains(t))
            return false;
    }
    // Compared as text, not as numbers: "12 " matches the value 12, but "012" does not. A null
    // value gives an empty text, so it fails any filled filter.
    auto igual = [](const QString& filtro, const QVariant& valor) { return filtro.trimmed().isEmpty() || filtro.trimmed() == valor.toString(); };
    if (!igual(f.contato, a.contato) || !igual(f.pessoa, a.pessoa))
        return false;
    // The office counts only together with a property. Its hidden field holds "0" from the start,
    // so tested alone it would shut out appointments of other offices even with no property typed.
    if (!f.imovel.trimmed().isEmpty() && (!igual(f.escrit, a.escrit) || !igual(f.imovel, a.imovel)))
        return false;
    // Only the day of the start counts, and both limits are inclusive. An appointment from 10
    // March 22:00 to 11 March 01:00 is not found with a first date of 11 March.
    const QDate dia = a.inicio.date();
    if (f.de.isValid() && dia < f.de)
        return false;
    if (f.ate.isValid() && dia > f.ate)
        return false;
    return true;
}

void TvEscFraLocalizar::Localizar()
{
    // An empty field gives a null date, which Aceita takes as no limit. A date that cannot be read
    // throws, and the catch below shows the error and leaves the previous results in place.
    auto data = [](QLineEdit* e) {
        const QString t = e->text().trimmed();
        if (t.isEmpty())
            return QDate();
        const QDate d = nParseDataDigitada(t);
        if (!d.isValid())
            throw EnError(QStringLiteral("\"%1\" não é uma data válida (use dd/mm/aaaa)!").arg(t));
        return d;
    };
    QDate de, ate;
    try {
        de = data(m_de);
        ate = data(m_ate);
    } catch (const EnError& e) {
        m_janela->MostrarErro(e);
        return;
    }
    auto texto = [](QLineEdit* e) { return e ? e->text() : QString(); };
    // The values are assigned by position, so they must follow the order of the members of Filtro.
    const Filtro filtro{m_texto->text(), texto(m_contato), texto(m_pessoa), texto(m_escrit), texto(m_imovel), de, ate};
    m_resultados.clear();
    for (const vEscCompromisso& a : m_janela->visao()->compromissos())
        if (Aceita(a, filtro))
            m_resultados.push_back(a);
    // Sorted before the grid is filled, since rows and results share their index. Titles that
    // differ only in case count as equal and keep the order they had in the view.
    std::stable_sort(m_resultados.begin(), m_resultados.end(),
                     [](const vEscCompromisso& x, const vEscCompromisso& y) { return x.titulo.compare(y.titulo, Qt::CaseInsensitive) < 0; });
    const QStringList titulos = TitulosColunas();
    m_grade->clear();
    m_grade->setColumnCount(int(titulos.size()));
    m_grade->setHorizontalHeaderLabels(titulos);
    m_grade->setRowCount(int(m_resultados.size()));
    nDMConexao& con = m_janela->agenda()->conexao();
    vEscNomesContatos contatos(con);
    const bool imobiliario = PegarProduto() == 2;
    for (int r = 0; r < int(m_resultados.size()); ++r) {
        const vEscCompromisso& a = m_resultados[r];
        QStringList valores{a.titulo, a.inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm")), a.fim.toString(QStringLiteral("dd/MM/yyyy HH:mm"))};
        if (imobiliario) {
            // The person's name from the suite's persons; the property's description belongs to the
            // suite's real-estate module, which this office does not have.
            const QString pessoa = a.pessoa.isNull() ? QString()
                                                     : PegarValorCampo(con, QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("NOMEPESSOAFIN"),
                                                                       QStringLiteral("CODIGOPESSOAFIN = ") +
                                                                           ValorParaSQL(con, a.pessoa, nTipoCampo::Inteiro))
                                                           .toString();
            valores << a.pessoa.toString() << pessoa << a.imovel.toString() << QString();
        } else {
            valores << a.contato.toString() << contatos.nome(a.contato);
        }
        for (int c = 0; c < valores.size(); ++c)
            m_grade->setItem(r, c, new QTableWidgetItem(valores.at(c)));
    }
    // Marks the title column, the one the rows are sorted by.
    QFont negrito = m_grade->horizontalHeader()->font();
    negrito.setBold(true);
    if (QTableWidgetItem* h = m_grade->horizontalHeaderItem(0)) {
        h->setFont(negrito);
        h->setBackground(QColor(255, 255, 0));
    }
    m_grade->resizeColumnsToContents();
    m_resultado->setVisible(true);
    m_grade->setFocus();
    // Making the first row current also fills the memo, by way of currentCellChanged.
    if (!m_resultados.empty())
        m_grade->setCurrentCell(0, 0);
}

void TvEscFraLocalizar::FecharConsulta()
{
    m_resultados.clear();
    m_grade->setRowCount(0);
    m_resultado->setVisible(false);
}

void TvEscFraLocalizar::IrParaResultado(int linha)
{
    if (linha < 0 || linha >= int(m_resultados.size()))
        return;
    // A copy, because FecharConsulta empties m_resultados. The agenda goes to the date first, so
    // that the view can hold the appointment when it is asked to select it; the list closes even
    // if it is not found there.
    const vEscCompromisso a = m_resultados[linha];
    m_janela->IrPara(a.inicio.date());
    m_janela->visao()->selecionar(a);
    FecharConsulta();
}

bool TvEscFraLocalizar::eventFilter(QObject* o, QEvent* e)
{
    // Esc belongs to the result list, not to the window's close action.
    if (o == m_grade && e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        // Accepting the override makes Qt deliver Esc to the grid as an ordinary key press, which
        // the branch below uses to close the list.
        e->accept();
        return true;
    }
    if (o == m_grade && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            FecharConsulta();
            return true;
        }
        // Ctrl+Enter goes to the result, Enter moves one row down and Shift+Enter one row up. The
        // row stays within the grid: with 5 rows, Enter on row 4 stays on row 4. The std::max
        // keeps the upper limit from falling to -1 in an empty grid, since std::clamp needs a
        // lower limit no greater than the upper one.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (k->modifiers() & Qt::ControlModifier)
                IrParaResultado(m_grade->currentRow());
            else
                m_grade->setCurrentCell(std::clamp(m_grade->currentRow() + ((k->modifiers() & Qt::ShiftModifier) ? -1 : 1), 0,
                                                   std::max(0, m_grade->rowCount() - 1)),
                                        0);
            return true;
        }
    }
    return QFrame::eventFilter(o, e);
}
