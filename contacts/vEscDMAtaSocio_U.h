#pragma once
#include "TnDMClientDataSet.h"
#include "nIForm.h"

#include <vector>

// Minutes of the partners' meetings, numbered within each company and period, written as rich text into
// which the user drops the placeholders of the suite's document formulas ("Formulas" button and the
// editor's pop-up menu). "MoverAcima" and "MoverAbaixo" reorder the minutes of the period.
class TvEscDMAtaSocio : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TvEscDMAtaSocio(QObject* parent = nullptr);
    void DataModuleCreate() override;
    void DepoisConfigurar(nIForm* form) override;

    // Moves the current minutes a place up ("acima") or down ("abaixo") in their period's sequence;
    // refused while the record is being inserted or edited. False when there is no place to move to.
    bool Mover(const QString& direcao);
    // What choosing a formula item does: the caption's placeholder (the text before its first "-",
    // without "&") typed at the caret of the minutes' text; a divider does nothing.
    void InserirFormula(const QString& caption);
    // The placeholder of a formula item's caption (empty for a divider).
    static QString Placeholder(const QString& caption);
    // The formula groups, every item sharing InserirFormula.
    std::vector<nItemMenu> MenuFormulas();

private:
    nIAction* m_formulas = nullptr;   // the "Formulas" button, while the window lives
};
