// Materials, units and conversions: the conversion value, the unit change of a material and the rescale
// of its recorded quantities inside the save's own transaction.
#include "EstoqueFixture.h"

#include "FakeForm.h"
#include "Wqconsts.h"
#include "nDialogs.h"
#include "nExceptions.h"
#include "vEscDMMatlEscrit_U.h"
#include "vEscDMUnidadeMedida_U.h"

namespace {

// Adds recorded quantities of toner to the seed data, because changing the unit of a material
// behaves differently once it has items.
class Materiais : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        if (IsSkipped())
            return;
        // Toner (UN) bought in boxes and requisitioned; paper (RM) has no items.
        con().exec("insert into NOTAENTRESCRIT (CODIGOPESSOA, NUMERONE, SERIENE, DATAEMISSAONE, DATAENTRADANE, VALORNE) "
                   "values (10, 1, '1', '2025-03-01', '2025-03-02', 100)");
        // Three boxes at 100 make the total of 300, and 3 x 12 = 36 is the same quantity in the
        // toner's own unit. That converted figure is the one a unit change has to rescale.
        con().exec("insert into ITEMNEESCRIT (CODIGOPESSOA, NUMERONE, SERIENE, CODIGOMATLESCRIT, CODIGOUNIDMED, VALORUNITMATL, "
                   "QTDEMATL, TOTALMATL, QTDEMATLCONV, DATAHORALCTO) values (10, 1, '1', 2, 2, 100, 3, 300, 36, "
                   "'2025-03-02 10:00:00')");
        con().exec("insert into REQESTALMOX (NUMEROREQEST, DATAREQ) values (1, '2025-03-05')");
        // Already in the material's unit: 24 units, or two boxes.
        con().exec("insert into REQITEMESTALMOX (NUMEROREQEST, CODIGOMATLESCRIT, SEQREQITEM, QTDEMATL) values (1, 2, 1, 24)");
    }
    // Gives the purchased quantity first and the requisitioned one second, so the starting state
    // reads "36", "24".
    QStringList quantidades()
    {
        return linhas("select QTDEMATLCONV from ITEMNEESCRIT where CODIGOMATLESCRIT = 2") +
               linhas("select QTDEMATL from REQITEMESTALMOX where CODIGOMATLESCRIT = 2");
    }
};

TEST_P(Materiais, ConversionValueMustBeAboveZero)
{
    auto unidade = abrir<TvEscDMUnidadeMedida>("TvEscDMUnidadeMedida");
    ASSERT_TRUE(unidade->cds().Locate("CODIGOUNIDMED", 1));
    TnDMClientDataSet& conv = unidade->conversoes();
    // The seed has conversions into unit 1 but none out of it, so an empty detail shows that
    // conversions are listed by their origin unit.
    EXPECT_EQ(conv.cds().RecordCount(), 0) << "unit 1 converts to nothing yet";
    const QString recusado = "VALORCONVERSAO: " + vEscSValorConversaoInvalido;
    // Insert mode is forced, so each attempt is a new conversion. Zero and a negative value are
    // both refused, on the value field.
    EXPECT_EQ(recusa(conv, {{"CODIGOUNIDMEDDEST", "2"}, {"VALORCONVERSAO", "0"}}, nModoPost::Inserir), recusado);
    EXPECT_EQ(recusa(conv, {{"CODIGOUNIDMEDDEST", "2"}, {"VALORCONVERSAO", "-1"}}, nModoPost::Inserir), recusado);
    EXPECT_EQ(recusa(conv, {{"CODIGOUNIDMEDDEST", "9"}, {"VALORCONVERSAO", "1"}}, nModoPost::Inserir),
              "CODIGOUNIDMEDDEST: " + nFormat(vEscSRegistroNaoCadastrado, {"Unidade Medida Destino", "9"}));
    // Typed with the locale's comma, while linhas prints the stored value with a point. The three
    // refused attempts must have left no row in the list below.
    EXPECT_EQ(recusa(conv, {{"CODIGOUNIDMEDDEST", "2"}, {"VALORCONVERSAO", "0,083333333"}}, nModoPost::Inserir), QString());
    EXPECT_EQ(linhas("select CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO from UNIDMEDCONVERSAO order by 1, 2"),
              (QStringList{"1 2 0.083333333", "2 1 12", "3 1 500"}));

    // The detail follows the unit: box shows its own conversion only.
    ASSERT_TRUE(unidade->cds().Locate("CODIGOUNIDMED", 2));
    ASSERT_EQ(conv.cds().RecordCount(), 1);
    EXPECT_EQ(conv.cds()["CODIGOUNIDMEDDEST"].asInteger(), 1);
}

