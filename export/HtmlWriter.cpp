/*
 * Builds each table cell in steps: the item's text is escaped, decorated by the list, padded when
 * blank and wrapped in font and bold tags, then formatted into a td. Escaping has to come first,
 * since later it would turn the added tags and "&nbsp;" into visible text. The item writers build
 * cells in the list's scratch buffers, so a cell's text must be written out before the next cell
 * is built. Cells and rows get no closing tags, which HTML allows.
 */
#include "export/HtmlWriter.h"

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/ExportFormat.h"
#include "export/TextWriters.h"

// All bits set: RGB() leaves the top byte zero, so no colour it makes can equal this, white
// (0x00FFFFFF) included.
constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
constexpr int kAttributeSize = 50; // characters of a bgcolor attribute, terminator included

// Returns the caller's own array, so a call can stand directly among the arguments of FormatText.
// RGB(255, 128, 0) gives "FF8000". The top byte is ignored, so kNoColor would come out as
// "FFFFFF"; code that has to leave a colour out tests for it beforehand.
const wchar_t* ColorToHex(COLORREF color, wchar_t (&hex)[kColorHexSize]) {
    FormatText(hex, L"%2.2X%2.2X%2.2X", GetRValue(color), GetGValue(color), GetBValue(color));
    return hex;
}

// The ampersand can share the table with the rest because ReplaceCharacters passes over the source
// text once: "<" becomes "&lt;" and that new ampersand is not escaped again.
static const CharacterEntity kEntities[] = {
    {L'<', L"&lt;"},  {L'>', L"&gt;"},    {L'"', L"&quot;"},
    {L'&', L"&amp;"}, {0x00B0, L"&deg;"}, {L'\n', L"<br>"},
};

bool EscapeHtml(const wchar_t* text, TextBuffer& out) {
    return ReplaceCharacters(text, kEntities, static_cast<int>(sizeof(kEntities) / sizeof(kEntities[0])),
                             out);
}

// Only the first character decides: " a" becomes " a&nbsp;", while "a " stays as it is. The length
// is tested first, so text[0] is read only from a text that has characters.
bool ApplyBlankCellRule(TextBuffer& text) {
    if (text.Length() == 0 || text.text[0] == L' ')
        return text.Append(L"&nbsp;");
    return true;
}

// The text must not lie in out, which is cleared before the text is read. Size 2, red and bold
// give <font size="2" color="#FF0000"><b>text</b></font>, closed in reverse order. After a failed
// append the rest are skipped and out holds a partial cell, to be used only when the result is
// true.
bool WrapCellText(const CellStyle& style, const wchar_t* text, TextBuffer& out) {
    ClearText(out);
    bool ok = out.Reserve(0);
    bool font = style.textColor != kNoColor || style.fontSize > 0;
    if (font) {
        ok = ok && out.Append(L"<font");
        if (style.fontSize > 0) {
            wchar_t size[32];
            FormatText(size, L" size=\"%d\"", style.fontSize);
            ok = ok && out.Append(size);
        }
        if (style.textColor != kNoColor) {
            wchar_t hex[kColorHexSize];
            wchar_t color[32];
            FormatText(color, L" color=\"#%s\"", ColorToHex(style.textColor, hex));
            ok = ok && out.Append(color);
        }
        ok = ok && out.Append(L">");
    }
    if (style.bold)
        ok = ok && out.Append(L"<b>");
    ok = ok && out.Append(text);
    if (style.bold)
        ok = ok && out.Append(L"</b>");
    if (font)
        ok = ok && out.Append(L"</font>");
    return ok;
}

// All three texts go in verbatim, so the title must already be escaped; metaText and rtlText are
// markup, or empty to leave them out. The body stays open for the items.
int WriteHtmlPageHead(OutputFile& file, const wchar_t* title, const wchar_t* metaText,
                      const wchar_t* rtlText) {
    return WriteFormattedMarkupLine(file,
                                    L"<html><head>%s<title>%s</title></head>\r\n<body>\r\n%s <h3>%s</h3>\r\n",
                                    metaText, title, rtlText, title);
}

// The result usually points into out, so it lasts only until out is rebuilt or freed.
const wchar_t* EscapeTitle(const wchar_t* title, TextBuffer& out) {
    // Titles come from the string table or from the translation file, which the user writes.
    if (!title || !EscapeHtml(title, out))
        return L"";
    return TextOf(out);
}

// " bgcolor=\"RRGGBB\"", or nothing for no colour.
static void MakeColorAttribute(COLORREF color, wchar_t (&attribute)[kAttributeSize]) {
    attribute[0] = L'\0';
    if (color == kNoColor)
        return;
    wchar_t hex[kColorHexSize];
    FormatText(attribute, L" bgcolor=\"%s\"", ColorToHex(color, hex));
}

