#pragma once
#include <QString>

// Plain text of a memo that holds rich text. Memo columns edited in the windows' rich-text control hold
// Qt rich text (an HTML subset); rows brought over from older data may hold RTF. The text is read as
// RTF when it starts with "{\rtf", as HTML when it carries HTML markup, and is otherwise plain text
// already (returned with its line breaks made uniform).
//
// HTML: paragraphs, headings, divisions and table rows end a line, <br> breaks one, an empty paragraph
// is an empty line, list items start with "- " (numbered lists "1. ", nested lists indented by two spaces
// per level), table cells are separated by a tab, head, style and script are dropped, entities are
// decoded (named, decimal and hexadecimal), and spaces are kept as typed when the text says so (Qt's
// "white-space: pre-wrap", <pre>) and collapsed otherwise.
// RTF: \par and \line break lines, \tab and \cell give a tab, \row ends a line, \'hh is a byte of the
// document's code page (\ansicpg, Windows-1252 by default), \uN a character (its \ucN fallback skipped),
// the escaped \\ \{ \} and the named punctuation (\bullet, \emdash, quotes, ...) their characters;
// font, colour and style tables, pictures, headers, footers and other destinations are dropped.
//
// Lines are joined by `quebra`; trailing empty lines are removed.
QString RTFToTXT(const QString& texto, const QString& quebra = QStringLiteral("\r\n"));

// Whether the text is rich text (RTF or HTML) rather than plain text.
bool nTextoRico(const QString& texto);
