// The HTML layouts: cell escaping and dressing, the page head, the header row of the horizontal
// table, and one item as a table row (horizontal) or as a two-column table (vertical).
#pragma once

#include <windows.h>

#include "common/TextBuffer.h"
#include "export/CellStyle.h"
#include "export/OutputFile.h"
#include "report/ReportListView.h"

constexpr int kColorHexSize = 8; // "RRGGBB" and the terminator, with room to spare

// "RRGGBB" of a COLORREF (red is its low byte).
const wchar_t* ColorToHex(COLORREF color, wchar_t (&hex)[kColorHexSize]);
// Replaces out with text escaped for HTML: < > " & and the degree sign as entities, a line feed
// as "<br>". False when out of memory.
bool EscapeHtml(const wchar_t* text, TextBuffer& out);
// A column or page title escaped like a cell text, built in out; the empty text when out of memory.
const wchar_t* EscapeTitle(const wchar_t* title, TextBuffer& out);
// A browser collapses an empty or space-led cell: such a text gets "&nbsp;" at its end.
bool ApplyBlankCellRule(TextBuffer& text);
// Replaces out with text inside the font and bold tags the style asks for.
bool WrapCellText(const CellStyle& style, const wchar_t* text, TextBuffer& out);

int WriteHtmlPageHead(OutputFile& file, const wchar_t* title, const wchar_t* metaText,
                      const wchar_t* rtlText);
// The font tags around a header cell's text, empty when the header has no text colour.
constexpr int kHeaderFontSize = 50;
struct HeaderFont {
    wchar_t open[kHeaderFontSize];
    const wchar_t* close;
};
// The opening of a table and its header row in the header's colour, and the header's font.
int WriteHtmlHeaderRowStart(OutputFile& file, COLORREF headerBackColor, COLORREF headerTextColor,
                            HeaderFont& font);
// The opening of the horizontal table and its header row, one cell per visible column.
int WriteHtmlColumnHeader(OutputFile& file, const ColumnDef* defs, const int* visibleColumns, int count,
                          COLORREF headerBackColor, COLORREF headerTextColor);

int WriteHtmlHorizontalItem(ReportListView& list, OutputFile& file, ReportItem* item);
int WriteHtmlVerticalItem(ReportListView& list, OutputFile& file, ReportItem* item);
