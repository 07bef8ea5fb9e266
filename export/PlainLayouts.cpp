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

int WriteTabDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        WriteWideText(file, GetExportCellText(list, item, list.visibleColumns[i]));
        WriteWideText(file, L"\t");
    }
    return WriteWideText(file, L"\r\n");
}

int WriteTabularItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        int column = list.visibleColumns[i];
        int width = list.columnDefs[column].tabularWidth;
        wchar_t format[32];
        FormatText(format, L"%%-%d.%ds ", width, width);
        WriteFormattedLine(file, format, GetExportCellText(list, item, column));
    }
    return WriteWideText(file, L"\r\n");
}

// A field with a comma or a double quote goes in double quotes, its own double quotes doubled.
static const wchar_t* QuoteCommaField(const wchar_t* text, TextBuffer& quoted) {
    if (!std::wcschr(text, L',') && !std::wcschr(text, L'"'))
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

int WriteCommaDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        const wchar_t* text = GetExportCellText(list, item, list.visibleColumns[i]);
        WriteAnsiText(file, QuoteCommaField(text, list.textBuffers[1]));
        if (i < list.visibleColumnCount - 1)
            WriteAnsiText(file, L",");
    }
    return WriteAnsiText(file, L"\r\n");
}
