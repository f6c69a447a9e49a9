/*
 * Builds the database the stock tests start from and reads it back as text they can compare. SetUp
 * registers the classes, lets the base class prepare the connection, creates the schema, inserts
 * the seed rows and hands the connection to the application; TearDown withdraws it before the base
 * class finishes. linhas and contar query that connection directly, so they see what reached the
 * tables and not what a dataset holds in memory.
 */
#include "EstoqueFixture.h"
#include "RegistroTeste.h"

#include "SuiteClasses.h"
#include "nAplicacao.h"
#include "nExceptions.h"
#include "nRegistry.h"

void EstoqueTest::SetUp()
{
    register_stock(QStringLiteral("vEscCad"), true);
    suiteRegisterClasses();
    DbTest::SetUp();
    // A skip in the base class ends just that function, so without this check the schema would be
    // created after the test was already given up.
    if (IsSkipped())
        return;
    createSchema();
    // Parent rows come before the rows that name them. Client 8 holds service 6 by contract and
    // client 7 does not, a difference the requisition tests rely on.
    for (const char* sql : {
             "insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (1, 'UN', 'Unidade')",
             "insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (2, 'CX', 'Caixa')",
             "insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (3, 'RM', 'Resma')",
             "insert into UNIDMEDCONVERSAO (CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO) values (2, 1, 12)",
             "insert into UNIDMEDCONVERSAO (CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO) values (3, 1, 500)",
             "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT) values (6, 'Cópias', 0.5)",
             "insert into SERVICOESCRIT (CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, VALORSERVICOESCRIT) values (8, 'Encadernação', 4)",
             "insert into MATLESCRIT (CODIGOMATLESCRIT, DESCRMATLESCRIT, CODIGOUNIDMED, ESTOQUEMINIMO, ESTOQUEMAXIMO, "
             "CODIGOSERVICOESCRIT) values (1, 'Papel A4', 3, 10, 50, 6)",
             "insert into MATLESCRIT (CODIGOMATLESCRIT, DESCRMATLESCRIT, CODIGOUNIDMED, ESTOQUEMINIMO, ESTOQUEMAXIMO) "
             "values (2, 'Toner', 1, 2, 6)",
             "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL) values (10, 'Papelaria Central', 2, "
             "'11222333000181')",
             "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (7, 'Cliente Sete')",
             "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE) values (8, 'Cliente Oito')",
             "insert into CLIENTESERVICOESCRIT (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT) values (1, 8, 6)",
             "insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (1, 'Administrador')",
         })
        con().exec(QString::fromUtf8(sql));
    con().setCodigoUsuario(1);
    // Modules created by class name inside the hooks (the payable, the conversion) use the application's.
    nAplicacao::instance().setConexao(&con());
}

void EstoqueTest::TearDown()
{
    // Withdrawn first, so that the application does not keep pointing at the connection while the
    // base class tears down.
    nAplicacao::instance().setConexao(nullptr);
    DbTest::TearDown();
}

QStringList EstoqueTest::linhas(const QString& sql)
{
    QStringList out;
    nQuery q(con(), sql);
    q.exec();
    while (q.next()) {
        QStringList cols;
        for (int i = 0; i < q.columnCount(); ++i) {
            // The column name decides the format, so an aliased or computed column needs a
            // matching prefix to be read as a decimal or a date. A DATA column loses its time of
            // day.
            const QString nome = q.columnName(i);
            const QVariant v = q.value(i);
            if (v.isNull())
                cols << QStringLiteral("-");
            else if (nome.startsWith(QLatin1String("ESTOQUE")) || nome.startsWith(QLatin1String("QTDE")) || nome.startsWith(QLatin1String("VALOR")) ||
                     nome.startsWith(QLatin1String("TOTAL")) || nome.startsWith(QLatin1String("QTDADE")))
            {
                QString t = q.asDecimal(nome).toString();
                // Zeros are cut only behind a decimal point: "12.500" gives "12.5" and "12.000"
                // gives "12", while a plain "100" must stay whole.
                if (t.contains(QLatin1Char('.'))) {
                    while (t.endsWith(QLatin1Char('0')))
                        t.chop(1);
                    if (t.endsWith(QLatin1Char('.')))
                        t.chop(1);
                }
                cols << t;
            }
            else if (nome.startsWith(QLatin1String("DATA")))
                cols << q.asDate(nome).toString(QStringLiteral("dd/MM/yyyy"));
            else
                cols << q.asString(nome).trimmed();
        }
        out << cols.join(QLatin1Char(' '));
    }
    return out;
}

int EstoqueTest::contar(const QString& tabela, const QString& cond)
{
    nQuery q(con(), QStringLiteral("select count(*) N from ") + tabela + (cond.isEmpty() ? QString() : QStringLiteral(" where ") + cond));
    q.exec();
    // A query without a row gives -1, which cannot be mistaken for a real count of zero.
    return q.next() ? q.asInt(QStringLiteral("N")) : -1;
}

QString EstoqueTest::recusa(TnDMClientDataSet& dm, const nCamposDigitados& valores, nModoPost modo)
{
    return nRecusaPostTeste(dm, valores, modo);
}
