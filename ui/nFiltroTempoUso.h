#pragma once
#include <QObject>
#include <QPointer>
#include <QSet>

class TnDataModule;
class TnFrmBase;

// Tells the usage-time manager (nAplicacao::gerenteTempo) which window is active, for which company,
// and every keyboard or mouse event of the application. Installed on the application while the time is
// counted.
class nFiltroTempoUso : public QObject {
    Q_OBJECT
public:
    explicit nFiltroTempoUso(QObject* parent = nullptr);
    ~nFiltroTempoUso() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    // Company the window works for: its current record's company, else the suite's selected one.
    static int empresaDaJanela(TnDataModule* dm);

private:
    void focoMudou(QWidget* novo);
    QPointer<TnFrmBase> m_janela;
    TnDataModule* m_dm = nullptr;
    QSet<TnFrmBase*> m_conectadas;   // windows whose closing is watched
};
