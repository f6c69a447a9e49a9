/*
 * Checks the database schema at two levels. The plain tests read only the table declarations in
 * the shared registry, while the parameterised ones run SQL on a live connection. They cover the
 * consistency of the declarations, the building and rebuilding of the database, the refusal of
 * duplicate keys and the exact storage of values. Expected tables and columns come from the same
 * registry that initialisation uses, so a declaration and the table built from it are compared
 * directly. The type test builds its own private schema instead, leaving the shared one untouched.
 */
#include "DbTest.h"
#include "nExceptions.h"
#include "nSQL.h"
#include "nSchema.h"
#include "vEscInit.h"
#include "vEscSchema.h"

#include <QSet>

namespace {

// Returns the first column of the first row, or -1 when there is no row, a value that no count can
// take. The column is looked up by the name the result reports, because engines name an unaliased
// count(*) or max() differently.
long long contar(nDMConexao& con, const QString& sql)
{
    nQuery q(con, sql);
    q.exec();
    return q.next() ? q.asLongLong(q.columnName(0)) : -1;
}

} // namespace

// The declarations themselves: key columns exist and are required, index columns exist, names are
// unique. Catches typos in any area's declarations before a database does.
TEST(SchemaDeclarationTest, TablesKeysAndIndexesAreConsistent)
{
    vescRegisterSchema();
    // Kept outside the table loop because index names must be unique across the whole schema,
    // whereas the column set starts afresh for each table. Names are folded to upper case, so two
    // that differ only in case count as repeated.
    QSet<QString> indexNames;
    for (const nTable& t : nSchema::instance().tables()) {
        SCOPED_TRACE(t.name.toStdString());
        QSet<QString> columns;
        for (const nColumn& c : t.columns) {
            EXPECT_FALSE(columns.contains(c.name)) << "repeated column " << c.name.toStdString();
            columns.insert(c.name);
        }
        for (const QString& k : t.primaryKey) {
            const nColumn* c = t.column(k);
            // Has to be an ASSERT since the pointer is dereferenced next; the index check below
            // only compares its pointer and can carry on after a failure.
            ASSERT_NE(c, nullptr) << "key column " << k.toStdString();
            EXPECT_TRUE(c->notNull) << "key column " << k.toStdString() << " must be required";
        }
        for (const nIndex& i : t.indexes) {
            EXPECT_FALSE(indexNames.contains(i.name.toUpper())) << "repeated index " << i.name.toStdString();
            indexNames.insert(i.name.toUpper());
            for (const QString& c : i.columns)
                EXPECT_NE(t.column(c), nullptr) << "index " << i.name.toStdString() << " column " << c.toStdString();
        }
    }
}

