#include "export/PlainLayouts.h"

#include "common/BoundedText.h"
#include "export/ExportCells.h"
#include "export/TextWriters.h"

#include <cwchar>

static const wchar_t kRuler[] = L"==================================================\r\n";

int WriteTextItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    WriteWideText(file, kRuler);
    for (int i = 0; i < list.visibleColumnCount; i++) {
        int column = list.visibleColumns[i];
        const wchar_t* text = GetExportCellText(list, item, column);
        WriteFormattedLine(file, L"%-18s: %s\r\n", list.columnDefs[column].title, text);
    }
    WriteWideText(file, kRuler);
    return WriteWideText(file, L"\r\n");
}

// text in double quotes, its own double quotes doubled, when it holds one of the characters;
// otherwise text itself.
static const wchar_t* QuoteField(const wchar_t* text, const wchar_t* quotedWhen, TextBuffer& quoted) {
    if (!text[std::wcscspn(text, quotedWhen)])
        return text;
    ClearText(quoted);
    bool ok = quoted.Append(L"\"");
    for (const wchar_t* c = text; *c && ok; c++)
        ok = *c == L'"' ? quoted.Append(L"\"\"") : quoted.Append(c, 1);
    if (ok)
        ok = quoted.Append(L"\"");
    // Out of memory: the field goes out bare rather than half quoted.
    return ok ? quoted.text : text;
}

int WriteTabDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        // A tab or a line break inside a cell would start another cell or record for a reader; a
        // cell holding one is quoted as spreadsheets read it back. Other cells stay as they are.
        WriteWideText(file, QuoteField(GetExportCellText(list, item, list.visibleColumns[i]), L"\t\r\n",
                                       list.textBuffers[1]));
        WriteWideText(file, L"\t");
    }
    return WriteWideText(file, L"\r\n");
}

int WriteTabularItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        int column = list.visibleColumns[i];
        int width = list.columnDefs[column].tabularWidth;
        const wchar_t* text = GetExportCellText(list, item, column);
        // A cut inside a surrogate pair would leave half a character: cut before the pair and
        // let the padding keep the column's width.
        int precision = width;
        if (width > 0 && static_cast<int>(wcsnlen(text, static_cast<size_t>(width) + 1)) > width &&
            CutSplitsPair(text, width))
            precision--;
        wchar_t format[32];
        FormatText(format, L"%%-%d.%ds ", width, precision);
        WriteFormattedLine(file, format, text);
    }
    return WriteWideText(file, L"\r\n");
}

int WriteCommaDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        const wchar_t* text = GetExportCellText(list, item, list.visibleColumns[i]);
        // A comma, a double quote or a line break inside a field would end it for a reader.
        const wchar_t* field = QuoteField(text, L",\"\r\n", list.textBuffers[1]);
        WriteAnsiText(file, field, field != text);
        if (i < list.visibleColumnCount - 1)
            WriteAnsiText(file, L",");
    }
    return WriteAnsiText(file, L"\r\n");
}
