/*
 * Reads and rewrites the dataset's IndexFieldNames as a list of columns, so the order itself is
 * the only state behind title clicks, and builds tab names from captions.
 */
#include "nIPaginas.h"
#include "TnClientDataSet.h"

#include <QRegularExpression>

namespace {

QStringList camposOrdem(const TnClientDataSet& ds)
{
    return ds.IndexFieldNames().split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts);
}

} // namespace

bool nOrdenarPorTitulo(TnClientDataSet& ds, const QString& campo, bool adicionar)
{
    TnField* f = ds.FindField(campo);
    if (!f || f->Calculado)
        return false;
    QStringList ordem = adicionar ? camposOrdem(ds) : QStringList();
    bool tem = false;
    for (const QString& c : std::as_const(ordem))
        tem = tem || c.trimmed().compare(f->FieldName(), Qt::CaseInsensitive) == 0;
    // A column already in the order keeps its place: with "A;B", adding b leaves "A;B" and adding
    // C gives "A;B;C". Without adicionar the list starts empty.
    if (!tem)
        ordem << f->FieldName();
    ds.setIndexFieldNames(ordem.join(QLatin1Char(';')));
    return true;
}

bool nCampoOrdena(const TnClientDataSet& ds, const QString& campo)
{
    for (const QString& c : camposOrdem(ds))
        if (c.trimmed().compare(campo, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString nNomeTab(const QString& caption)
{
    QString n = QStringLiteral("tab");
    for (const QChar c : caption)
        if (c.isLetterOrNumber())
            n += c;
    return n;
}
