#pragma once
#include "TnClientDataSet.h"

#include <QAbstractTableModel>
#include <QGroupBox>
#include <QHash>
#include <exception>
#include <functional>
#include <vector>

class TnDMClientDataSet;
class QAction;
class QTableView;
class QToolBar;

// The rows of a detail registration as an editable table: the saved rows, the row being edited shown
// with what was typed, and a row being inserted at the end. Typing into a cell moves the detail to
// that row (saving the row left), starts editing and hands the text to the field, so the detail's own
// hooks (defaults, ValidarDado, change events) run as in its own window.
class nDetalheModel : public QAbstractTableModel {
    Q_OBJECT
public:
    nDetalheModel(TnDMClientDataSet& detalhe, bool somenteLeitura, QObject* parent = nullptr);
    ~nDetalheModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    void recarregar();
    int linhaAtual() const;        // row of the detail's current record (the inserted row while inserting)
    nBookmark bookmark(int row) const;   // -2: the row being inserted
    TnField* campo(int column) const;
    int coluna(const QString& fieldName) const;
    // Moves the detail to that row (the row being left is saved first).
    void irPara(int row);

    std::function<void(const std::exception&)> onErro;

signals:
    void linhaAtualMudou(int row);

private:
    struct Linha {
        nBookmark marca;
        std::vector<QString> textos, edicao;
    };
    void aoEvento(const nDataEvent& e);
    Linha linhaDoRegistro(TnClientDataSet& ds, nBookmark marca) const;
    TnDMClientDataSet& m_dm;
    TnClientDataSet& m_ds;
    bool m_somenteLeitura;
    int m_listener = 0;
    bool m_lendo = false;
    std::vector<QString> m_nomes;
    std::vector<Linha> m_linhas;
};

// A detail registration shown under the master's fields: a title, its own small toolbar (insert,
// delete, save, cancel) and the editable grid. Failures go to onErro (the window shows them).
class TnFraDetalhe : public QGroupBox {
    Q_OBJECT
public:
    TnFraDetalhe(TnDMClientDataSet& detalhe, QWidget* parent = nullptr);
    ~TnFraDetalhe() override;

    TnDMClientDataSet& detalhe() const { return m_dm; }
    QTableView* grade() const { return m_grade; }
    nDetalheModel* modelo() const { return m_modelo; }
    QAction* acao(const QString& nome) const;   // "Inserir", "Excluir", "Gravar", "Cancelar"

    bool Inserir();
    bool Excluir();   // asks for confirmation
    bool Gravar();
    bool Cancelar();
    // Types `text` into the cell of that row and field, as the grid's editor does.
    bool Digitar(int row, const QString& field, const QString& text);

    std::function<void(const std::exception&)> onErro;

private:
    bool proteger(const std::function<void()>& f);
    void atualizarAcoes();
    QAction* criarAcao(const QString& nome, const QString& caption, const QString& icone, const QString& dica,
                       const QKeySequence& atalho, std::function<bool()> f);

    TnDMClientDataSet& m_dm;
    bool m_somenteLeitura;
    QToolBar* m_barra;
    QTableView* m_grade;
    nDetalheModel* m_modelo;
    QHash<QString, QAction*> m_acoes;
    int m_listener = 0;
};
