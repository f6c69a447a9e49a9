#pragma once
#include "TnFrmMenuSelvane.h"

#include <QMenu>

// The module's main window: caption, the agenda-warning timer, its toolbar buttons and the
// "Documentos" and "Custos" drop-downs, the period in the status bar and the agenda library setting.
class TvEscSMenu : public TnFrmMenuSelvane {
    Q_OBJECT
public:
    explicit TvEscSMenu(QWidget* parent = nullptr);

    void FormCreate() override;
    void CriarBtnToolBar() override;
    void ConfigurarVisualMenu() override;
    void nStatusBarResize() override;
    bool PodeAbrirPacote(const QString& pacote) override;
    void actShowForm(const TnAction& action) override;

    QMenu* nPopupMenuDocto() const { return m_popupDocto; }
    QMenu* nPopupMenuCusto() const { return m_popupCusto; }
    // Texts of the period panel ("Período: 01/03/2025 a 31/03/2025").
    static QString TextoPeriodo(const QString& inicio, const QString& fim);

private:
    void ConfigurarVisualOutros();
    void CriarDropDown(QMenu* menu, const QStringList& acoes, const QString& caption, int imageIndex,
                       const QString& nomeBotao);
    QMenu* m_popupDocto;
    QMenu* m_popupCusto;
};
