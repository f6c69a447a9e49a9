// Opens the window of every class the six libraries register, on each engine, as a user opening it from
// the menu would: nothing may throw, warn or be left unbuilt.
#include "SuiteClasses.h"
#include "SuiteDemo.h"
#include "TnFrmBase.h"
#include "UiDbTest.h"
#include "UiTestSupport.h"
#include "nJanelas.h"
#include "nLibrary.h"
#include "nRegistry.h"

#include <QApplication>
#include <QMutex>
#include <QWidget>

namespace {
QMutex avisosMutex;
QStringList* avisosAtuais = nullptr;
QtMessageHandler anterior = nullptr;

void coletar(QtMsgType tipo, const QMessageLogContext& ctx, const QString& msg)
{
    // The offscreen platform's own notice about window size hints says nothing about our windows.
    const bool daPlataforma = msg.contains(QLatin1String("propagateSizeHints"));
    if (!daPlataforma && (tipo == QtWarningMsg || tipo == QtCriticalMsg || tipo == QtFatalMsg)) {
        QMutexLocker l(&avisosMutex);
        if (avisosAtuais)
            avisosAtuais->append(msg);
    }
    if (anterior && !daPlataforma)
        anterior(tipo, ctx, msg);
}

// Warnings of the test's lifetime.
class AvisosColetados {
public:
    AvisosColetados()
    {
        avisosAtuais = &m_avisos;
        anterior = qInstallMessageHandler(coletar);
    }
    ~AvisosColetados()
    {
        qInstallMessageHandler(anterior);
        avisosAtuais = nullptr;
    }
    QStringList tomar()
    {
        QMutexLocker l(&avisosMutex);
        return std::exchange(m_avisos, {});
    }

private:
    QStringList m_avisos;
};
} // namespace

class TodasJanelasTest : public UiDbTest {
protected:
    void SetUp() override
    {
        UiDbTest::SetUp();
        if (IsSkipped())
            return;
        nInstalarJanelas();
        suiteRegisterClasses();
        m_antes = nRegisteredClasses();
        m_libs.setCarregarJanelas(true);
        const QStringList avisos = m_libs.carregar();
        ASSERT_TRUE(avisos.isEmpty()) << avisos.join('\n').toStdString();
        // The subsystems' own windows come with their window libraries.
        for (const char* ui : {"vEscCadUi", "vEscApurUi"})
            ASSERT_TRUE(m_libs.estaCarregada(QString::fromLatin1(ui))) << ui;
    }
    void TearDown() override
    {
        m_libs.descarregar();
        UiDbTest::TearDown();
    }
    // Opens, shows and closes the window of every class the libraries registered.
    void abrirTodas();
    nLibraryLoader m_libs;
    QStringList m_antes;
};

void TodasJanelasTest::abrirTodas()
{
    DialogosTeste dialogos;
    AvisosColetados avisos;
    int abertas = 0;
    for (const QString& nome : nRegisteredClasses()) {
        if (m_antes.contains(nome))
            continue;
        SCOPED_TRACE(nome.toStdString());
        std::unique_ptr<TnFrmBase> w;
        try {
            w.reset(nCriarJanela(CriarDM(nome)));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "exception: " << e.what();
            continue;
        }
        ASSERT_TRUE(w);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->windowTitle().trimmed().isEmpty());
        EXPECT_FALSE(w->windowTitle().startsWith(QStringLiteral("Tv"))) << w->windowTitle().toStdString();
        w->close();
        w.reset();
        QApplication::processEvents();
        const QStringList ditos = avisos.tomar();
        EXPECT_TRUE(ditos.isEmpty()) << ditos.join('\n').toStdString();
        EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join('\n').toStdString();
        ++abertas;
    }
    EXPECT_GT(abertas, 0);
}

TEST_P(TodasJanelasTest, EveryRegisteredClassOpensItsWindowCleanly)
{
    abrirTodas();
}

// The same over the demo office: full grids, looked-up names, details with rows.
TEST_P(TodasJanelasTest, EveryWindowOpensOverTheDemoOffice)
{
    ASSERT_NO_THROW(suiteGerarEscritorioDemo(con()));
    abrirTodas();
}

VESC_DB_TEST_SUITE(TodasJanelasTest);