TEST_P(Materiais, DeletingAUnitTakesItsConversionsUnlessItIsInUse)
{
    auto unidade = abrir<TvEscDMUnidadeMedida>("TvEscDMUnidadeMedida");
    unidade->post({{"SIGLAUNIDMED", "kg"}, {"DESCRUNIDMED", "Quilograma"}});
    // The abbreviation typed in lower case is stored in capitals, and the new unit gets code 4,
    // the next after the three seeded ones.
    EXPECT_EQ(linhas("select SIGLAUNIDMED from UNIDADEMEDIDA where CODIGOUNIDMED = 4"), QStringList{"KG"});
    // One conversion leaves the new unit and one arrives at it, so the deletion has to clear both
    // directions. They are inserted behind the dataset's back, hence the Refresh before the unit
    // is located.
    con().exec("insert into UNIDMEDCONVERSAO (CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO) values (4, 1, 2)");
    con().exec("insert into UNIDMEDCONVERSAO (CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO) values (1, 4, 0.5)");
    unidade->Refresh();
    ASSERT_TRUE(unidade->cds().Locate("CODIGOUNIDMED", 4));
    unidade->cds().Delete();
    EXPECT_EQ(contar("UNIDMEDCONVERSAO", "CODIGOUNIDMEDORIG = 4 or CODIGOUNIDMEDDEST = 4"), 0);
    // The two seeded conversions, CX to UN and RM to UN, must survive.
    EXPECT_EQ(contar("UNIDMEDCONVERSAO"), 2);

    ASSERT_TRUE(unidade->cds().Locate("CODIGOUNIDMED", 3));   // paper is kept in reams
    // The message is compared as well as the type, so the exception is caught by hand. ADD_FAILURE
    // is reached only if Delete returns normally.
    try {
        unidade->cds().Delete();
        ADD_FAILURE() << "a unit in use was deleted";
    } catch (const EnError& e) {
        EXPECT_EQ(e.message(), nFormat(vEscSUnidadeMedidaEmUso, {"RM"}));
    }
    EXPECT_EQ(contar("UNIDADEMEDIDA", "CODIGOUNIDMED = 3"), 1);
}

TEST_P(Materiais, UnusedMaterialChangesItsUnitWithoutAConversion)
{
    auto matl = abrir<TvEscDMMatlEscrit>("TvEscDMMatlEscrit");
    // The code of an existing material makes this post an edit. There is no conversion between CX
    // and RM, so it goes through only because the paper has no items to rescale.
    EXPECT_EQ(recusa(*matl, {{"CODIGOMATLESCRIT", "1"}, {"CODIGOUNIDMED", "2"}}), QString());
    EXPECT_EQ(linhas("select CODIGOUNIDMED from MATLESCRIT where CODIGOMATLESCRIT = 1"), QStringList{"2"});
}

TEST_P(Materiais, UsedMaterialWithoutConversionKeepsItsUnit)
{
    con().exec("insert into UNIDADEMEDIDA (CODIGOUNIDMED, SIGLAUNIDMED, DESCRUNIDMED) values (4, 'KG', 'Quilograma')");
    auto matl = abrir<TvEscDMMatlEscrit>("TvEscDMMatlEscrit");
    // The toner has recorded quantities and KG was created without conversions. The message names
    // the new unit first and the current one second, the direction in which the conversion is
    // needed.
    EXPECT_EQ(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "4"}}),
              "CODIGOUNIDMED: " + nFormat(vEscSSemUnidadeMedidaConversao, {"KG", "UN"}));
    EXPECT_EQ(linhas("select CODIGOUNIDMED from MATLESCRIT where CODIGOMATLESCRIT = 2"), QStringList{"1"});
    EXPECT_EQ(quantidades(), (QStringList{"36", "24"}));
}

