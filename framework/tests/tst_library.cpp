/*
 * Loads real shared libraries through nLibraryLoader and checks order, refusal, warnings and
 * unloading. The small test libraries append "+name;" and "-name;" to the application global
 * ordemPlugins as they come and go, and the tests compare that trace with the expected order.
 * Class registration is the second witness: a library's classes appear in the registry while it is
 * loaded and vanish once it is unloaded.
 */
#include "nAplicacao.h"
#include "nLibrary.h"
#include "nRegistry.h"
#include "QtPrinters.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString ordem()
{
    return nAplicacao::instance().global(QStringLiteral("ordemPlugins"));
}

// Goes through the whole registry, so an empty result proves that none of the given packages still
// has a class registered.
QStringList classesOf(const QStringList& packages)
{
    QStringList out;
    for (const QString& c : nRegisteredClasses())
        if (packages.contains(nClassPackage(c)))
            out << c;
    return out;
}

class LibraryTest : public ::testing::Test {
protected:
    // The trace lives in the application singleton and would otherwise carry over from one test to
    // the next.
    void SetUp() override { nAplicacao::instance().setGlobal(QStringLiteral("ordemPlugins"), QString()); }
};

} // namespace

TEST_F(LibraryTest, LoadsTheSixLibrariesFromTheProgramFolderInOrder)
{
    const QStringList six = nLibraryLoader::bibliotecasPadrao();
    EXPECT_EQ(six, (QStringList{"vEscSet", "vEscPar", "vEscPlan", "vEscApur", "vEscCad", "vEscCal"}));
    QStringList asked;
    {
        nLibraryLoader libs;
        EXPECT_EQ(libs.pasta(), QCoreApplication::applicationDirPath());
        // Records each name the loader asks about. The list stays at six after the second
        // carregar(), which shows that a library already loaded is not put to the callback again.
        libs.setPodeAbrirPacote([&](const QString& n) { asked << n; return true; });
        const QStringList warnings = libs.carregar();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
        EXPECT_EQ(libs.carregadas(), six);
        EXPECT_EQ(asked, six);
        for (const QString& n : six)
            EXPECT_TRUE(QFileInfo(libs.arquivo(n)).isFile()) << n.toStdString();
        // Loading again changes nothing.
        EXPECT_TRUE(libs.carregar().isEmpty());
        EXPECT_EQ(libs.carregadas(), six);
        EXPECT_EQ(asked, six);
        // The libraries' classes are registered under their library's name.
        EXPECT_FALSE(classesOf(six).isEmpty());
        EXPECT_EQ(nClassPackage(QStringLiteral("TvEscDMDepartamentoEscrit")), QStringLiteral("vEscSet"));
        libs.descarregar();
        EXPECT_TRUE(libs.carregadas().isEmpty());
        EXPECT_TRUE(classesOf(six).isEmpty()) << classesOf(six).join(',').toStdString();
    }
}

// With windows enabled, vEscTesteA is followed directly by its companion vEscTesteAUi, before the
// next plug-in. vEscTesteB has no companion in the trace, and that gives no warning.
TEST_F(LibraryTest, WindowLibraryFollowsItsPluginOnlyWithWindows)
{
    const QStringList names{"vEscTesteA", "vEscTesteB"};
    struct Caso {
        bool janelas;
        const char* recusada;
        const char* ordem;
    } casos[] = {
        {false, "", "+vEscTesteA;+vEscTesteB;-vEscTesteB;-vEscTesteA;"},
        {true, "", "+vEscTesteA;+vEscTesteAUi;+vEscTesteB;-vEscTesteB;-vEscTesteAUi;-vEscTesteA;"},
        // A declined plug-in library brings no window library.
        {true, "vEscTesteA", "+vEscTesteB;-vEscTesteB;"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ordem);
        // SetUp runs once for the whole test, so each case has to clear the trace itself.
        nAplicacao::instance().setGlobal(QStringLiteral("ordemPlugins"), QString());
        {
            nLibraryLoader libs;
            libs.setCarregarJanelas(c.janelas);
            const QString recusada = QString::fromLatin1(c.recusada);
            // An empty recusada matches no library name, so the first two cases accept everything.
            libs.setPodeAbrirPacote([&](const QString& n) { return n != recusada; });
            EXPECT_TRUE(libs.carregar(names).isEmpty());
            EXPECT_EQ(libs.estaCarregada("vEscTesteAUi"), c.janelas && recusada.isEmpty());
        }
        // Compared after the inner block because the loader's destructor writes the "-" entries.
        // In the second case the window library leaves before the plug-in it belongs to.
        EXPECT_EQ(ordem(), QString::fromLatin1(c.ordem));
    }
}

