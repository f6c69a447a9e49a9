/*
 * Builds a checkbox tree from a list of actions and edits one user's rights with it. The
 * constructor creates the nodes once; after that a change of user only resets the ticks. carregar
 * reads the granted rights into m_gravado and sets the ticks from it, Alterado compares the two,
 * and Salvar writes just the differences and calls carregar again. m_itens and m_gravado share the
 * action name as key, and m_mostrado says whose rights the ticks stand for, so it may change only
 * after pending ticks are saved or given up.
 */
#include "nDireitosUi.h"
#include "nAplicacao.h"
#include "nDMConexao.h"
#include "nDialogs.h"
#include "nDireitos.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nUsuarios.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A level of a category without its ordering prefix: "02 Movimentos" -> "Movimentos".
QString nivel(const QString& texto)
{
    // The digits are taken greedily with an optional hyphen after them, so "10-Cadastros" gives
    // "Cadastros". A text that is nothing but a number, such as "2024", leaves an empty capture
    // and is returned whole, so that no node ends up without a label.
    static const QRegularExpression re(QStringLiteral("^\\s*\\d+\\s*-?\\s*(.*)$"));
    const auto m = re.match(texto);
    return m.hasMatch() && !m.captured(1).trimmed().isEmpty() ? m.captured(1).trimmed() : texto.trimmed();
}
} // namespace

TnFrmDireitosUsuario::TnFrmDireitosUsuario(nDMConexao& con, const TnActionList& acoes, QWidget* parent)
    : QDialog(parent), m_con(con)
{
    // The check comes before the first widget or query, so a refused user costs nothing and the
    // caller gets the exception instead of a dialog.
    if (con.CodigoUsuario() != nCodigoAdministrador)
        throw EnError(QStringLiteral("Somente o administrador pode consultar ou alterar direitos de usuários"));
    setWindowTitle(QStringLiteral("Direitos de Usuários"));
    setObjectName(QStringLiteral("frmDireitosUsuario"));
    resize(640, 560);

    m_usuarios = new QComboBox(this);
    m_usuarios->setObjectName(QStringLiteral("cmbUsuario"));
    nQuery q(con, QStringLiteral("select CODIGOUSUARIO, NOMEUSUARIO from USUARIO where CODIGOUSUARIO <> :pAdmin order by CODIGOUSUARIO"));
    q.bind(QStringLiteral("pAdmin"), nCodigoAdministrador).exec();
    while (q.next())
        m_usuarios->addItem(QStringLiteral("%1 - %2").arg(q.value(0).toInt()).arg(q.asString(QStringLiteral("NOMEUSUARIO")).trimmed()),
                            q.value(0).toInt());

    m_arvore = new QTreeWidget(this);
    m_arvore->setObjectName(QStringLiteral("arvDireitos"));
    m_arvore->setHeaderLabels({QStringLiteral("Direito"), QStringLiteral("Nome")});
    m_arvore->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    QMap<QString, QTreeWidgetItem*> grupos;   // category path -> its node
    for (const auto& a : acoes) {
        QTreeWidgetItem* pai = nullptr;
        QString caminho;
        for (const QString& parte : a->Category.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
            // The key is built without number prefixes and in upper case, so "02
            // Movimentos\Vendas" and "Movimentos\VENDAS" both lead to "\MOVIMENTOS\VENDAS" and
            // share their nodes. The label keeps the spelling met first.
            caminho += QLatin1Char('\\') + nivel(parte).toUpper();
            // operator[] inserts a null pointer for a new path, and the reference lets the node be
            // stored straight into the map. It is used up before the next insertion.
            QTreeWidgetItem*& g = grupos[caminho];
            if (!g) {
                g = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
                g->setText(0, nivel(parte));
                // With auto-tristate a group shows the combined state of its children, and ticking
                // it ticks them. Groups are not in m_itens, so they are never saved as rights
                // themselves.
                g->setFlags(g->flags() | Qt::ItemIsAutoTristate | Qt::ItemIsUserCheckable);
            }
            pai = g;
        }
        // A right has one tick even when several entries carry the same action name: the first one
        // met keeps it. A second item would replace the first in m_itens and leave a tick that
        // nobody reads.
        if (m_itens.contains(a->Name))
            continue;
        auto* item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(m_arvore);
        item->setText(0, a->Caption.isEmpty() ? a->Name : a->Caption);
        item->setText(1, a->Name);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        m_itens.insert(a->Name, item);
    }
    // Sorting goes by the visible labels, from which the number prefixes are already gone, so the
    // order is alphabetical and not that of the numbers.
    m_arvore->sortItems(0, Qt::AscendingOrder);
    m_arvore->expandAll();

    m_salvar = new QPushButton(QStringLiteral("Salvar"), this);
    m_salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto* fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Usuário:"), this));
    topo->addWidget(m_usuarios, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_salvar);
    botoes->addWidget(fechar);
    auto* l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(m_arvore, 1);
    l->addLayout(botoes);

    connect(m_salvar, &QPushButton::clicked, this, [this] {
        try {
            Salvar();
        } catch (const EnError& e) {
            nShowMessage(e.message());
        }
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_usuarios, &QComboBox::currentIndexChanged, this, [this](int i) {
        SetUsuario(i < 0 ? 0 : m_usuarios->itemData(i).toInt());
    });
    // Connected after the tree is filled, so building it triggers nothing. The comparison is made
    // anew at each change, so putting a tick back to its stored state disables the button again.
    connect(m_arvore, &QTreeWidget::itemChanged, this, [this] { m_salvar->setEnabled(Alterado()); });
    SetUsuario(m_usuarios->count() > 0 ? m_usuarios->itemData(0).toInt() : 0);
}

int TnFrmDireitosUsuario::Usuario() const
{
    return m_mostrado;
}

QTreeWidgetItem* TnFrmDireitosUsuario::Item(const QString& nomeAcao) const
{
    return m_itens.value(nomeAcao);
}

// Walks the rights only, not the groups. A partly checked state would count as not granted, and so
// does a name that m_gravado lacks.
bool TnFrmDireitosUsuario::Alterado() const
{
    for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it)
        if ((it.value()->checkState(0) == Qt::Checked) != m_gravado.value(it.key()))
            return true;
    return false;
}