// The general stand-ins and the module's own tables of documents, printing, contacts, corporate
// records, costs, stock, agenda and organisation are all registered, with the columns other areas use.
TEST(SchemaDeclarationTest, GeneralAndOwnTablesAreRegistered)
{
    vescRegisterSchema();
    const QStringList tabelas = {
        "EMPRESA", "ESTAB", "ESTADO", "MUNICIPIO", "NATURJURIDICA", "TIPOLOGRADOURO", "ORGAOEMISSOR",
        "HISTORICOEMPRESA", "TABELAFERIADO", "FERIADO", "USUARIO", "DIREITOUSUARIO", "OPCAOSISTEMA", "SOCIO",
        "CONTADOR", "CFGEMPRESAGEM", "PESSOA", "CLIENTE", "PESSOAFINANCEIRO", "SERVICOESCRIT",
        "CLIENTESERVICOESCRIT", "SERVICOVARIAVEL", "SERVICONOTA", "SERVICONOTAITEM", "IMPOSTO",
        "SERVICONOTAIMPOSTO", "CONTARECEBER", "CONTARECEBIDA", "FPRCAIXA", "PAGCAB",
        "TIPODOCTO", "DOCTOESTAB", "DOCTOSOLIC", "DOCTOEMIT", "TIPOFORMULARIO", "TIPOFORMULARIOOBJETO",
        "IMPRESSAORELAT", "CONTATO", "CONTATOTIPO", "CONTATOFORMA", "CONTATOFONE", "CONTATOHISTORICO",
        "TIPOCONTRSOCIAL", "CONTRATOSOCIAL", "CONTRSOCIALSOCIO", "MODELOCONTRATO", "ATASOCIO", "CUSTOESCRIT",
        "CUSTOESCRITFIXO", "CUSTOESCRITAPONT", "CUSTOESCRITDEPART", "CFGESTABORG", "TOTALCUSTO",
        "TOTALCUSTOAPONT", "MATLESCRIT", "UNIDADEMEDIDA", "UNIDMEDCONVERSAO", "NOTAENTRESCRIT", "ITEMNEESCRIT",
        "REQESTALMOX", "REQITEMESTALMOX", "AGENDAUSUARIO", "CFGEMPRESAORG"};
    for (const QString& t : tabelas) {
        const nTable* tabela = nSchema::instance().table(t);
        ASSERT_NE(tabela, nullptr) << t.toStdString();
        EXPECT_FALSE(tabela->primaryKey.isEmpty()) << t.toStdString() << " has no key";
    }

    // One expected column: its declared type and, in the last field, whether it must be declared
    // not null.
    struct Caso {
        const char* tabela;
        const char* coluna;
        nColType tipo;
        bool obrigatoria;
    };
    const Caso casos[] = {
        {"USUARIO", "HORADIARIA", nColType::Integer, false},
        {"USUARIO", "PASSWORDHASH", nColType::Varchar, false},
        {"DIREITOUSUARIO", "NOMEACAO", nColType::Varchar, true},
        {"ESTAB", "CODIGOTABFERIADO", nColType::SmallInt, false},
        {"FERIADO", "DATAFERIADO", nColType::Date, true},
        {"OPCAOSISTEMA", "TEMPOOCIOSIDADE", nColType::Integer, false},
        {"CONTATOHISTORICO", "DATAHORACONTATO", nColType::Timestamp, true},
        {"TIPOFORMULARIOOBJETO", "CODIGOOBJETO", nColType::BigInt, true},
        {"DOCTOSOLIC", "SOLICITADO", nColType::YesNo, true},
        {"TOTALCUSTOAPONT", "QTDEIMPRESSAO", nColType::Integer, false},
        {"CUSTOESCRITAPONT", "VALORUNITCUSTO", nColType::Numeric, true},
        {"AGENDAUSUARIO", "MENSAGEMTAREFA", nColType::Varchar, false},
    };
    for (const Caso& c : casos) {
        const nTable* t = nSchema::instance().table(c.tabela);
        ASSERT_NE(t, nullptr) << c.tabela;
        const nColumn* col = t->column(c.coluna);
        ASSERT_NE(col, nullptr) << c.tabela << "." << c.coluna;
        EXPECT_EQ(col->type, c.tipo) << c.tabela << "." << c.coluna;
        EXPECT_EQ(col->notNull, c.obrigatoria) << c.tabela << "." << c.coluna;
    }
    // Used without a null check because the loops above have already asserted that this table
    // exists. Keep it in those lists if they are edited.
    const nTable* direito = nSchema::instance().table("DIREITOUSUARIO");
    // The list comparison is sensitive to order, so swapping the two key columns fails as well as
    // dropping one.
    EXPECT_EQ(direito->primaryKey, QStringList({"CODIGOUSUARIO", "NOMEACAO"}));
}

// Adds nothing to the base fixture; its own name groups the parameterised tests below into one
// suite.
class SchemaTest : public DbTest {};

TEST_P(SchemaTest, InitCreatesEveryTableAndRunsAgainWithoutChanges)
{
    vescInitDatabase(con());
    for (const nTable& t : nSchema::instance().tables()) {
        ASSERT_TRUE(con().tableExists(t.name)) << t.name.toStdString();
        // The false condition returns no rows, yet the executed query still describes its columns,
        // which is all the loop below needs.
        nQuery q(con(), QStringLiteral("select * from %1 where 1=0").arg(t.name));
        q.exec();
        for (const nColumn& c : t.columns)
            EXPECT_GE(q.record().indexOf(c.name), 0) << t.name.toStdString() << "." << c.name.toStdString();
    }
    EXPECT_EQ(contar(con(), "select count(*) from USUARIO"), 1);
    // Two field names joined by a semicolon come back as a list, whose size is asserted before it
    // is indexed. The first user starts with a null password hash.
    const QVariantList admin = PegarValorCampo(con(), "USUARIO", "NOMEUSUARIO;PASSWORDHASH", "CODIGOUSUARIO = 1").toList();
    ASSERT_EQ(admin.size(), 2);
    EXPECT_EQ(admin[0].toString(), QStringLiteral("Administrador"));
    EXPECT_TRUE(admin[1].isNull());
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), QStringLiteral("9.99.999"));

    // The office's own rows and settings survive a second run.
    con().exec("insert into EMPRESA (CODIGOEMPRESA, NOMEEMPRESA) values (7, 'Sete')");
    // Code 2 sits beside the initial user with code 1, so a total of 2 after the second run shows
    // that the initial user was not added again and this one was not removed.
    con().exec("insert into USUARIO (CODIGOUSUARIO, NOMEUSUARIO) values (2, 'Ana')");
    // Differs from the initial 9.99.999, so a second run that rewrote the defaults would be
    // noticed.
    con().exec("update OPCAOSISTEMA set MASCCLASSIFTAREFA = '99.999'");
    vescInitDatabase(con());
    EXPECT_EQ(contar(con(), "select count(*) from EMPRESA"), 1);
    EXPECT_EQ(contar(con(), "select count(*) from USUARIO"), 2);
    EXPECT_EQ(contar(con(), "select count(*) from OPCAOSISTEMA"), 1);
    EXPECT_EQ(PegarValorCampo(con(), "OPCAOSISTEMA", "MASCCLASSIFTAREFA").toString(), QStringLiteral("99.999"));
    // Two runs at the same version must leave a single version row, not one per run.
    EXPECT_EQ(contar(con(), "select count(*) from VESCVERSAOBANCO"), 1);
    EXPECT_EQ(contar(con(), "select max(VERSAO) from VESCVERSAOBANCO"), nSchema::instance().version());
}

