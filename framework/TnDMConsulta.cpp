/*
 * Turns a client data set into a read-only listing and adds a type-ahead search to it. The search
 * settles on one column, taken from the active ordering or else from the first visible text
 * column, and then leaves the move to Locate.
 */
#include "TnDMConsulta.h"
#include "nExceptions.h"

#include <QRegularExpression>

TnDMConsulta::TnDMConsulta(QObject* parent) : TnDMClientDataSet(parent)
{
    cds().LogChanges = false;
    cds().ApplyOnPost = false;
    cds().ReadOnly = true;
    TipoForm = ntfConGrid;
}

void TnDMConsulta::DataModuleCreate()
{
    TnDMClientDataSet::DataModuleCreate();
}

void TnDMConsulta::AddIndice(const QString& name, const QString& fields, const QString& caption)
{
    cds().AddIndex({name, fields, caption.isEmpty() ? fields : caption, false});
}

bool TnDMConsulta::LocalizarIncremental(const QString& texto)
{
    TnClientDataSet& c = cds();
    if (!c.Active() || texto.isEmpty())
        return false;
    QString fields = c.IndexFieldNames();
    // An index matching the active name, whatever its case, overrides IndexFieldNames.
    for (const auto& ix : c.Indexes())
        if (!c.IndexName().isEmpty() && ix.name.compare(c.IndexName(), Qt::CaseInsensitive) == 0)
            fields = ix.fields;
    // Only the leading field is searched: "NOME;CODIGO" gives "NOME".
    QString first = fields.section(QRegularExpression(QStringLiteral("[;,]")), 0, 0).trimmed();
    if (first.isEmpty()) {
        for (const auto& f : c.Fields())
            if (f->Visible && f->isText()) {
                first = f->FieldName();
                break;
            }
    }
    if (first.isEmpty())
        return false;
    TnField& f = c.FieldByName(first);
    // Text matches by prefix; other types are parsed and located without the partial-key option,
    // so a half-typed number is taken as a complete value.
    if (f.isText())
        return c.Locate(first, texto, loCaseInsensitive | loPartialKey);
    QVariant v;
    try {
        v = f.parseText(texto);
    } catch (const EnError&) {
        // Not a value of the ordered column (a name typed while the rows are in code order): the first
        // text column shown is searched instead.
        for (const auto& t : c.Fields())
            if (t->Visible && t->isText())
                return c.Locate(t->FieldName(), texto, loCaseInsensitive | loPartialKey);
        return false;
    }
    return c.Locate(first, v);
}
