#pragma once
#include <QLabel>
#include <QList>
#include <QStatusBar>

// Status bar made of fixed-width text panels, left to right, like the main window's.
class TnStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TnStatusBar(QWidget* parent = nullptr);

    int addPanel(int width, const QString& name = {});
    int panelCount() const { return int(m_panels.size()); }
    int panelWidth(int i) const;
    void setPanelWidth(int i, int width);   // negative widths become 0
    QString panelText(int i) const;
    void setPanelText(int i, const QString& text);
    QLabel* panel(int i) const;
    int panelIndex(const QString& name) const;   // -1 when absent

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWidget* m_box;
    QList<QLabel*> m_panels;
};
