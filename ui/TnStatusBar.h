#pragma once
#include <QLabel>
#include <QList>
#include <QStatusBar>

// Status bar made of fixed-width text panels, left to right, like the main window's. A panel whose text
// does not fit its width grows to show it whole (never below the width it was given), unless it is told to
// keep its width (a panel that takes the room left over, whose text is cut instead).
class TnStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TnStatusBar(QWidget* parent = nullptr);

    int addPanel(int width, const QString& name = {});
    int panelCount() const { return int(m_panels.size()); }
    int panelWidth(int i) const;
    void setPanelWidth(int i, int width);   // negative widths become 0; at least the text's width
    void setPanelCresce(int i, bool cresce);   // default: grows with its text
    QString panelText(int i) const;
    void setPanelText(int i, const QString& text);
    QLabel* panel(int i) const;
    int panelIndex(const QString& name) const;   // -1 when absent

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ajustarLargura(int i);
    QWidget* m_box;
    QList<QLabel*> m_panels;
    QList<int> m_larguras;   // the widths asked for
    QList<bool> m_cresce;
};
