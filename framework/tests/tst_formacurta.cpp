/*
 * Tests data modules that state only what the schema cannot tell. A table declared in nSchema
 * supplies columns, key, order, required flags and defaults, and the meta-object supplies the
 * class name; the module's own statements are laid over these. The fixture declares the table,
 * creates it on the database and registers the classes, after which modules are created by name,
 * given a connection and opened. A long-form module and a registry test complete the picture.
 */
#include "DbTest.h"
#include "TnDMClientDataSet.h"
#include "TnDMConsulta.h"
#include "nAcaoDef.h"
#include "nExceptions.h"
#include "nRegistry.h"
#include "nSchema.h"

// Registrations written in the short form: every fact the schema or the meta-object already holds is
// derived, and what a module states itself still wins.

class TTstDMCurto : public TnDMClientDataSet {
    Q_OBJECT
public:
    explicit TTstDMCurto(QObject* parent = nullptr) : TnDMClientDataSet(parent)
    {
        setTabela(QStringLiteral("TSTCURTO"));
        // The menu entry carries no name; GerarPrincAction derives it from the class. Modulo 2 is
        // what the test later asks for when it collects the actions.
        DefAdic.Menus = {{.Category = "01 Cadastros\\99 Teste", .Caption = "Curtos", .Index = 4, .ImageIndex = 9,
                          .Modulo = 2}};
    }
    void DataModuleCreate() override
    {
        TnDMClientDataSet::DataModuleCreate();
        campo("CODIGOEMPRESA", {.DisplayLabel = "Empresa", .Hint = "Informe a empresa", .Tamanho = 4,
                                .MinValue = 1, .ConstraintErrorMessage = "Empresa inválida!"});
        // Required is set to false on purpose against a NOT NULL column, to show that the module's
        // statement beats the schema.
        campo("NOME", {.UpperCase = true, .Required = false, .ChecarAoMudar = true});
        campo("OBS", {.Visible = false});
    }
    void ConfigurarCampo(const nSender& s) override
    {
        TnDMClientDataSet::ConfigurarCampo(s);
        // The hook is also called for the data set as a whole; only calls made for a single field
        // are recorded.
        if (!s.isDataSet())
            configurados << s.name();
    }
    QStringList configurados;
};

class TTstDCCurto : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TTstDCCurto(QObject* parent = nullptr) : TnDMConsulta(parent)
    {
        // Only the table and the wanted columns are named; the select and its ORDER BY on the key
        // are built from the schema.
        setTabela(QStringLiteral("TSTCURTO"), {"CODIGOEMPRESA", "SEQ", "NOME"});
    }
};

// The old, long form: everything stated by the module wins over the derived values.
class TTstDCLongo : public TnDMConsulta {
    Q_OBJECT
public:
    explicit TTstDCLongo(QObject* parent = nullptr) : TnDMConsulta(parent)
    {
        // The order by NOME differs from key order, so a derived command replacing this one would
        // show in the first row read.
        cds().CommandText = "Select t_t.SEQ,t_t.NOME from TSTCURTO t_t ORDER BY t_t.NOME";
    }
    QString ClassName() const override { return QStringLiteral("TTstDCOutroNome"); }
    QString ChavePrimaria() const override { return QStringLiteral("SEQ"); }
};

