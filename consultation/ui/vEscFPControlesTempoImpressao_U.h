#pragma once
#include "TnFrmPowerParam.h"

class QTreeWidget;
class QTreeWidgetItem;
class TvEscDPControlesTempoImpressao;

// The window of "Custos de Tempo Uso e Impressão": the assignment tree of every object of every module,
// by module and category, each object with its activity (and, for reports and external objects, its form
// type) chosen from lists; the execute action saves the tree and reads it again.
class TvEscFPControlesTempoImpressao : public TnFrmPowerParam {
    Q_OBJECT
public:
    explicit TvEscFPControlesTempoImpressao(nDMPtr<TvEscDPControlesTempoImpressao> dm, QWidget* parent = nullptr);
    TvEscDPControlesTempoImpressao* controle() const { return m_controle; }
    QTreeWidget* arvore() const { return m_arvore; }
    // The leaf of an object (null when it is not in the tree).
    QTreeWidgetItem* itemObjeto(int modulo, long long codigo) const;
    // Shows the objects and their values as the module holds them now.
    void MontarArvore();

protected:
    void Montar() override;
    void Exibir() override;   // the objects exist once the module's window hooks ran

private:
    TvEscDPControlesTempoImpressao* m_controle;
    QTreeWidget* m_arvore = nullptr;
};
