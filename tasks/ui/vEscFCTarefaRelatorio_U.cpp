/*
 * Turns the fields of the active index into a row of search boxes and filters the dataset by their
 * texts. Choosing another index rebuilds the boxes through MontarBusca, which ends in Buscar;
 * typing in a box calls Buscar directly. Buscar copies the texts into m_textos and refreshes the
 * filter, and the dataset then asks aceita about its rows through OnFilterRecord.
 */
#include "vEscFCTarefaRelatorio_U.h"
#include "TnDMClientDataSet.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

TvEscFCTarefaRelatorio::TvEscFCTarefaRelatorio(nDMPtr<TnDMClientDataSet> dm, bool escolha, bool multi,
                                               QWidget* parent)
    : TnFrmConsulta(std::move(dm), escolha, multi, parent)
{
}

TvEscFCTarefaRelatorio::~TvEscFCTarefaRelatorio()
{
    // The dataset outlives the window's controls only for the module: drop the filter that reads them.
    consulta()->cds().OnFilterRecord = nullptr;
}

void TvEscFCTarefaRelatorio::Montar()
{
    TnFrmConsulta::Montar();
    // The index's own search controls replace the single incremental search.
    localizar()->hide();
    for (QLabel* l : findChildren<QLabel*>())
        if (l->buddy() == localizar())
            l->hide();
    m_barra = new QHBoxLayout;
    corpo()->insertLayout(1, m_barra);
    // Set before MontarBusca runs, since that call ends by switching the filter on.
    consulta()->cds().OnFilterRecord = [this](TnClientDataSet& ds) { return aceita(ds); };
    connect(indices(), &QComboBox::activated, this, [this] { MontarBusca(); });
    connect(filtro(), &QLineEdit::returnPressed, this, [this] { Buscar(); });
    MontarBusca();
}

void TvEscFCTarefaRelatorio::MontarBusca()
{
    // Deleting the edits also takes them out of the layout, so the loop below is left with their
    // labels.
    qDeleteAll(m_busca);
    m_busca.clear();
    while (QLayoutItem* i = m_barra->takeAt(0)) {
        delete i->widget();
        delete i;
    }
    TnClientDataSet& ds = consulta()->cds();
    QString campos;
    // The fields come from the named index if there is one, otherwise from IndexFieldNames. A list
    // such as "A;B" gives two boxes in that order, and a name the dataset lacks gives none.
    for (const nIndexDef& i : ds.Indexes())
        if (i.name == ds.IndexName())
            campos = i.fields;
    if (campos.isEmpty())
        campos = ds.IndexFieldNames();
    for (const QString& f : campos.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        TnField* campo = ds.FindField(f.trimmed());
        if (!campo)
            continue;
        auto* l = new QLabel(campo->caption() + QLatin1Char(':'), this);
        auto* e = new QLineEdit(this);
        e->setObjectName(campo->FieldName());
        e->setClearButtonEnabled(true);
        l->setBuddy(e);
        connect(e, &QLineEdit::textChanged, this, [this] { Buscar(); });
        m_barra->addWidget(l);
        m_barra->addWidget(e, 1);
        m_busca << e;
    }
    Buscar();
}

void TvEscFCTarefaRelatorio::Buscar()
{
    m_textos.clear();
    for (QLineEdit* e : std::as_const(m_busca))
        if (!e->text().trimmed().isEmpty())
            m_textos.append({e->objectName(), e->text().trimmed().toUpper()});
    // The search filter stays on whatever the expression filter box holds.
    Proteger([this] {
        consulta()->cds().Filtered = true;
        consulta()->cds().refreshFilter();
    });
}

// A row passes when every filled box is a prefix of its field, ignoring case and outer blanks:
// "alf" finds "Alfa". With no text typed, all rows pass. Rows with TIPOTAREFA 1 skip the
// comparison unless FiltrarTitulos is set.
bool TvEscFCTarefaRelatorio::aceita(TnClientDataSet& ds) const
{
    if (!FiltrarTitulos)
        if (TnField* tipo = ds.FindField(QStringLiteral("TIPOTAREFA")); tipo && tipo->asInteger() == 1)
            return true;
    for (const auto& [campo, texto] : m_textos)
        if (!ds.FieldByName(campo).asString().trimmed().toUpper().startsWith(texto))
            return false;
    return true;
}