void TnFrmDireitosUsuario::SetUsuario(int codigo)
{
    // The test on m_gravado lets the constructor's first call through when there is no user: code
    // 0 then equals the initial m_mostrado, but the ticks and buttons still have to be set up.
    if (codigo == m_mostrado && !m_gravado.isEmpty())
        return;
    // Has to run before m_mostrado changes, because Salvar writes to the user in m_mostrado. Any
    // answer but Sim drops the changes, as carregar overwrites the ticks below.
    if (m_mostrado > 0 && Alterado()
        && nMessageDlg(QStringLiteral("Salvar as alterações nos direitos do usuário %1?").arg(m_mostrado), nTipoDlg::Confirmacao,
                       {nBotao::Sim, nBotao::Nao}) == nBotao::Sim)
        Salvar();
    m_mostrado = codigo;
    const int i = m_usuarios->findData(codigo);
    if (i >= 0 && m_usuarios->currentIndex() != i) {
        // When the call comes from code and not from the combo box, the selection is brought into
        // line; the blocker keeps that from calling this method a second time.
        const QSignalBlocker b(m_usuarios);
        m_usuarios->setCurrentIndex(i);
    }
    carregar();
}

void TnFrmDireitosUsuario::carregar()
{
    const QStringList concedidos = m_mostrado > 0 ? nDireitosConcedidos(m_con, m_mostrado) : QStringList();
    m_gravado.clear();
    // Without the blocker each tick set here would fire itemChanged, and Alterado would run over a
    // half-filled m_gravado. The button is therefore set by hand at the end.
    const QSignalBlocker b(m_arvore);
    for (auto it = m_itens.begin(); it != m_itens.end(); ++it) {
        const bool tem = concedidos.contains(it.key());
        m_gravado.insert(it.key(), tem);
        it.value()->setCheckState(0, tem ? Qt::Checked : Qt::Unchecked);
    }
    m_arvore->setEnabled(m_mostrado > 0);
    m_salvar->setEnabled(false);
}

// Writes only ticks that differ from m_gravado, inside one transaction. If a write throws,
// carregar is not reached, so the ticks and m_gravado stay as they were and the changes still
// count as unsaved.
void TnFrmDireitosUsuario::Salvar()
{
    if (m_mostrado <= 0)
        return;
    nTransaction tx(m_con);
    for (auto it = m_itens.cbegin(); it != m_itens.cend(); ++it) {
        const bool marcado = it.value()->checkState(0) == Qt::Checked;
        if (marcado != m_gravado.value(it.key()))
            nDefinirDireito(m_con, m_mostrado, it.key(), marcado);
    }
    tx.commit();
    carregar();
}

void TnFrmDireitosUsuario::Abrir(QWidget* parent)
{
    try {
        TnFrmDireitosUsuario dlg(nAplicacao::instance().con(), nAcoesComDireito(nModulos()), parent);
        dlg.exec();
    } catch (const EnError& e) {
        nShowMessage(e.message());
    }
}
