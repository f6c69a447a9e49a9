/*
 * Edits the rows of a TnpqFormCfgParam through a table whose cells are only a working copy.
 * carregar and montarLinha copy the editor into the cells, and salvarLinhas copies the cells back,
 * row by row at the same index. Adding, removing and moving a row each save the cells first and
 * then change the editor, so typed text survives the redraw and both sides keep the same number of
 * rows. OK goes through accept and Confirmar, which save, validate and close the dialog only when
 * nothing was refused.
 */
#include "TnFrmCfgParam.h"
#include "TnpqPowerParam.h"
#include "nDialogs.h"
#include "nExceptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The entries offered in the Tipo combo, in this order. Their nParTypeName texts are parsed back
// by salvarLinhas, so a kind missing here cannot be chosen in the dialog.
const nParType kTipos[] = {nParType::String, nParType::Integer, nParType::Decimal, nParType::Date,
                           nParType::MonthYear, nParType::DateTime, nParType::Boolean, nParType::List};
const nCtrlType kControles[] = {nCtrlType::Edit, nCtrlType::Combo, nCtrlType::CheckList, nCtrlType::Date,
                                nCtrlType::MonthYear, nCtrlType::Memo, nCtrlType::Consult, nCtrlType::CheckBox,
                                nCtrlType::Radio, nCtrlType::File, nCtrlType::Html, nCtrlType::None};
} // namespace

TnFrmCfgParam::TnFrmCfgParam(TnpqFormCfgParam& editor, QWidget* parent) : QDialog(parent), m_editor(editor)
{
    setWindowTitle(QStringLiteral("Configuração de Campos"));
    resize(860, 360);
    auto* lay = new QVBoxLayout(this);
    m_tabela = new QTableWidget(0, ColCount, this);
    m_tabela->setObjectName(QStringLiteral("tblCampos"));
    m_tabela->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Título"), QStringLiteral("Tipo"),
                                         QStringLiteral("Controle"), QStringLiteral("Valores (Nome=Valor;...)"),
                                         QStringLiteral("Obrigatório"), QStringLiteral("Dica")});
    m_tabela->horizontalHeader()->setStretchLastSection(true);
    m_tabela->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(m_tabela, 1);

    auto* botoes = new QHBoxLayout;
    auto botao = [&](const QString& t, auto fn) {
        auto* b = new QPushButton(t, this);
        // A push button in a QDialog is auto-default, so Enter in the dialog could otherwise press
        // Incluir or Excluir.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, fn);
        botoes->addWidget(b);
    };
    botao(QStringLiteral("&Incluir"), [this] { IncluirLinha(); });
    botao(QStringLiteral("&Excluir"), [this] { ExcluirLinha(m_tabela->currentRow()); });
    botao(QStringLiteral("&Subir"), [this] { MoverLinha(m_tabela->currentRow(), m_tabela->currentRow() - 1); });
    botao(QStringLiteral("&Descer"), [this] { MoverLinha(m_tabela->currentRow(), m_tabela->currentRow() + 1); });
    botoes->addStretch(1);
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(ok, &QDialogButtonBox::accepted, this, &TnFrmCfgParam::accept);
    connect(ok, &QDialogButtonBox::rejected, this, &TnFrmCfgParam::reject);
    botoes->addWidget(ok);
    lay->addLayout(botoes);
    carregar();
}

void TnFrmCfgParam::carregar()
{
    m_tabela->setRowCount(m_editor.Count());
    for (int r = 0; r < m_editor.Count(); ++r)
        montarLinha(r);
}

void TnFrmCfgParam::montarLinha(int r)
{
    const TnpqParamItem& it = m_editor.Item(r);
    m_tabela->setItem(r, ColNome, new QTableWidgetItem(it.Alias()));
    m_tabela->setItem(r, ColCaption, new QTableWidgetItem(it.Caption()));
    auto* tipo = new QComboBox(m_tabela);
    for (nParType t : kTipos)
        tipo->addItem(nParTypeName(t));
    // The combo is not editable, so this selects the entry with that text and adds none.
    tipo->setCurrentText(nParTypeName(it.ParType()));
    m_tabela->setCellWidget(r, ColTipo, tipo);
    auto* ctrl = new QComboBox(m_tabela);
    for (nCtrlType c : kControles)
        ctrl->addItem(nCtrlTypeName(c));
    ctrl->setCurrentText(nCtrlTypeName(it.CtrlType()));
    m_tabela->setCellWidget(r, ColControle, ctrl);
    m_tabela->setItem(r, ColValores, new QTableWidgetItem(it.CtrlNameValues().join(QLatin1Char(';'))));
    auto* req = new QTableWidgetItem;
    // Leaving out Qt::ItemIsEditable makes this cell a plain check box with no text to type.
    req->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    req->setCheckState(it.Requerid() ? Qt::Checked : Qt::Unchecked);
    m_tabela->setItem(r, ColRequerido, req);
    m_tabela->setItem(r, ColHint, new QTableWidgetItem(it.Hint()));
}

