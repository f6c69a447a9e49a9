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
    l->setObjectName(name.isEmpty() ? QStringLiteral("panel%1").arg(m_panels.size()) : name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setTextFormat(Qt::PlainText);
    l->setMargin(1);
    l->setFixedWidth(qMax(0, width));
    auto* lay = static_cast<QHBoxLayout*>(m_box->layout());
    lay->insertWidget(int(m_panels.size()), l);
    m_panels << l;
    return int(m_panels.size()) - 1;
}

int TnStatusBar::panelWidth(int i) const
{
    return panel(i) ? panel(i)->maximumWidth() : 0;
}

void TnStatusBar::setPanelWidth(int i, int width)
{
    if (QLabel* p = panel(i))
        p->setFixedWidth(qMax(0, width));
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