TEST_P(Materiais, UnitChangeRescalesOnceWithTheSave)
{
    // Toner from units to boxes: CX -> UN is 12, so 36 and 24 units become 3 and 2 boxes.
    FakeForm form;
    // Must outlive its registration, so the dialogs are reset right after the save and before this
    // local object goes away. Its log can still be read afterwards.
    nScriptedDialogs dialogos;
    nSetDialogs(&dialogos);
    auto matl = abrir<TvEscDMMatlEscrit>("TvEscDMMatlEscrit");
    matl->Configurar(&form);
    EXPECT_EQ(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}}), QString());
    nSetDialogs(nullptr);
    EXPECT_EQ(dialogos.log.size(), 1);
    EXPECT_TRUE(dialogos.log.value(0).contains(vEscSAtualizarUnidadeMedida));
    // The old quantities are divided by the conversion from the new unit to the old one: 36 / 12 =
    // 3 and 24 / 12 = 2.
    EXPECT_EQ(quantidades(), (QStringList{"3", "2"}));
    EXPECT_EQ(linhas("select CODIGOUNIDMED from MATLESCRIT where CODIGOMATLESCRIT = 2"), QStringList{"2"});

    // Saving the material again (no unit change) rescales nothing.
    EXPECT_EQ(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"ESTOQUEMINIMO", "3"}}), QString());
    EXPECT_EQ(quantidades(), (QStringList{"3", "2"}));

    // Back to units with a conversion UN -> CX of 1/12 kept at nine places: only up to those decimals.
    con().exec("insert into UNIDMEDCONVERSAO (CODIGOUNIDMEDORIG, CODIGOUNIDMEDDEST, VALORCONVERSAO) values (1, 2, 0.083333333)");
    EXPECT_EQ(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "1"}}), QString());
    // The division now uses UN to CX: 3 / 0.083333333 = 36.000000144 and 2 / 0.083333333 =
    // 24.000000096. Multiplying by the 12 of CX to UN would have given exactly 36 and 24, so these
    // digits show which row is used.
    EXPECT_EQ(quantidades(), (QStringList{"36.000000144", "24.000000096"}));
}

TEST_P(Materiais, FailedSaveLeavesTheQuantitiesAsTheyWere)
{
    auto matl = abrir<TvEscDMMatlEscrit>("TvEscDMMatlEscrit");
    // Another user removes the material meanwhile: the update finds no row and the save fails after the checks.
    con().exec("delete from MATLESCRIT where CODIGOMATLESCRIT = 2");
    // The dataset was opened before the row was deleted, so it still offers material 2 for editing
    // and the failure comes from the save itself.
    EXPECT_FALSE(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}}).isEmpty());
    EXPECT_EQ(quantidades(), (QStringList{"36", "24"}));

    // A save refused by a later check does not rescale either, and the retry rescales exactly once.
    con().exec("insert into MATLESCRIT (CODIGOMATLESCRIT, DESCRMATLESCRIT, CODIGOUNIDMED, ESTOQUEMINIMO, ESTOQUEMAXIMO) "
               "values (2, 'Toner', 1, 2, 6)");
    // The row was put back by plain SQL, so the dataset has to read it again before it can be
    // edited.
    matl->Refresh();
    // The unit change is valid and only the emptied description is refused, so any rescaling done
    // during the checks would show up in the quantities.
    EXPECT_FALSE(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}, {"DESCRMATLESCRIT", ""}}).isEmpty());
    EXPECT_EQ(quantidades(), (QStringList{"36", "24"}));
    EXPECT_EQ(recusa(*matl, {{"CODIGOMATLESCRIT", "2"}, {"CODIGOUNIDMED", "2"}}), QString());
    // A second rescale would give 36 / 12 / 12 = 0.25 here, so 3 and 2 prove that the refused
    // attempt left nothing behind.
    EXPECT_EQ(quantidades(), (QStringList{"3", "2"}));
}

TEST_P(Materiais, NewMaterialTakesTheNextCodeAndZeroStocks)
{
    auto matl = abrir<TvEscDMMatlEscrit>("TvEscDMMatlEscrit");
    EXPECT_EQ(recusa(*matl, {{"DESCRMATLESCRIT", "Caneta"}, {"CODIGOUNIDMED", "1"}}), QString());
    // The stocks were not typed and must be stored as 0; a null would be printed as "-".
    EXPECT_EQ(linhas("select CODIGOMATLESCRIT, CODIGOUNIDMED, ESTOQUEMINIMO, ESTOQUEMAXIMO from MATLESCRIT where "
                     "CODIGOMATLESCRIT = 3"),
              QStringList{"3 1 0 0"});
    // A missing unit and an unknown service are each reported on their own field, the first by the
    // field's label and the second with the code that was typed.
    EXPECT_EQ(recusa(*matl, {{"DESCRMATLESCRIT", "Lápis"}}),
              "CODIGOUNIDMED: " + nFormat(vEscSCampoObrigatorio, {"Unidade"}));
    EXPECT_EQ(recusa(*matl, {{"DESCRMATLESCRIT", "Lápis"}, {"CODIGOUNIDMED", "1"}, {"CODIGOSERVICOESCRIT", "99"}}),
              "CODIGOSERVICOESCRIT: " + nFormat(vEscSRegistroNaoCadastrado, {"Serviço Escritório", "99"}));
}

} // namespace

VESC_DB_TEST_SUITE(Materiais);