namespace {
void declarar()
{
    // The schema is one shared instance and several tests call this function, so the table is
    // added just once per process.
    static bool feito = false;
    if (feito)
        return;
    feito = true;
    using namespace ncol;
    // The true flag marks a column NOT NULL and the text after it is the default. SITUACAO has
    // both, OBS neither.
    nSchema::instance().addTables({{"TSTCURTO",
                                    {smallint("CODIGOEMPRESA", true), integer("SEQ", true), varchar("NOME", 30, true),
                                     smallint("SITUACAO", true, "1"), memo("OBS")},
                                    {"CODIGOEMPRESA", "SEQ"},
                                    {},
                                    "vEsc"}});
}

class FormaCurtaTest : public DbTest {
protected:
    void SetUp() override
    {
        declarar();
        DbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this check the lines
        // below would run with no usable database.
        if (IsSkipped())
            return;
        createSchema();
        // Rows go in out of key order, and the names sort differently again: by key the result is
        // c, a, b, by name a, b, c.
        con().exec("insert into TSTCURTO (CODIGOEMPRESA, SEQ, NOME, SITUACAO) values (2, 1, 'b', '1')");
        con().exec("insert into TSTCURTO (CODIGOEMPRESA, SEQ, NOME, SITUACAO) values (1, 2, 'a', '1')");
        con().exec("insert into TSTCURTO (CODIGOEMPRESA, SEQ, NOME, SITUACAO) values (1, 1, 'c', '1')");
        nRegisterClasses<TTstDMCurto, TTstDCCurto>(QStringLiteral("vEscTeste"), true);
    }
    void TearDown() override
    {
        // googletest calls TearDown after a skipped SetUp too, so this can run when nothing was
        // registered.
        nRegisterClasses<TTstDMCurto, TTstDCCurto>(QStringLiteral("vEscTeste"), false);
        DbTest::TearDown();
    }
    // The cast is unchecked, so T must be the class registered under that name or one of its
    // bases. The caller owns the module. The connection has to be set before Open, which reads
    // from it.
    template <typename T>
    std::unique_ptr<T> abrir(const QString& nome)
    {
        std::unique_ptr<T> dm(static_cast<T*>(CriarDM(nome).release()));
        dm->setConexao(&con());
        dm->Open();
        return dm;
    }
};
} // namespace

TEST_P(FormaCurtaTest, NameKeyColumnsOrderRequiredAndDefaultComeFromTheSchemaAndTheMetaObject)
{
    ASSERT_TRUE(nIsClassRegistered("TTstDMCurto"));
    EXPECT_EQ(nClassPackage("TTstDMCurto"), "vEscTeste");
    auto dm = abrir<TTstDMCurto>("TTstDMCurto");
    EXPECT_EQ(dm->ClassName(), "TTstDMCurto");
    EXPECT_EQ(dm->ChavePrimaria(), "CODIGOEMPRESA;SEQ");
    EXPECT_EQ(dm->cds().keyFields(), QStringList({"CODIGOEMPRESA", "SEQ"}));
    EXPECT_EQ(dm->DefAdic.Pacote, "vEscTeste");

    // Every declared column, in declaration order, rows in key order.
    QStringList campos;
    for (const auto& f : dm->cds().Fields())
        campos << f->FieldName();
    EXPECT_EQ(campos, QStringList({"CODIGOEMPRESA", "SEQ", "NOME", "SITUACAO", "OBS"}));
    QStringList ordem;
    for (dm->cds().First(); !dm->cds().Eof(); dm->cds().Next())
        ordem << dm->cds()["NOME"].asString();
    EXPECT_EQ(ordem, QStringList({"c", "a", "b"}));

    const TnField& empresa = dm->cds()["CODIGOEMPRESA"];
    EXPECT_TRUE(empresa.Required);   // NOT NULL
    EXPECT_EQ(empresa.DisplayLabel, "Empresa");
    EXPECT_EQ(empresa.Definicao.Hint, "Informe a empresa");
    EXPECT_EQ(empresa.Definicao.Tamanho, 4);
    EXPECT_EQ(empresa.MinValue.toInt(), 1);
    // Only MinValue was stated, and a limit left out stays an invalid QVariant instead of becoming
    // zero.
    EXPECT_FALSE(empresa.MaxValue.isValid());
    EXPECT_EQ(empresa.ConstraintErrorMessage, "Empresa inválida!");
    EXPECT_EQ(dm->cds()["SITUACAO"].DefaultExpression, "1");
    EXPECT_TRUE(dm->cds()["SITUACAO"].Required);
    EXPECT_FALSE(dm->cds()["NOME"].Required);   // stated: wins over NOT NULL
    EXPECT_TRUE(dm->cds()["NOME"].UpperCase);
    EXPECT_FALSE(dm->cds()["OBS"].Visible);
    EXPECT_TRUE(dm->cds()["SEQ"].Visible);

    // A change of a field marked ChecarAoMudar re-runs the configuration hooks with it.
    dm->cds().Edit();
    dm->cds()["NOME"].setText("x");
    dm->cds()["SEQ"].setText("7");
    // SEQ changed as well but is not marked ChecarAoMudar. The list is never cleared, so this also
    // shows that opening the module made no call for a single field.
    EXPECT_EQ(dm->configurados, QStringList({"NOME"}));
    dm->cds().Cancel();

    TnActionList acoes;
    // Asking for module 2 finds the single menu entry, and the action is named act plus the class
    // name.
    dm->GerarPrincAction(acoes, nModulos{{2}});
    ASSERT_EQ(acoes.size(), 1u);
    EXPECT_EQ(acoes[0]->Name, "actTTstDMCurto");
    EXPECT_EQ(acoes[0]->Category, "01 Cadastros\\99 Teste");
    EXPECT_EQ(acoes[0]->Index, 4);
    EXPECT_EQ(acoes[0]->ImageIndex, 9);
    EXPECT_TRUE(acoes[0]->CriarMenu);
}