TEST_F(LibraryTest, EntriesRunInOrderAndUnloadInReverse)
{
    const QStringList names{"vEscTesteA", "vEscTesteB"};
    {
        nLibraryLoader libs;
        EXPECT_TRUE(libs.carregar(names).isEmpty());
        EXPECT_EQ(ordem(), QStringLiteral("+vEscTesteA;+vEscTesteB;"));
        EXPECT_TRUE(nIsClassRegistered(QStringLiteral("TvEscTesteA")));
        // The registry remembers which library brought each class, here under the plug-in's own
        // name.
        EXPECT_EQ(nClassPackage(QStringLiteral("TvEscTesteB")), QStringLiteral("vEscTesteB"));
        auto dm = CriarDM(QStringLiteral("TvEscTesteA"));
        ASSERT_TRUE(dm);
        EXPECT_EQ(dm->ClassName(), QStringLiteral("TvEscTesteA"));
        dm.reset();   // modules are freed before their library goes away
    }   // the loader's destructor unloads
    // B was loaded last and leaves first, so a later library can rely on an earlier one for its
    // whole life.
    EXPECT_EQ(ordem(), QStringLiteral("+vEscTesteA;+vEscTesteB;-vEscTesteB;-vEscTesteA;"));
    EXPECT_FALSE(nIsClassRegistered(QStringLiteral("TvEscTesteA")));
    EXPECT_FALSE(nIsClassRegistered(QStringLiteral("TvEscTesteB")));
}

TEST_F(LibraryTest, MissingOrBrokenLibraryIsAWarningAndTheOthersLoad)
{
    nLibraryLoader libs;
    // Three of the five names fail, each in its own way: no such file, a file without its
    // initialize entry, and a name holding a path. Warnings come in the order of the request, so
    // the indexes below match that order.
    const QStringList warnings = libs.carregar({"vEscTesteA", "vEscNaoExiste", "vEscTesteSemEntradas", "../x", "vEscTesteB"});
    ASSERT_EQ(warnings.size(), 3) << warnings.join('\n').toStdString();
    EXPECT_TRUE(warnings[0].contains(QLatin1String("vEscNaoExiste"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("não encontrada"))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[1].contains(QLatin1String("vEscTesteSemEntradas_initialize"))) << warnings[1].toStdString();
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("inválido"))) << warnings[2].toStdString();
    EXPECT_EQ(libs.carregadas(), (QStringList{"vEscTesteA", "vEscTesteB"}));

    // Another folder: nothing there.
    nLibraryLoader elsewhere;
    elsewhere.setPasta(QStringLiteral("/nonexistent-folder"));
    QString aviso;
    // Loading a single library reports failure through the return value and puts the reason,
    // including the folder searched, in aviso.
    EXPECT_FALSE(elsewhere.carregarBiblioteca(QStringLiteral("vEscSet"), &aviso));
    EXPECT_TRUE(aviso.contains(QLatin1String("/nonexistent-folder"))) << aviso.toStdString();
}

TEST_F(LibraryTest, DeclinedLibraryIsNotLoadedAndGivesNoWarning)
{
    nLibraryLoader libs;
    // Compared without regard to case, so the refusal does not depend on how the loader spells the
    // name.
    libs.setPodeAbrirPacote([](const QString& n) { return n.compare(QLatin1String("VESCTESTEA"), Qt::CaseInsensitive) != 0; });
    EXPECT_TRUE(libs.carregar({"vEscTesteA", "vEscTesteB"}).isEmpty());
    EXPECT_EQ(libs.carregadas(), QStringList{"vEscTesteB"});
    // A refusal is kept in a list of its own, which lets a caller tell it from a failure, since
    // carregar() returns no warning for it.
    EXPECT_EQ(libs.recusadas(), QStringList{"vEscTesteA"});
    EXPECT_FALSE(nIsClassRegistered(QStringLiteral("TvEscTesteA")));
    // The loader is still alive here, so the trace has no "-" entry yet. The absence of
    // "+vEscTesteA;" shows that the refused library's start-up code never ran.
    EXPECT_EQ(ordem(), QStringLiteral("+vEscTesteB;"));
}