// Leaves the table and its row open for the header cells. The font strings are set even without a
// text colour, so a caller can format both unconditionally.
int WriteHtmlHeaderRowStart(OutputFile& file, COLORREF headerBackColor, COLORREF headerTextColor,
                            HeaderFont& font) {
    wchar_t rowAttribute[kAttributeSize];
    MakeColorAttribute(headerBackColor, rowAttribute);
    font.open[0] = L'\0';
    font.close = L"";
    if (headerTextColor != kNoColor) {
        wchar_t hex[kColorHexSize];
        FormatText(font.open, L"<font color=\"#%s\">", ColorToHex(headerTextColor, hex));
        font.close = L"</font>";
    }
    return WriteFormattedLine(file, L"<table border=\"1\" cellpadding=\"5\"><tr%s>\r\n", rowAttribute);
}

// One title buffer serves all columns, each title being written before the next replaces it. Only
// the last write's result is returned; a failed block write makes later appends fail as well.
int WriteHtmlColumnHeader(OutputFile& file, const ColumnDef* defs, const int* visibleColumns, int count,
                          COLORREF headerBackColor, COLORREF headerTextColor) {
    HeaderFont font;
    int ok = WriteHtmlHeaderRowStart(file, headerBackColor, headerTextColor, font);
    TextBuffer title;
    for (int i = 0; i < count; i++) {
        const ColumnDef& def = defs[visibleColumns[i]];
        wchar_t width[kAttributeSize] = L"";
        if (def.htmlWidth[0])
            FormatText(width, L" width=\"%s\"", def.htmlWidth);
        ok = WriteFormattedMarkupLine(file, L"<th%s>%s%s%s\r\n", width, font.open,
                                      EscapeTitle(def.title, title), font.close);
    }
    title.Free();
    return ok;
}

// The cell text of a column as it goes into a table cell: escaped, decorated by the list, kept
// visible when blank and dressed in the list's style. Built in the list's scratch texts 2 and 3.
static const wchar_t* MakeHtmlCell(ReportListView& list, ReportItem* item, int column,
                                   const CellStyle& style) {
    TextBuffer& escaped = list.textBuffers[2];
    TextBuffer& wrapped = list.textBuffers[3];
    // When memory runs out the cell becomes empty but its td is still written, so the following
    // cells keep their columns.
    if (!EscapeHtml(GetExportCellText(list, item, column), escaped))
        return L"";
    // Decorating follows escaping, so markup added here stays markup, and precedes the blank test,
    // which judges the decorated text.
    list.DecorateCellHtml(escaped, item, column);
    if (!ApplyBlankCellRule(escaped) || !WrapCellText(style, TextOf(escaped), wrapped))
        return L"";
    return TextOf(wrapped);
}

int WriteHtmlHorizontalItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    WriteWideText(file, L"<tr>");
    for (int i = 0; i < list.visibleColumnCount; i++) {
        int column = list.visibleColumns[i];
        CellStyle style;
        // The style is asked for by position among the visible columns, the text by column index:
        // with visibleColumns {3, 0}, the first cell takes the style of position 0 and the text of
        // column 3.
        list.GetCellStyle(HtmlHorizontal, i, item, style);
        const wchar_t* cell = MakeHtmlCell(list, item, column, style);
        wchar_t hex[kColorHexSize];
        ColorToHex(style.backColor, hex);
        if (list.columnDefs[column].noWrap)
            WriteFormattedMarkupLine(file, L"<td bgcolor=#%s nowrap>%s", hex, cell);
        else
            WriteFormattedMarkupLine(file, L"<td bgcolor=#%s>%s", hex, cell);
    }
    return WriteWideText(file, L"\r\n");
}

// Each item is a complete table, opened and closed here, whereas horizontal rows rely on a table
// opened with the header row.
int WriteHtmlVerticalItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    wchar_t labelAttribute[kAttributeSize];
    MakeColorAttribute(list.GetHeaderBackColor(), labelAttribute);
    WriteWideText(file, L"<table border=\"1\" cellpadding=\"5\">\r\n");
    for (int i = 0; i < list.visibleColumnCount; i++) {
        int column = list.visibleColumns[i];
        const ColumnDef& def = list.columnDefs[column];
        CellStyle style;
        list.GetCellStyle(HtmlVertical, i, item, style);
        const wchar_t* cell = MakeHtmlCell(list, item, column, style);
        wchar_t hex[kColorHexSize];
        ColorToHex(style.backColor, hex);
        // The cell is built in scratch texts 2 and 3; the comma quoting's text 1 is free here.
        WriteFormattedMarkupLine(file, L"<tr><td%s nowrap><b>%s</b><td bgcolor=#%s%s>%s\r\n", labelAttribute,
                                 EscapeTitle(def.title, list.textBuffers[1]), hex,
                                 def.noWrap ? L" nowrap" : L"", cell);
    }
    WriteWideText(file, L"</table><p>");
    return WriteWideText(file, L"\r\n");
}
