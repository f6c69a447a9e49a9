/*
 * Puts the pages of the parameter window beside a side bar of two exclusive buttons. The base
 * class builds its layout first, and the pages' splitter is then moved into a new row next to the
 * bar. A click passes through ExecutarAcaoModulo to the module, which consulta() obtains by
 * casting the window's process.
 */
#include "vEscFPConsultaGeral_U.h"
#include "nIcones.h"
#include "vEscDPConsultaGeral_U.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TvEscFPConsultaGeral::TvEscFPConsultaGeral(nDMPtr<TnDMPowerParam> dm, QWidget* parent)
    : TnFrmPowerParam(std::move(dm), parent)
{
    resize(971, 431);
}

TvEscDPConsultaGeral* TvEscFPConsultaGeral::consulta() const
{
    return qobject_cast<TvEscDPConsultaGeral*>(processo());
}

void TvEscFPConsultaGeral::Montar()
{
    // The base must run first: the lines below hide its tool bar and rearrange the splitter and
    // the body layout.
    TnFrmPowerParam::Montar();
    toolBar()->hide();
    // The pages beside a bar of two groups.
    auto* split = findChild<QSplitter*>(QString(), Qt::FindDirectChildrenOnly);
    auto* linha = new QWidget(this);
    auto* h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QWidget(linha);
    barra->setObjectName(QStringLiteral("jvxprsMenuBarAtalhos"));
    barra->setFixedWidth(112);
    auto* v = new QVBoxLayout(barra);
    v->setContentsMargins(2, 2, 2, 2);
    auto botao = [barra, v](const QString& nome, const QString& caption, const QString& icone) {
        auto* b = new QToolButton(barra);
        b->setObjectName(nome);
        b->setText(caption);
        b->setIcon(nIconeFuncao(icone));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setIconSize(QSize(32, 32));
        v->addWidget(b);
        return b;
    };
    m_geral = botao(QStringLiteral("btnExGeral"), QStringLiteral("&Geral"), QStringLiteral("consultar"));
    m_admFin = botao(QStringLiteral("btnExAdmFin"), QStringLiteral("&Adm / Fin"), QStringLiteral("executar"));
    v->addStretch(1);
    auto* grupo = new QButtonGroup(barra);
    grupo->setExclusive(true);
    grupo->addButton(m_geral);
    grupo->addButton(m_admFin);
    m_geral->setChecked(true);
    // The initial setChecked does not emit clicked, so the module is called on a click and not
    // while the window is built.
    connect(m_geral, &QToolButton::clicked, this, [this] {
        ExecutarAcaoModulo([this] { consulta()->MostrarGeral(); });
    });
    connect(m_admFin, &QToolButton::clicked, this, [this] {
        ExecutarAcaoModulo([this] { consulta()->MostrarAdmFin(); });
    });
    h->addWidget(barra);
    if (split) {
        // The splitter leaves the body layout before it gets a new parent, so it is never managed
        // by two layouts. Without a splitter the row holds the bar alone.
        corpo()->removeWidget(split);
        split->setParent(linha);
        h->addWidget(split, 1);
    }
    corpo()->insertWidget(0, linha, 1);
}
