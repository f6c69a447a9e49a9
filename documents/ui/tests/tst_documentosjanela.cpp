// The issued documents' window on each engine: the renewal fields shown only while a new document is
// inserted, their proposals, and the request saved with the document.
#include "UiDbTest.h"
#include "DocumentoFixture.h"
#include "SuiteClasses.h"
#include "TnDMClientDataSet.h"
#include "TnFrmCadastro.h"
#include "UiTestSupport.h"
#include "nCampos.h"
#include "nSQL.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// Adds a reset of the shared nAplicacao instance before and after each window test, so state left
// by one does not reach the next.
class TelasDocumento : public DocumentoTest {
protected:
    void SetUp() override
    {
        DocumentoTest::SetUp();
        if (IsSkipped())
            return;
        // The connection set by the base fixture is set again after the reset, so the window opens
        // with it in place.
        nAplicacao::instance().reset();
        nAplicacao::instance().setConexao(&con());
    }
    void TearDown() override
    {
        nAplicacao::instance().reset();
        DocumentoTest::TearDown();
    }
};
} // namespace

TEST_P(TelasDocumento, RenewalFieldsWhileANewDocumentIsInserted)
{
    DialogosTeste dialogos;
    auto w = nAbrirJanelaTeste<TnFrmCadastro>("TvEscDMDoctoEmit");
    ASSERT_TRUE(w);
    QWidget* gerar = w->controleCampo("GERARNOVASOLIC");
    QWidget* data = w->controleCampo("DATANOVASOLIC");
    QWidget* como = w->controleCampo("GERARCOMOSOLIC");
    // Stops the test if a control is missing, since the lines below dereference all three
    // pointers.
    ASSERT_TRUE(gerar && data && como);
    EXPECT_FALSE(data->isVisible());

    ASSERT_TRUE(w->Inserir());
    EXPECT_TRUE(gerar->isVisible() && data->isVisible() && como->isVisible());
    for (const auto& [campo, texto] : {std::pair{"CODIGOEMPRESA", "1"}, std::pair{"CODIGOESTAB", "1"},
                                       std::pair{"CODIGOTIPODOCTO", "1"}, std::pair{"DATAEMISSAODOCTO", "10/01/2025"}})
        ASSERT_TRUE(w->DigitarCampo(campo, texto)) << campo;
    // Reads the text through the Qt property, so the test does not depend on the class of each
    // control.
    auto texto = [](QWidget* c) { return c->property("text").toString(); };
    // Type 1 is valid for 365 days, so 10/01/2025 gives 10/01/2026; its 30 days to obtain, counted
    // back from there, give 11/12/2025 for the renewal.
    EXPECT_EQ(texto(w->controleCampo("DATAVCTODOCTO")), "10/01/2026");
    EXPECT_EQ(texto(data), "11/12/2025");
    ASSERT_TRUE(w->DigitarCampo("GERARNOVASOLIC", "0"));
    EXPECT_FALSE(data->isEnabled());
    EXPECT_FALSE(como->isEnabled());
    ASSERT_TRUE(w->DigitarCampo("GERARNOVASOLIC", "1"));
    EXPECT_TRUE(data->isEnabled());
    ASSERT_TRUE(w->DigitarCampo("DATANOVASOLIC", "01/12/2025"));
    ASSERT_TRUE(w->DigitarCampo("GERARCOMOSOLIC", "1"));
    ASSERT_TRUE(w->Gravar());
    // The typed date replaced the proposed 11/12/2025, and the final 1 comes from GERARCOMOSOLIC.
    EXPECT_EQ(linhas("select DATASOLICDOCTO, SOLICITADO from DOCTOSOLIC"), QStringList{"01/12/2025 1"});
    EXPECT_EQ(linhas("select DATAEMISSAODOCTO, DATAVCTODOCTO from DOCTOEMIT"), QStringList{"10/01/2025 10/01/2026"});
    EXPECT_FALSE(data->isVisible());
    EXPECT_TRUE(dialogos.log().isEmpty()) << dialogos.log().join("; ").toStdString();
}

VESC_DB_TEST_SUITE(TelasDocumento);