// The table's cells into the editor's rows (the rows keep what the table does not show).
void TnFrmCfgParam::salvarLinhas()
{
    for (int r = 0; r < m_tabela->rowCount() && r < m_editor.Count(); ++r) {
        TnpqParamItem& it = m_editor.Item(r);
        it.setAlias(m_tabela->item(r, ColNome)->text().trimmed());
        it.setCaption(m_tabela->item(r, ColCaption)->text());
        nParType t;
        // t is only read after a successful parse; a text nParseParType refuses leaves the row's
        // kind as it was.
        if (nParseParType(static_cast<QComboBox*>(m_tabela->cellWidget(r, ColTipo))->currentText(), &t))
            it.setParType(t);
        nCtrlType c;
        if (nParseCtrlType(static_cast<QComboBox*>(m_tabela->cellWidget(r, ColControle))->currentText(), &c))
            it.setCtrlType(c);
        it.setCtrlNameValues(m_tabela->item(r, ColValores)->text().trimmed());
        it.setRequerid(m_tabela->item(r, ColRequerido)->checkState() == Qt::Checked);
        it.setHint(m_tabela->item(r, ColHint)->text());
    }
}

int TnFrmCfgParam::IncluirLinha()
{
    salvarLinhas();
    const int r = m_editor.Count();
    // With three rows r is 3, and the new one is named Campo4 at index 3.
    m_editor.AddItem(QStringLiteral("Campo%1").arg(r + 1));
    m_tabela->setRowCount(r + 1);
    montarLinha(r);
    m_tabela->setCurrentCell(r, ColNome);
    return r;
}

void TnFrmCfgParam::ExcluirLinha(int row)
{
    // currentRow is -1 while no row is current, and such a call is ignored.
    if (row < 0 || row >= m_editor.Count())
        return;
    salvarLinhas();
    m_editor.DeleteItem(row);
    carregar();
    // Keeps the cursor near the removed row: deleting row 2 of three leaves two, and qMin(2, 1)
    // makes row 1 current. With none left the index is -1, so no cell is.
    m_tabela->setCurrentCell(qMin(row, m_tabela->rowCount() - 1), ColNome);
}

void TnFrmCfgParam::MoverLinha(int from, int to)
{
    // Subir on the first row asks for -1 and Descer on the last asks for Count(), and both end
    // here without a change.
    if (from < 0 || to < 0 || from >= m_editor.Count() || to >= m_editor.Count())
        return;
    salvarLinhas();
    m_editor.MoveItem(from, to);
    carregar();
    m_tabela->setCurrentCell(to, ColNome);
}

void TnFrmCfgParam::DefinirCelula(int row, Coluna col, const QString& texto)
{
    // Only the kind and control columns hold cell widgets, so for the others the cast gives null
    // and the item is written.
    if (auto* cb = qobject_cast<QComboBox*>(m_tabela->cellWidget(row, col)))
        cb->setCurrentText(texto);
    else if (col == ColRequerido)
        m_tabela->item(row, col)->setCheckState(texto == QLatin1String("1") ? Qt::Checked : Qt::Unchecked);
    else
        m_tabela->item(row, col)->setText(texto);
}

bool TnFrmCfgParam::Confirmar()
{
    try {
        salvarLinhas();
        m_editor.Validate();
        return true;
    } catch (const EnParam& e) {
        // The refused row is found by name, trimmed on both sides; when several rows share it, the
        // first becomes current.
        for (int r = 0; r < m_tabela->rowCount(); ++r)
            if (m_tabela->item(r, ColNome)->text().trimmed() == e.alias().trimmed()) {
                m_tabela->setCurrentCell(r, ColNome);
                break;
            }
        nShowMessage(e.message());
    } catch (const EnError& e) {
        nShowMessage(e.message());
    }
    return false;
}

void TnFrmCfgParam::accept()
{
    if (Confirmar())
        QDialog::accept();
}
