#pragma once
#include <QObject>
#include <QPointer>
#include <QSet>

class TnDataModule;
class TnFrmBase;

// The time screens' windows: "Verificar Total Horas" with its colours and double click, the "Total
// Horas" button of the time registration, the registration opened modally from the check, and the
// chronometer of the usage time.
void vescRegistrarJanelasTempo();

// Tells the usage-time manager which window is active, for which company, and every keyboard or
// mouse event of the application (installed on the application for the whole run).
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
