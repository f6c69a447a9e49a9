/*
 * Builds the database state the document tests start from and gives them helpers to read rows, add
 * requests and capture refusals. SetUp registers the classes, creates the schema, inserts the
 * sample rows and publishes the test's connection in the shared nAplicacao instance. TearDown
 * withdraws the shared dialogs and connection before the base class finishes.
 */
#include "DocumentoFixture.h"

#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "nDialogs.h"
#include "nExceptions.h"

void DocumentoTest::SetUp()
{
    register_documents(QStringLiteral("vEscCad"), true);
    suiteRegisterClasses();
    DbTest::SetUp();
    // A skipped test still returns here normally, so a derived SetUp has to check IsSkipped again
    // before it uses the connection.
    if (IsSkipped())
        return;
    createSchema();
    // Companies come before branches, and both, with the types, before the links that name them.
    // The text passes through fromUtf8 because "Alvará" is not plain ASCII.
    for (const char* sql : {
             "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (1, 'Alfa')",
             "insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (2, 'Beta')",
             "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 1, 'Alfa Matriz')",
             "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (1, 2, 'Alfa Filial')",
             "insert into ESTAB (CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB) values (2, 1, 'Beta Matriz')",
             "insert into TIPODOCTO (CODIGOTIPODOCTO, DESCRTIPODOCTO, DIASEMISSAODOCTO, DIASVALIDADE, PAGINAINTERNET) "
             "values (1, 'CND Federal', 30, 365, 'www.cnd.gov.br')",
             "insert into TIPODOCTO (CODIGOTIPODOCTO, DESCRTIPODOCTO, DIASEMISSAODOCTO, DIASVALIDADE, PAGINAINTERNET) "
             "values (2, 'FGTS', 3, 30, 'https://crf.caixa.gov.br/consulta')",
             "insert into TIPODOCTO (CODIGOTIPODOCTO, DESCRTIPODOCTO, DIASEMISSAODOCTO, DIASVALIDADE) values (3, 'Alvará', 0, 0)",
             "insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (1, 1, 1)",
             "insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (1, 1, 2)",
             "insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (1, 1, 3)",
             "insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (1, 2, 1)",
         })
        con().exec(QString::fromUtf8(sql));
    nAplicacao::instance().setConexao(&con());
}

void DocumentoTest::TearDown()
{
    // Tests install an nScriptedDialogs that lives on their own stack; it is gone by now, so the
    // global pointer must be dropped.
    nSetDialogs(nullptr);
    nAplicacao::instance().setConexao(nullptr);
    DbTest::TearDown();
}

QStringList DocumentoTest::linhas(const QString& sql)
{
    QStringList out;
    nQuery q(con(), sql);
    q.exec();
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i) {
            const QVariant v = q.value(i);
            // Null is tested first, so an empty date gives "-" too. Dates are recognised by the
            // column name starting with DATA, not by type, so an alias changes the format:
            // DATASOLICDOCTO gives "01/12/2024".
            if (v.isNull())
                cols << QStringLiteral("-");
            else if (q.columnName(i).startsWith(QLatin1String("DATA")))
                cols << q.asDate(q.columnName(i)).toString(QStringLiteral("dd/MM/yyyy"));
            else
                cols << v.toString().trimmed();
        }
        out << cols.join(QLatin1Char(' '));
    }
    return out;
}

void DocumentoTest::solicitacao(int empresa, int estab, int tipo, const char* data, const char* solicitado)
{
    con().query("insert into DOCTOSOLIC (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO, DATASOLICDOCTO, SOLICITADO) values "
                "(:e, :s, :t, :d, :sol)")
        .bind("e", empresa)
        .bind("s", estab)
        .bind("t", tipo)
        .bind("d", dt(data))
        .bind("sol", solicitado)
        .exec();
}

// EnField is caught first to keep the field name in front, as in "DATAVCTODOCTO: ..."; another
// EnError gives its message alone. Exceptions outside these two reach the test.
QString DocumentoTest::recusa(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo)
{
    try {
        dm.post(valores, modo);
        return {};
    } catch (const EnField& e) {
        return e.fieldName() + QStringLiteral(": ") + e.message();
    } catch (const EnError& e) {
        return e.message();
    }
}
