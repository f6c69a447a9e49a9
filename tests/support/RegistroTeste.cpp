/*
 * Turns query rows, dataset rows and refused posts into plain strings that a test can compare with
 * literals.
 */
#include "RegistroTeste.h"

#include "nExceptions.h"

QStringList nLinhasTeste(nDMConexao& con, const QString& sql)
{
    QStringList out;
    nQuery q(con, sql);
    q.exec();
    while (q.next()) {
        QStringList cols;
        // Text is trimmed here, unlike in nLinhasDataSetTeste; "-" keeps a null apart from an
        // empty text.
        for (int i = 0; i < q.columnCount(); ++i)
            cols << (q.value(i).isNull() ? QStringLiteral("-") : q.asString(q.columnName(i)).trimmed());
        out << cols.join(QLatin1Char(' '));
    }
    return out;
}

QStringList nLinhasDataSetTeste(TnClientDataSet& ds, const QStringList& campos)
{
    QStringList out;
    const nBookmark b = ds.GetBookmark();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList cols;
        for (const QString& c : campos) {
            const TnField& f = ds.FieldByName(c);
            cols << (f.isNull() ? QStringLiteral("-") : f.asString());
        }
        out << cols.join(QLatin1Char(' '));
    }
    // With no valid starting bookmark the cursor stays at the end.
    if (b >= 0 && ds.BookmarkValid(b))
        ds.GotoBookmark(b);
    return out;
}

QString nRecusaPostTeste(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo)
{
    // EnField is caught first because the EnError handler would drop the field name; other
    // exceptions reach the test.
    try {
        dm.post(valores, modo);
    } catch (const EnField& e) {
        return e.fieldName() + QStringLiteral(": ") + e.message();
    } catch (const EnError& e) {
        return e.message();
    }
    return {};
}
