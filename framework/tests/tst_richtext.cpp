/*
 * Checks that RTFToTXT turns Qt rich text, hand-written HTML, RTF and plain text into plain text,
 * and that nTextoRico tells markup from ordinary text. A table pairs each input with its expected
 * result, and one parameterised test converts every row with "\n" as the line ending. A separate
 * test covers the default line ending and the detection, which the table does not reach.
 */
#include "nRichText.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    const char* nome;
    const char* entrada;
    const char* esperado;   // lines joined by "\n"
};

const Caso kCasos[] = {
    // plain text stays as typed
    {"texto simples", "Ligou às 10h\r\nRetornar amanhã\r\n\r\n", "Ligou às 10h\nRetornar amanhã"},
    {"texto com sinal de menor", "2 < 3 e 5 > 4", "2 < 3 e 5 > 4"},
    {"vazio", "", ""},
    // Qt rich text as the windows' editor writes it
    {"qt parágrafos e linha vazia",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
     "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta charset=\"utf-8\" /><style type=\"text/css\">\n"
     "p, li { white-space: pre-wrap; }\n</style></head><body style=\" font-family:'Sans'; font-size:10pt;\">\n"
     "<p style=\" margin-top:0px;\">Reunião com o  sócio</p>\n"
     "<p style=\"-qt-paragraph-type:empty; margin-top:0px;\"><br /></p>\n"
     "<p style=\" margin-top:0px;\">Pauta: <span style=\" font-weight:700;\">balanço</span> &amp; DRE<br />segunda linha</p></body></html>",
     "Reunião com o  sócio\n\nPauta: balanço & DRE\nsegunda linha"},
    {"qt listas",
     "<html><head><style>p, li { white-space: pre-wrap; }</style></head><body>"
     "<ul style=\"margin\"><li style=\"\">papel</li>\n<li style=\"\">toner</li></ul>"
     "<ol><li>primeiro</li><li>segundo<ul><li>detalhe</li></ul></li></ol><p>fim</p></body></html>",
     "- papel\n- toner\n1. primeiro\n2. segundo\n  - detalhe\nfim"},
    // HTML written by hand or by other editors
    {"entidades", "<p>Jo&atilde;o &eacute; s&oacute;cio &#8211; 50&#37; &#x41;&nbsp;B &copy; &naosei; &</p>",
     "João é sócio – 50% A B © &naosei; &"},
    {"espaços colapsados", "<p>  muitos   espaços\n   e quebra   </p><div>outro bloco</div>", "muitos espaços e quebra\noutro bloco"},
    {"pre mantém linhas", "<pre>linha 1\n  linha 2</pre><p>depois</p>", "linha 1\n  linha 2\ndepois"},
    {"tabela", "<table><tr><td>Código</td><td>Nome</td></tr><tr><td>1</td><td>Alfa</td></tr></table>",
     "Código\tNome\n1\tAlfa"},
    {"comentário e script", "<p>a<!-- <p>não</p> --></p><script>var x = '<p>';</script><p>b</p>", "a\nb"},
    {"quebras seguidas", "<p>a<br><br>b</p>", "a\n\nb"},
    // RTF brought over from older data
    {"rtf básico",
     "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
     "\\viewkind4\\uc1\\pard\\lang1046\\f0\\fs20 Reuni\\'e3o com o s\\'f3cio\\par\r\n\\par\r\nPauta: \\b balan\\'e7o\\b0\\line DRE\\par\r\n}",
     "Reunião com o sócio\n\nPauta: balanço\nDRE"},
    {"rtf unicode e escapes", "{\\rtf1\\ansi\\uc1 Pre\\u231?o \\{x\\} \\\\ \\u8364\\'80 \\emdash\\tab fim}", "Preço {x} \\ € —\tfim"},
    {"rtf destinos ignorados",
     "{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title T\\'edtulo}}{\\header cabe\\'e7alho}texto\\par}", "texto"},
    {"rtf tabela", "{\\rtf1 \\trowd\\cellx1000\\cellx2000 A\\cell B\\cell\\row C\\cell D\\cell\\row}", "A\tB\t\nC\tD\t"},
    {"rtf utf8", "{\\rtf1\\ansi\\ansicpg65001 Ol\\'c3\\'a1}", "Olá"},
};

class RichText : public ::testing::TestWithParam<Caso> {};

TEST_P(RichText, ConvertsToPlainText)
{
    const Caso& c = GetParam();
    EXPECT_EQ(RTFToTXT(QString::fromUtf8(c.entrada), QStringLiteral("\n")).toStdString(), std::string(c.esperado));
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique, so
// other bytes become "_" and the index is appended: "rtf básico" ends as rtf_b__sico_11, its á
// being two bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(Casos, RichText, ::testing::ValuesIn(kCasos), [](const auto& info) {
    std::string n;
    // The cast matters: isalnum is undefined for a negative char, which accented bytes can be.
    for (const char* p = info.param.nome; *p; ++p)
        n += (std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_');
    return n + "_" + std::to_string(info.index);
});

TEST(RichTextQuebra, LinesEndAsAsked)
{
    // Without a second argument lines are joined by "\r\n", and a lone "\n" in plain text is
    // rewritten to it too.
    EXPECT_EQ(RTFToTXT(QStringLiteral("<p>a</p><p>b</p>")), QStringLiteral("a\r\nb"));
    EXPECT_EQ(RTFToTXT(QStringLiteral("a\nb")), QStringLiteral("a\r\nb"));
    EXPECT_TRUE(nTextoRico(QStringLiteral("{\\rtf1 x}")));
    EXPECT_TRUE(nTextoRico(QStringLiteral("<p>x</p>")));
    // Both angle brackets appear here, yet no tag is formed, so the text must count as plain.
    EXPECT_FALSE(nTextoRico(QStringLiteral("a < b > c")));
}

} // namespace
