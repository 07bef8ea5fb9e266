#include "export/PlainLayouts.h"

#include "common/BoundedText.h"
#include "export/CommaFields.h"
#include "export/ExportCells.h"
#include "export/TextWriters.h"

#include <cstdint>
#include <cstring>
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

// text in double quotes, its own double quotes doubled.
static const wchar_t* QuotedText(const wchar_t* text, TextBuffer& quoted) {
    ClearText(quoted);
    bool ok = quoted.Append(L"\"");
    // Copied in runs that each end with a double quote, which is then written once more.
    const wchar_t* run = text;
    const wchar_t* c = text;
    for (; *c && ok; c++) {
        if (*c == L'"') {
            ok = quoted.Append(run, static_cast<int>(c - run + 1)) && quoted.Append(L"\"");
            run = c + 1;
        }
    }
    if (ok)
        ok = quoted.Append(run, static_cast<int>(c - run)) && quoted.Append(L"\"");
    // Out of memory: the field goes out bare rather than half quoted.
    return ok ? quoted.text : text;
}

// The characters that make a tab-delimited cell quoted, as bits of a mask.
constexpr uint32_t kTabOrLineBreak = 1u << L'\t' | 1u << L'\n' | 1u << L'\r';

static bool IsTabOrLineBreak(wchar_t c) {
    return c <= L'\r' && (kTabOrLineBreak >> c) & 1u;
}

// Whether the first length units of text hold a tab, CR or LF. Every cell of a tab-delimited
// export passes through here, so two units are tested at once: a unit below 14 (where all three
// lie) sets a top bit of (x - 0x000E000E) & ~x & 0x80008000, and only such a pair is looked at.
static bool HoldsTabOrLineBreak(const wchar_t* text, int length) {
    int i = 0;
    for (; i + 1 < length; i += 2) {
        uint32_t pair;
        std::memcpy(&pair, text + i, sizeof pair);
        if (((pair - 0x000E000Eu) & ~pair & 0x80008000u) &&
            (IsTabOrLineBreak(text[i]) || IsTabOrLineBreak(text[i + 1])))
            return true;
    }
    return i < length && IsTabOrLineBreak(text[i]);
}

int WriteTabDelimitedItem(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        // A tab or a line break inside a cell would start another cell or record for a reader; a
        // cell holding one is quoted as spreadsheets read it back. Other cells stay as they are.
        // A cell that starts with a double quote is read as a quoted one, and loses its quotes,
        // unless it is quoted itself.
        const wchar_t* text = GetExportCellText(list, item, list.visibleColumns[i]);
        int length = static_cast<int>(std::wcslen(text));
        if (text[0] == L'"' || HoldsTabOrLineBreak(text, length))
            WriteWideText(file, QuotedText(text, list.textBuffers[1]));
        else
            WriteWideText(file, text, length);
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
        WriteAnsiField(file, GetExportCellText(list, item, list.visibleColumns[i]));
        if (i < list.visibleColumnCount - 1)
            WriteAnsiText(file, L",");
    }
    return WriteAnsiText(file, L"\r\n");
}

int WriteCommaDelimitedUtf8Item(ReportListView& list, OutputFile& file, ReportItem* item) {
    for (int i = 0; i < list.visibleColumnCount; i++) {
        WriteUtf8Field(file, GetExportCellText(list, item, list.visibleColumns[i]));
        if (i < list.visibleColumnCount - 1)
            WriteOutputBytes(file, ",", 1);
    }
    return WriteOutputBytes(file, "\r\n", 2);
}