TEST_P(FormaCurtaTest, AConsultationNamesItsColumnsOnceAndTheLongFormStillWins)
{
    auto dc = abrir<TnDMConsulta>("TTstDCCurto");
    EXPECT_EQ(dc->cds().CommandText,
              "Select t_t.CODIGOEMPRESA,t_t.SEQ,t_t.NOME from TSTCURTO t_t ORDER BY t_t.CODIGOEMPRESA,t_t.SEQ");
    EXPECT_EQ(dc->cds().FieldCount(), 3);
    EXPECT_EQ(dc->PegarTipoObjeto(), nTipoObjeto::Consulta);

    // This class is not registered, so it is built directly. Its overrides of the name and key are
    // kept, and the two fields come from its own select, not from the five declared columns.
    TTstDCLongo longo;
    longo.setConexao(&con());
    longo.Open();
    EXPECT_EQ(longo.ClassName(), "TTstDCOutroNome");
    EXPECT_EQ(longo.cds().keyFields(), QStringList({"SEQ"}));
    EXPECT_EQ(longo.cds().FieldCount(), 2);
    longo.cds().First();
    EXPECT_EQ(longo.cds()["NOME"].asString(), "a");
    EXPECT_TRUE(longo.DefAdic.Ordem.isEmpty());
}

TEST_P(FormaCurtaTest, ColumnsTheTableDoesNotDeclareAreRefusedWithTheirNames)
{
    // The unknown column is not refused when it is named but on Open, and the message must give
    // both the column and the table.
    TnDMConsulta dc;
    dc.setTabela(QStringLiteral("TSTCURTO"), {"SEQ", "NAOEXISTE"});
    dc.setConexao(&con());
    try {
        dc.Open();
        FAIL() << "opened";
    } catch (const EnError& e) {
        EXPECT_TRUE(e.message().contains("NAOEXISTE")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("TSTCURTO"));
    }
}

// No fixture is used here, so the test declares the table itself. The lists are compared whole, so
// unregistering must also leave the remaining classes in their former order.
TEST(FormaCurtaRegistro, ATypeListUnregistersWhatItRegistered)
{
    declarar();
    const QStringList antes = nRegisteredClasses();
    nRegisterClasses<TTstDMCurto, TTstDCCurto>(QStringLiteral("vEscTeste"), true);
    EXPECT_TRUE(nRegisteredClasses().contains("TTstDCCurto"));
    EXPECT_EQ(nRegisteredClasses().size(), antes.size() + 2);
    nRegisterClasses<TTstDMCurto, TTstDCCurto>(QStringLiteral("vEscTeste"), false);
    EXPECT_EQ(nRegisteredClasses(), antes);
}

VESC_DB_TEST_SUITE(FormaCurtaTest);

#include "tst_formacurta.moc"
