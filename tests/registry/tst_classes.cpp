/*
 * Creates the classes in the registry by name over a fresh database and holds their fields, keys,
 * links and parameters against the schema, the dictionary and the registry. SetUp notes which
 * names exist before the libraries load, and the tests use that list to tell the libraries'
 * classes from the suite's. One test unloads the libraries and loads them again, so the load in
 * SetUp and the unload in TearDown must stay paired.
 */
#include "Bibliotecas.h"
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "TnDMConsulta.h"
#include "nAplicacao.h"
#include "nDicionario.h"
#include "nSchema.h"
#include "nRegistry.h"

#include <QRegularExpression>
#include <QSet>

// Checks over every class the six libraries register: broken definitions show up here before a window
// or a command meets them.
class RegisteredClassesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the code
        // below would use a connection that was not opened.
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        suiteRegisterClasses();
        // Taken after the suite's classes and before the libraries, so a name beyond this list
        // came from a library. Moving it past the next line would leave nothing for the tests to
        // compare.
        m_antes = nRegisteredClasses();
        carregarBibliotecas();
    }
    void TearDown() override
    {
        descarregarBibliotecas();
        // The application was handed the address of the test's connection, so it is reset before
        // the base TearDown destroys that connection.
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    QStringList m_antes;
};

TEST_P(RegisteredClassesTest, EveryClassIsCreatedByItsNameAndDescribesItself)
{
    const QStringList classes = nRegisteredClasses();
    // Strictly greater: if the libraries registered nothing, the loop would meet the suite's
    // classes alone and the test would pass without checking a library.
    ASSERT_GT(classes.size(), m_antes.size());
    for (const QString& nome : classes) {
        SCOPED_TRACE(nome.toStdString());
        nDMPtr<TnDataModule> dm;
        // An assertion here ends the whole test, since the lines below dereference dm. The EXPECT
        // checks let the loop go on and report several classes in one run.
        ASSERT_NO_THROW(dm = CriarDM(nome));
        EXPECT_EQ(dm->ClassName(), nome);

        if (auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get())) {
            // Only a registration has to name a key at this point; other object types go on to the
            // field checks without one.
            if (cad->PegarTipoObjeto() == nTipoObjeto::Cadastro) {
                EXPECT_FALSE(cad->ChavePrimaria().isEmpty()) << "registration without key";
            }
            cad->setConexao(&con());
            cad->AplicarSelecao = false;
            ASSERT_NO_THROW(cad->Open());
            for (const auto& f : cad->cds().Fields()) {
                if (f->Visible) {
                    EXPECT_FALSE(f->caption().trimmed().isEmpty()) << f->FieldName().toStdString();
                }
            }
        } else if (auto* proc = dynamic_cast<TnDMPowerParam*>(dm.get())) {
            EXPECT_EQ(proc->PegarTipoObjeto(), nTipoObjeto::Processo);
            // Aliases other modules already set by name, kept as they are.
            static const QStringList semPrefixo{QStringLiteral("TvEscDPGerarCustosFixos.CompetOrig"),
                                                QStringLiteral("TvEscDPGerarCustosFixos.CompetDest")};
            for (int i = 0; i < proc->npqPowerParam().GetCount(); ++i) {
                const auto& item = proc->npqPowerParam().GetParams(i);
                // The exemption joins class and alias: CompetOrig passes in
                // TvEscDPGerarCustosFixos alone, and the same alias in another class still has to
                // begin with a lower-case p or r.
                if (semPrefixo.contains(nome + QLatin1Char('.') + item.Alias()))
                    continue;
                EXPECT_TRUE(item.Alias().startsWith('p') || item.Alias().startsWith('r')) << item.Alias().toStdString();
            }
        }
    }
}

