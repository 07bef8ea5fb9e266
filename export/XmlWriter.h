// The XML layout: tag names made from the built-in titles, the declaration and root element
// around the items, and one <item> element per item with one child element per visible column.
#pragma once

#include "common/TextBuffer.h"
#include "export/OutputFile.h"
#include "report/ReportListView.h"

constexpr int kXmlTagSize = 256; // a tag name has at most 255 characters

// The title with spaces, backslashes and slashes as underscores, A to Z in lower case.
const wchar_t* MakeXmlTagName(const wchar_t* title, wchar_t (&tag)[kXmlTagSize]);
// Replaces out with text escaped for XML character data: < > " & as the HTML entities, and the
// characters the HTML escaping would turn into HTML-only markup (the degree sign, a line feed)
// or a parser would fold (a carriage return) as character references, so the text reads back
// exactly. Characters that XML 1.0 cannot hold become U+FFFD. False when out of memory.
bool EscapeXml(const wchar_t* text, TextBuffer& out);

int WriteXmlItem(ReportListView& list, OutputFile& file, ReportItem* item);
