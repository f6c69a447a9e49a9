#pragma once
#include "TnFrmConsulta.h"

class QTreeWidget;
class QTreeWidgetItem;

// Plan-tree consultation of the task catalogue: the consultation's rows nested by classification
// (headings as branches, analytic tasks as leaves) in classification order. Choosing a row moves the
// consultation to it, so picking returns it as the grid does.
class TvEscFCTarefa : public TnFrmConsulta {
    Q_OBJECT
public:
    explicit TvEscFCTarefa(nDMPtr<TnDMClientDataSet> dm, bool escolha = false, bool multi = false,
                           QWidget* parent = nullptr);

    QTreeWidget* arvore() const { return m_arvore; }
    // Builds the tree again from the consultation's rows.
    void MontarArvore();

    // Columns of the plan: classification and type (1 heading, 2 analytic).
    QString CampoClassificacao = QStringLiteral("CLASSIFTAREFA");
    QString CampoTipo = QStringLiteral("TIPOTAREFA");
    // The column shown for each row, and the system option holding the plan's mask.
    QString CampoDescricao = QStringLiteral("DESCRTAREFA");
    QString OpcaoMascara = QStringLiteral("MASCCLASSIFTAREFA");

protected:
    void Montar() override;
    QAbstractItemView* vistaLinhas() const override;

private:
    void irPara(QTreeWidgetItem* item);
    // Makes the row the cursor is on (after a search, a refresh) the tree's current item.
    void seguirCursor();
    QTreeWidget* m_arvore = nullptr;
    bool m_montando = false;
};
