#pragma once
#include <QAbstractTableModel>

class nIResultTable;
class nResultTable;

// A result table (a process's grid) as a read-only table model; values shown as the system shows
// them (dates dd/mm/yyyy, decimals with a comma, Sim/Não).
class nResultTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit nResultTableModel(const nIResultTable* tabela = nullptr, QObject* parent = nullptr);
    void setTabela(const nIResultTable* tabela);
    void atualizar();   // the table changed

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    const nIResultTable* m_tabela;
};

// Text of a value as the windows show it.
QString nTextoValor(const QVariant& v);