namespace {
// Consultations that fields already name and whose classes are still to be written; each leaves this
// list when its class is registered.
const QStringList consultasPorFazer{};

// Splits a key list at semicolons or commas and upper-cases the names, so "CodigoEmpresa;
// CodigoEstab" gives CODIGOEMPRESA and CODIGOESTAB. Empty parts, as after a trailing semicolon,
// are dropped.
QStringList nomes(const QString& lista)
{
    QStringList out;
    for (const QString& n : lista.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        out << n.trimmed().toUpper();
    return out;
}

// While the pending list is empty, registration alone decides. A name put on that list is accepted
// in upper or lower case.
bool consultaConhecida(const QString& classe)
{
    return nIsClassRegistered(classe) || consultasPorFazer.contains(classe, Qt::CaseInsensitive);
}
} // namespace

// Opens each library class and follows the names its fields carry: the consultation, the
// dictionary entry and the linked table with its columns. These are plain strings, so a misspelt
// one compiles and shows up only in a check like this.
TEST_P(RegisteredClassesTest, WhatFieldsNameExists)
{
    const QStringList classes = nRegisteredClasses();
    for (const QString& nome : classes) {
        if (m_antes.contains(nome))
            continue;
        SCOPED_TRACE(nome.toStdString());
        nDMPtr<TnDataModule> dm = CriarDM(nome);
        auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get());
        if (!cad)
            continue;
        cad->setConexao(&con());
        cad->AplicarSelecao = false;
        ASSERT_NO_THROW(cad->Open());
        TnClientDataSet& ds = cad->cds();
        if (!cad->CadCons.isEmpty()) {
            EXPECT_TRUE(consultaConhecida(cad->CadCons)) << "CadCons " << cad->CadCons.toStdString();
        }
        const QString tabela = ds.UpdateTableName();
        if (cad->PegarTipoObjeto() == nTipoObjeto::Cadastro) {
            const nTable* t = nSchema::instance().table(tabela);
            // The column checks dereference the table, so an unknown one ends the test here, with
            // the traced class name in the message.
            ASSERT_TRUE(t) << "table " << tabela.toStdString();
            for (const QString& k : ds.keyFields()) {
                EXPECT_TRUE(t->column(k)) << "key " << k.toStdString();
            }
        }
        // A consultation hands its key to whoever picks from it: the key columns are in its select.
        for (const QString& k : ds.keyFields()) {
            EXPECT_TRUE(ds.FindField(k)) << "key not selected: " << k.toStdString();
        }
        for (const auto& f : ds.Fields()) {
            SCOPED_TRACE(f->FieldName().toStdString());
            const nDefinicao& d = f->Definicao;
            if (!d.Dicionario.isEmpty()) {
                EXPECT_TRUE(nDicionario::instance().find(d.Dicionario)) << "dictionary " << d.Dicionario.toStdString();
            }
            if (!d.Consulta.isEmpty()) {
                EXPECT_TRUE(consultaConhecida(d.Consulta)) << "consultation " << d.Consulta.toStdString();
            }
            if (d.LinkKeyFields.isEmpty())
                continue;
            const QStringList locais = nomes(d.LinkKeyFields);
            // Without lookup keys of its own, a link uses the same column names on both sides.
            // With them, both lists must have the same length: two local fields against one remote
            // column fail the size check.
            const QStringList remotas = d.LinkLookupKeyFields.isEmpty() ? locais : nomes(d.LinkLookupKeyFields);
            EXPECT_EQ(locais.size(), remotas.size()) << "link key lists differ in size";
            for (const QString& l : locais) {
                EXPECT_TRUE(ds.FindField(l)) << "link field " << l.toStdString();
            }
            const QString alvo = nTabelaDoLink(d);
            if (alvo.isEmpty()) {
                // A link that resolves to no table is accepted only while its consultation is on
                // the pending list. The continue keeps the empty name away from the schema lookup
                // below.
                EXPECT_TRUE(consultasPorFazer.contains(d.Consulta, Qt::CaseInsensitive)) << "link without a table";
                continue;
            }
            const nTable* t = nSchema::instance().table(alvo);
            ASSERT_TRUE(t) << "linked table " << alvo.toStdString();
            for (const QString& r : remotas) {
                EXPECT_TRUE(t->column(r)) << "linked column " << alvo.toStdString() << "." << r.toStdString();
            }
            if (!d.LinkDescricao.isEmpty()) {
                EXPECT_TRUE(t->column(d.LinkDescricao)) << "description " << d.LinkDescricao.toStdString();
            }
        }
    }
}

TEST_P(RegisteredClassesTest, MenuEntriesAreNamedAfterTheirClassAndSitInACategory)
{
    nModulos vesc;
    const TnActionList actions = nGerarActions(vesc);
    ASSERT_FALSE(actions.empty());
    QSet<QString> nomes;
    for (const auto& a : actions) {
        SCOPED_TRACE(a->Name.toStdString());
        EXPECT_FALSE(a->Caption.trimmed().isEmpty());
        EXPECT_FALSE(a->Category.trimmed().isEmpty());
        // An entry with its own OnExecute is exempt, as it does not open a class by name. For the
        // others the action name is built from the class: class TvEscX needs the action actTvEscX.
        if (!a->ClassName.isEmpty() && a->CriarMenu && !a->OnExecute) {
            EXPECT_EQ(a->Name, "act" + a->ClassName);
        }
        // Looked up before it is inserted, otherwise each name would count as its own duplicate.
        // The comparison is case-sensitive.
        EXPECT_FALSE(nomes.contains(a->Name)) << "duplicate action name";
        nomes.insert(a->Name);
        if (a->CriarMenu && !a->OnExecute) {
            // An entry with an empty ClassName passes over the naming check above but is still
            // looked up here.
            EXPECT_TRUE(nIsClassRegistered(a->ClassName)) << "menu entry opens an unregistered class";
        }
    }
}

TEST_P(RegisteredClassesTest, UnloadingUnregistersEveryClass)
{
    descarregarBibliotecas();
    // Compares the whole lists, order included, so a class left behind by a library fails the test
    // and so does a suite class lost in the unloading.
    EXPECT_EQ(nRegisteredClasses(), m_antes);
    carregarBibliotecas();   // TearDown unloads again
}

VESC_DB_TEST_SUITE(RegisteredClassesTest);
