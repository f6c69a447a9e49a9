#pragma once
#include "TnFrmBase.h"

#include <memory>

class TnDMClientDataSet;
class nDataSetModel;
class QAbstractItemView;
class QComboBox;
class QLineEdit;
class QTableView;

// The consultation window: a grid of the module's rows, an index chooser from its indexes, an
// incremental search on the active index's first field and a filter. The order chooser always shows the
// order in effect (the default one included). While typing in the search box, the arrow and page keys move
// through the rows and, in picking mode (a lookup asked for it), Enter returns the row; a double click too.
class TnFrmConsulta : public TnFrmBase {
    Q_OBJECT
public:
    explicit TnFrmConsulta(nDMPtr<TnDMClientDataSet> dm, bool escolha = false, bool multi = false,
                           QWidget* parent = nullptr);
    ~TnFrmConsulta() override;

    TnDMClientDataSet* consulta() const { return m_dm; }
    QTableView* grade() const { return m_grade; }
    QComboBox* indices() const { return m_indices; }
    QLineEdit* localizar() const { return m_localizar; }
    QLineEdit* filtro() const { return m_filtro; }

    // Incremental search (what typing into the search box does); true when a row was found.
    bool Localizar(const QString& texto);
    bool AplicarFiltro(const QString& filtro);
    void EscolherIndice(int i);
    // Values of `campos` of the chosen rows (the current one, or every selected row in multi mode).
    QList<QVariantList> Escolhidos(const QStringList& campos) const;

signals:
    void escolhido();

protected:
    void Montar() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The view the search box's arrow keys move through (the grid; a tree window returns its tree).
    virtual QAbstractItemView* vistaLinhas() const;

private:
    TnDMClientDataSet* m_dm;
    bool m_escolha;
    bool m_multi;
    nDataSetModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QComboBox* m_indices = nullptr;
    QLineEdit* m_localizar = nullptr;
    QLineEdit* m_filtro = nullptr;
};
