#pragma once
#include "TnFrmConsulta.h"

#include <QList>

class QHBoxLayout;
class TnClientDataSet;
class QLineEdit;

// Task list for reports: a grid whose search controls are the fields of the chosen index (typing in
// any of them filters the rows). Headings always stay in view unless FiltrarTitulos is set, so the
// tasks found keep their place in the plan.
class TvEscFCTarefaRelatorio : public TnFrmConsulta {
    Q_OBJECT
public:
    explicit TvEscFCTarefaRelatorio(nDMPtr<TnDMClientDataSet> dm, bool escolha = false, bool multi = false,
                                    QWidget* parent = nullptr);
    ~TvEscFCTarefaRelatorio() override;

    // Whether headings go through the search filter as well.
    bool FiltrarTitulos = false;
    // The search controls of the active index, in the index's field order (object name = field).
    QList<QLineEdit*> camposBusca() const { return m_busca; }
    // Rebuilds the search controls for the active index's fields.
    void MontarBusca();
    // Filters the rows by the search controls' texts.
    void Buscar();

protected:
    void Montar() override;

private:
    bool aceita(TnClientDataSet& ds) const;
    QHBoxLayout* m_barra = nullptr;
    QList<QLineEdit*> m_busca;
    QList<QPair<QString, QString>> m_textos;   // field, typed text (upper case)
};
