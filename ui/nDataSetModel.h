#pragma once
#include "TnClientDataSet.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

// The rows of a TnClientDataSet as a read-only table model (grids of registrations, consultations
// and details): the visible fields as columns, texts as the fields display them. The rows are read
// through a cursor of the model's own, so reading never moves the dataset's current record; a detail
// dataset (with a master) is read through its own cursor with the controls switched off.
class nDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit nDataSetModel(TnClientDataSet& ds, QObject* parent = nullptr);
    ~nDataSetModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    // Reads the rows again (the dataset changed).
    void recarregar();
    // Row of the dataset's current record (-1 when none).
    int linhaAtual() const;
    nBookmark bookmark(int row) const;
    TnField* campo(int column) const;
    int coluna(const QString& fieldName) const;
    // Titles of the dataset's ordering columns yellow, the others button-face.
    void setCoresOrdem(bool on) { m_coresOrdem = on; }

signals:
    void linhaAtualMudou(int row);

private:
    void aoEvento(const nDataEvent& e);
    void lerLinhas(TnClientDataSet& cursor);
    TnClientDataSet& m_ds;
    int m_listener = 0;
    bool m_lendo = false;
    bool m_pendente = false;
    bool m_coresOrdem = false;
    std::vector<QString> m_nomes;                 // visible fields, in order
    std::vector<std::vector<QString>> m_textos;
    std::vector<std::vector<bool>> m_direita;     // numbers aligned right
    std::vector<nBookmark> m_marcas;
};
