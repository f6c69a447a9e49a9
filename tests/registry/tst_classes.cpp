#include "Bibliotecas.h"
#include "DbTest.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnDMPowerParam.h"
#include "nAplicacao.h"
#include "nRegistry.h"

#include <QSet>

// Checks over every class the six libraries register: broken definitions show up here before a window
// or a command meets them.
class RegisteredClassesTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        createSchema();
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
        suiteRegisterClasses();
        m_antes = nRegisteredClasses();
        carregarBibliotecas();
    }
    void TearDown() override
    {
        descarregarBibliotecas();
        nAplicacao::instance().reset();
        DbTest::TearDown();
    }
    QStringList m_antes;
};

TEST_P(RegisteredClassesTest, EveryClassIsCreatedByItsNameAndDescribesItself)
{
    const QStringList classes = nRegisteredClasses();
    ASSERT_GT(classes.size(), m_antes.size());
    for (const QString& nome : classes) {
        SCOPED_TRACE(nome.toStdString());
        nDMPtr<TnDataModule> dm;
        ASSERT_NO_THROW(dm = CriarDM(nome));
        EXPECT_EQ(dm->ClassName(), nome);

        if (auto* cad = dynamic_cast<TnDMClientDataSet*>(dm.get())) {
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
                if (semPrefixo.contains(nome + QLatin1Char('.') + item.Alias()))
                    continue;
                EXPECT_TRUE(item.Alias().startsWith('p') || item.Alias().startsWith('r')) << item.Alias().toStdString();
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
        if (!a->ClassName.isEmpty() && a->CriarMenu && !a->OnExecute) {
            EXPECT_EQ(a->Name, "act" + a->ClassName);
        }
        EXPECT_FALSE(nomes.contains(a->Name)) << "duplicate action name";
        nomes.insert(a->Name);
        if (a->CriarMenu && !a->OnExecute) {
            EXPECT_TRUE(nIsClassRegistered(a->ClassName)) << "menu entry opens an unregistered class";
        }
    }
}

TEST_P(RegisteredClassesTest, UnloadingUnregistersEveryClass)
{
    descarregarBibliotecas();
    EXPECT_EQ(nRegisteredClasses(), m_antes);
    carregarBibliotecas();   // TearDown unloads again
}

VESC_DB_TEST_SUITE(RegisteredClassesTest);