TEST_P(SchemaTest, CompositeKeysRefuseDuplicates)
{
    createSchema();
    struct Caso {
        const char* insert;
    };
    const Caso casos[] = {
        {"insert into FERIADO (CODIGOTABFERIADO, DATAFERIADO) values (1, '2025-12-25')"},
        {"insert into DOCTOESTAB (CODIGOEMPRESA, CODIGOESTAB, CODIGOTIPODOCTO) values (1, 2, 3)"},
        {"insert into DIREITOUSUARIO (CODIGOUSUARIO, NOMEACAO, DIREITO) values (2, 'actTvEscDMTarefa', 56)"},
        {"insert into CONTATOFONE (CODIGOCONTATO, DDD, FONE) values (10, 11, 33334444)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.insert);
        // The first execution must succeed: an exception here escapes and fails the test. That way
        // the error expected from the identical second statement comes from the repeated key and
        // not from a bad insert.
        con().exec(c.insert);
        EXPECT_THROW(con().exec(c.insert), EnDatabaseError);
    }
    // A telephone inserted without extension takes 0, so its four-part key is complete.
    EXPECT_EQ(PegarValorCampo(con(), "CONTATOFONE", "RAMAL", "CODIGOCONTATO = 10").toInt(), 0);
}

// One column of every declared type, written and read back through the connection on each engine.
TEST_P(SchemaTest, EveryColumnTypeRoundTrips)
{
    using namespace ncol;
    // A local schema keeps VESCTIPOS out of the shared registry, which other tests walk table by
    // table.
    nSchema s;
    // Defaults are written as SQL text, so the character default '1' carries its own quotes while
    // 0 and -1 stand bare. SIT, VAL and MOD are required and rely on these defaults later.
    s.addTables({{"VESCTIPOS",
                  {integer("ID", true), smallint("PEQ"), integer("INTEIRO"), bigint("GRANDE"), numeric("DINHEIRO", 18, 2),
                   numeric("QTDE", 18, 9), varchar("TEXTO", 100), chr("FIXO", 3), yesno("SIMNAO"), date("DATA"),
                   timestamp("MOMENTO"), memo("NOTA"), blob("BINARIO"), yesno("SIT", true, "'1'"),
                   numeric("VAL", 18, 2, true, "0"), smallint("MOD", true, "-1")},
                  {"ID"}, {}, "teste"}});
    s.createOrUpgrade(con());

    // Builds a little over 300,000 characters, far beyond an ordinary varchar, with accents,
    // quotes, semicolons and line breaks throughout.
    QString nota;
    for (int i = 0; i < 7000; ++i)
        nota += QStringLiteral("Linha %1: ação, vírgula; 'aspas' \"duplas\"\n").arg(i);
    // Each byte value from 0 to 255 appears four times. The zero bytes would cut the data short if
    // it were handled as a C string.
    QByteArray bytes;
    for (int i = 0; i < 1024; ++i)
        bytes.append(char(i % 256));
    // Mixes quotes, a semicolon and the SQL comment mark, and ends in a space so that trimming
    // would show up.
    const QString texto = QStringLiteral("Ação 'ç' \"x\" ; -- ü € ");

    // Decimals are held as text and parsed by nDecimal for both writing and comparing, so no
    // floating-point literal can blur the expected value.
    struct Linha {
        int id;
        int peq;
        int inteiro;
        long long grande;
        const char* dinheiro;
        const char* qtde;
        QString texto;
        QString fixo;
        QString simnao;
        QDate data;
        QDateTime momento;
    };
    // Values sit at the edges: the 16-bit and 32-bit limits, a leap day, and 9007199254740993,
    // which is 2^53 + 1 and would become 9007199254740992 if it passed through a double. The
    // smallest integer is written as a subtraction because 2147483648 does not fit an int. In the
    // second row, rounding 23:59:59.999 to whole seconds would move it into the year 2000.
    const Linha linhas[] = {
        {1, 32767, 2147483647, 9007199254740993LL, "9999999999999.99", "123456.123456789", texto, "ABC", "1",
         QDate(2024, 2, 29), QDateTime(QDate(2025, 3, 31), QTime(10, 15, 30, 250))},
        {2, -32768, -2147483647 - 1, -9007199254740993LL, "-0.01", "0.000000001", QString(), "XYZ", "0",
         QDate(1900, 1, 1), QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999))},
    };
    nQuery ins(con(), "insert into VESCTIPOS (ID, PEQ, INTEIRO, GRANDE, DINHEIRO, QTDE, TEXTO, FIXO, SIMNAO, DATA, MOMENTO, "
                      "NOTA, BINARIO) values (:ID, :PEQ, :INTEIRO, :GRANDE, :DINHEIRO, :QTDE, :TEXTO, :FIXO, :SIMNAO, "
                      ":DATA, :MOMENTO, :NOTA, :BINARIO)");
    for (const Linha& l : linhas) {
        // The same statement is bound again for each row. A null string is turned into an empty
        // QVariant so that TEXTO is stored as NULL and not as an empty string.
        ins.bind("ID", l.id).bind("PEQ", l.peq).bind("INTEIRO", l.inteiro).bind("GRANDE", l.grande)
            .bind("DINHEIRO", nDecimal::parse(l.dinheiro)).bind("QTDE", nDecimal::parse(l.qtde))
            .bind("TEXTO", l.texto.isNull() ? QVariant() : QVariant(l.texto)).bind("FIXO", l.fixo)
            .bind("SIMNAO", l.simnao).bind("DATA", l.data).bind("MOMENTO", l.momento).bind("NOTA", nota)
            .bind("BINARIO", QVariant(bytes))
            .exec();
    }
    con().exec("insert into VESCTIPOS (ID) values (3)");

    // The order by ID makes the rows arrive in the same sequence as the array they are compared
    // with.
    nQuery q(con(), "select * from VESCTIPOS order by ID");
    q.exec();
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.id);
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.asInt("PEQ"), l.peq);
        EXPECT_EQ(q.asInt("INTEIRO"), l.inteiro);
        EXPECT_EQ(q.asLongLong("GRANDE"), l.grande);
        EXPECT_EQ(q.asDecimal("DINHEIRO"), nDecimal::parse(l.dinheiro));
        EXPECT_EQ(q.asDecimal("QTDE"), nDecimal::parse(l.qtde));
        // Needed beside the string comparison, because Qt treats a null QString and an empty one
        // as equal.
        EXPECT_EQ(q.isNull("TEXTO"), l.texto.isNull());
        EXPECT_EQ(q.asString("TEXTO"), l.texto.isNull() ? QString() : l.texto);
        EXPECT_EQ(q.asString("FIXO"), l.fixo);
        EXPECT_EQ(q.asString("SIMNAO"), l.simnao);
        EXPECT_EQ(q.asDate("DATA"), l.data);
        EXPECT_EQ(q.asDateTime("MOMENTO"), l.momento);
        EXPECT_EQ(q.asString("NOTA"), nota);
        EXPECT_EQ(q.value("BINARIO").toByteArray(), bytes);
        // Defaults of the columns left out of the insert.
        EXPECT_EQ(q.asString("SIT"), QStringLiteral("1"));
        EXPECT_EQ(q.asDecimal("VAL"), nDecimal(0));
        EXPECT_EQ(q.asInt("MOD"), -1);
    }
    ASSERT_TRUE(q.next());
    // Row 3 was inserted with only its ID, so optional columns must stay null; an unset SIMNAO,
    // for instance, must not turn into "0".
    for (const char* c : {"PEQ", "INTEIRO", "GRANDE", "DINHEIRO", "QTDE", "TEXTO", "FIXO", "SIMNAO", "DATA", "MOMENTO",
                          "NOTA", "BINARIO"})
        EXPECT_TRUE(q.isNull(c)) << c;
    EXPECT_EQ(q.asString("SIT"), QStringLiteral("1"));
    EXPECT_FALSE(q.next());
}

// Parameterised tests are only patterns until their suite is instantiated, so the TEST_P cases
// above depend on this line to run.
VESC_DB_TEST_SUITE(SchemaTest);
