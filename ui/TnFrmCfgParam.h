#pragma once
#include <QDialog>

class TnpqFormCfgParam;
class QTableWidget;

// The parameter-configuration dialog: the rows of a TnpqFormCfgParam (one item definition each: name,
// caption, kind of value, control, value list, required, hint) edited in a table, with rows added,
// removed and moved. OK takes the table into the rows and checks them; a bad row keeps the dialog open
// with its name cell focused.
class TnFrmCfgParam : public QDialog {
    Q_OBJECT
public:
    enum Coluna { ColNome, ColCaption, ColTipo, ColControle, ColValores, ColRequerido, ColHint, ColCount };

    explicit TnFrmCfgParam(TnpqFormCfgParam& editor, QWidget* parent = nullptr);

    QTableWidget* tabela() const { return m_tabela; }
    // A new row at the end (name "Campo" + its number), made current.
    int IncluirLinha();
    void ExcluirLinha(int row);
    void MoverLinha(int from, int to);
    // Fills a cell as typing or choosing in it does (kind and control by name, required "1"/"0").
    void DefinirCelula(int row, Coluna col, const QString& texto);
    // What OK does: the table into the editor's rows, checked; false (message shown) on a bad row.
    bool Confirmar();

    void accept() override;

private:
    void carregar();
    void montarLinha(int row);
    void salvarLinhas();
    TnpqFormCfgParam& m_editor;
    QTableWidget* m_tabela;
};
