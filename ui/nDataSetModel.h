#pragma once
#include "TnClientDataSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <memory>
#include <vector>

// The rows of a TnClientDataSet as a read-only table model (grids of registrations, consultations
// and details): the visible fields as columns, texts as the fields display them. A code that looks up a
// record of another table (a user, a company, a task) is followed by a column with the looked-up name,
// unless the rows already show that name. The rows are read
// through a cursor of the model's own, so reading never moves the dataset's current record; a detail
// dataset (with a master) is read through its own cursor with the controls switched off. Rows the dataset
// reads from a further page are added at the model's end.
// Rows a window's dataset reads per page (see TnClientDataSet::PacketRecords): a grid shows a few dozen,
// further pages are read as it scrolls.
constexpr int nLinhasPorPagina = 500;

class nDataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit nDataSetModel(TnClientDataSet& ds, QObject* parent = nullptr);
    ~nDataSetModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    // The dataset's next page, when it reads in pages (the view asks as it scrolls to the end).
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // Reads the rows again (the dataset changed).
    void recarregar();
    // Row of the dataset's current record (-1 when none).
    int linhaAtual() const;
    nBookmark bookmark(int row) const;
    // The field a column shows (for a looked-up name: null).
    TnField* campo(int column) const;
    // The column of a field's own value.
    int coluna(const QString& fieldName) const;
    // Whether the column holds the looked-up name of the code before it.
    bool colunaDeNome(int column) const;
    // Titles of the dataset's ordering columns yellow, the others button-face.
    void setCoresOrdem(bool on) { m_coresOrdem = on; }

signals:
    void linhaAtualMudou(int row);

private:
    void aoEvento(const nDataEvent& e);
    void lerLinhas(TnClientDataSet& cursor, int desde = 0);
    void acrescentarLidas();
    void montarColunas();
    QString nomeVinculado(int coluna, const QVariantList& chave);
    struct Coluna {
        QString campo;
        bool nome = false;         // the looked-up name of `campo`
        QString tabela, descricao;
        QStringList locais, remotas;
        QHash<QString, QString> cache;
    };
    TnClientDataSet& m_ds;
    std::vector<Coluna> m_colunas;
    int m_listener = 0;
    bool m_lendo = false;
    bool m_pendente = false;
    bool m_coresOrdem = false;
    std::vector<std::vector<QString>> m_textos;
    std::vector<std::vector<bool>> m_direita;     // numbers aligned right
    std::vector<nBookmark> m_marcas;
};
