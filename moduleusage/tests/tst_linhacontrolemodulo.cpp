/*
 * Pins down how fixed-width module-usage lines are read and sorted. A helper builds lines column
 * by column, and the tests pass them to the reader and check both the outcome and the parsed
 * fields. One test covers the sort order, and the last feeds pseudo-random text to the reader and
 * checks the ranges promised by a valid result.
 */
#include "QtPrinters.h"
#include "vEscLinhaControleModulo_U.h"

#include <gtest/gtest.h>

namespace {
// Builds a file line: filler, competence (10), company (5), module (5), typed (10) [, imported (10)].
QString linha(const QString& compet, const QString& emp, const QString& mod, const QString& dig, const QString* imp = nullptr)
{
    // The widths add up to 1 + 10 + 5 + 5 + 10 = 31 characters, or 41 with the imported column.
    // The true argument cuts overlong values, so they cannot shift the columns after them.
    QString l = QStringLiteral(" ") + compet.leftJustified(10, ' ', true) + emp.rightJustified(5, ' ', true)
        + mod.rightJustified(5, ' ', true) + dig.rightJustified(10, ' ', true);
    if (imp)
        l += imp->rightJustified(10, ' ', true);
    return l;
}
} // namespace

TEST(LinhaControleModulo, ReadsBothLayouts)
{
    const QString imp = "7";
    auto a = vEscLinhaControleModulo::ler(linha("15/03/2025", "12", "5", "100"));
    ASSERT_EQ(a.situacao, vEscLinhaControleModulo::Situacao::Valida);
    // The day is dropped: 15/03/2025 is read as 1 March 2025.
    EXPECT_EQ(a.competencia, QDate(2025, 3, 1));
    EXPECT_EQ(a.codigoEmpresa, 12);
    EXPECT_EQ(a.codigoModulo, 5);
    EXPECT_EQ(a.qtdadeDigit, 100);
    // The 31-character layout has no imported column, so that count stays zero.
    EXPECT_EQ(a.qtdadeImport, 0);
    auto b = vEscLinhaControleModulo::ler(linha("01/03/2025", "1", "2", "", &imp));
    ASSERT_EQ(b.situacao, vEscLinhaControleModulo::Situacao::Valida);
    // A blank count reads as zero, not as an invalid value.
    EXPECT_EQ(b.qtdadeDigit, 0);
    EXPECT_EQ(b.qtdadeImport, 7);
}

TEST(LinhaControleModulo, RefusesWhatTheLayoutDoesNotAllow)
{
    using S = vEscLinhaControleModulo::Situacao;
    const QString ok = linha("01/03/2025", "1", "2", "3");
    struct Case { QString text; S expected; };
    // Lengths 30, 40, 42 and 0 fall beside the two layouts of 31 and 41. Modules 192 and 193 sit
    // on either side of the upper limit.
    const Case cases[] = {
        {ok.left(30), S::LeiauteIncompativel},
        {ok + QString(9, '1'), S::LeiauteIncompativel},
        {ok + QString(11, '1'), S::LeiauteIncompativel},
        {QString(), S::LeiauteIncompativel},
        {linha("01/03/2025", "1", "193", "3"), S::ModuloInexistente},
        {linha("01/03/2025", "1", "192", "3"), S::Valida},
        {linha("01/03/2025", "1", "ab", "3"), S::ModuloInexistente},
        {linha("01/03/2025", "1", "", "3"), S::ModuloInexistente},
        {linha("31/02/2025", "1", "2", "3"), S::DataInvalida},
        {linha("2025-03-01", "1", "2", "3"), S::DataInvalida},
        {linha("01/03/2025", "x", "2", "3"), S::ValorInvalido},
        {linha("01/03/2025", "1", "2", "-4"), S::ValorInvalido},
        {linha("01/03/2025", "1", "2", "1e5"), S::ValorInvalido},
    };
    for (const auto& c : cases)
        EXPECT_EQ(vEscLinhaControleModulo::ler(c.text).situacao, c.expected) << c.text.toStdString();
}

TEST(LinhaControleModulo, SortingBringsEachCompetenceAndModuleTogether)
{
    // The expected order is month, then module, then company: companies 2 and 3 of module 2 come
    // before company 1 of module 5.
    const QStringList in{linha("01/03/2025", "3", "2", "1"), linha("01/03/2025", "1", "5", "1"),
                         linha("01/03/2025", "2", "2", "1"), linha("01/04/2025", "1", "2", "1")};
    const QStringList out = vEscOrdenarLinhasControleModulo(in);
    ASSERT_EQ(out.size(), 4);
    EXPECT_EQ(out[0], in[2]);
    EXPECT_EQ(out[1], in[0]);
    EXPECT_EQ(out[2], in[1]);
}

// Arbitrary text never breaks the reader: every line gets one of the known outcomes.
TEST(LinhaControleModulo, SurvivesArbitraryText)
{
    // The fixed seed makes a failing run repeatable.
    quint32 seed = 12345;
    auto rnd = [&seed] { seed = seed * 1103515245u + 12345u; return (seed >> 16) & 0x7fff; };
    const QString alphabet = QStringLiteral("0123456789 /-.,aZ\t\r\x7f\u00e7");
    for (int i = 0; i < 20000; ++i) {
        // Two thirds of the lines get a valid length, so they pass the length check and exercise
        // the field checks; the rest have 0 to 59 characters.
        const int len = (i % 3 == 0) ? 31 : (i % 3 == 1) ? 41 : int(rnd() % 60);
        QString s;
        for (int k = 0; k < len; ++k)
            s += alphabet[int(rnd() % alphabet.size())];
        const auto r = vEscLinhaControleModulo::ler(s);
        if (r.situacao == vEscLinhaControleModulo::Situacao::Valida) {
            EXPECT_TRUE(r.competencia.isValid());
            EXPECT_GE(r.codigoModulo, 0);
            EXPECT_LT(r.codigoModulo, 193);
            EXPECT_GT(r.codigoEmpresa, 0);
        }
    }
}
