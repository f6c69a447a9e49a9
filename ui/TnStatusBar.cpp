/*
 * Lays out text panels side by side in a status bar and widens them to fit their text. A panel is
 * known by its index, shared by three lists kept in step: the labels, the widths asked for and the
 * flags that allow growth. A later change of text, width or flag ends in ajustarLargura, which
 * works out the width again from those lists.
 */
#include "TnStatusBar.h"

#include <QHBoxLayout>
#include <QResizeEvent>

TnStatusBar::TnStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    setContentsMargins(0, 0, 0, 0);
    m_box = new QWidget(this);
    auto* lay = new QHBoxLayout(m_box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addStretch(1);
    // Permanent, so that temporary messages never hide the panels.
    addPermanentWidget(m_box, 1);
}

int TnStatusBar::addPanel(int width, const QString& name)
{
    auto* l = new QLabel(m_box);
    // An unnamed panel is named after its index, so the first becomes "panel0".
    l->setObjectName(name.isEmpty() ? QStringLiteral("panel%1").arg(m_panels.size()) : name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setMargin(1);
    l->setFixedWidth(qMax(0, width));
    m_larguras << qMax(0, width);
    m_cresce << true;
    auto* lay = static_cast<QHBoxLayout*>(m_box->layout());
    // The count before the append is the new index, which puts the label ahead of the closing
    // stretch.
    lay->insertWidget(int(m_panels.size()), l);
    m_panels << l;
    return int(m_panels.size()) - 1;
}

int TnStatusBar::panelWidth(int i) const
{
    // setFixedWidth sets the maximum too, so this is the width in force even before the layout
    // runs.
    return panel(i) ? panel(i)->maximumWidth() : 0;
}

void TnStatusBar::setPanelWidth(int i, int width)
{
    if (!panel(i))
        return;
    m_larguras[i] = qMax(0, width);
    ajustarLargura(i);
}

void TnStatusBar::setPanelCresce(int i, bool cresce)
{
    if (!panel(i))
        return;
    m_cresce[i] = cresce;
    ajustarLargura(i);
}

void TnStatusBar::ajustarLargura(int i)
{
    QLabel* p = panel(i);
    if (!p)
        return;
    // The text's width plus the frame and margins around it.
    const int texto = !m_cresce.at(i) || p->text().isEmpty()
                          ? 0
                          : p->fontMetrics().horizontalAdvance(p->text()) + 2 * (p->margin() + p->frameWidth()) + 4;
    // With 80 asked for and a text 100 wide, a margin and frame of 1 each give 100 + 4 + 4, so the
    // panel becomes 108.
    p->setFixedWidth(qMax(m_larguras.at(i), texto));
}

QString TnStatusBar::panelText(int i) const
{
    return panel(i) ? panel(i)->text() : QString();
}

void TnStatusBar::setPanelText(int i, const QString& text)
{
    if (QLabel* p = panel(i)) {
        p->setText(text);
        p->setToolTip(text);
        ajustarLargura(i);
    }
}

QLabel* TnStatusBar::panel(int i) const
{
    return i >= 0 && i < m_panels.size() ? m_panels.at(i) : nullptr;
}

int TnStatusBar::panelIndex(const QString& name) const
{
    for (int i = 0; i < m_panels.size(); ++i)
        if (m_panels.at(i)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TnStatusBar::resizeEvent(QResizeEvent* e)
{
    QStatusBar::resizeEvent(e);
    emit resized();
}
