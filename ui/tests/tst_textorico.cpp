// The plain text of what the windows' rich-text control stores is the text the user typed.
#include "nRichText.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <gtest/gtest.h>

TEST(TextoRico, WhatTheEditorStoresReadsBackAsTyped)
{
    const QString textos[] = {
        QStringLiteral("Reunião às 10h & café <grátis>\n\nPauta:  dois  espaços\n\tcom tabulação"),
        QStringLiteral("linha única"),
        QStringLiteral("a\nb\n\n\nc"),
    };
    for (const QString& t : textos) {
        QTextEdit e;
        e.setPlainText(t);
        e.selectAll();
        e.setFontWeight(QFont::Bold);
        EXPECT_EQ(RTFToTXT(e.toHtml(), QStringLiteral("\n")), e.toPlainText()) << t.toStdString();
    }
    // A list typed in the editor keeps its items, each on its own line with its mark.
    QTextEdit e;
    QTextCursor c(e.document());
    c.insertText(QStringLiteral("Itens:"));
    c.insertBlock();
    c.createList(QTextListFormat::ListDisc);
    c.insertText(QStringLiteral("papel"));
    c.insertBlock();
    c.insertText(QStringLiteral("toner"));
    EXPECT_EQ(RTFToTXT(e.toHtml(), QStringLiteral("\n")), QStringLiteral("Itens:\n- papel\n- toner"));
}
