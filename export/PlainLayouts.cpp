#include "export/PlainLayouts.h"

#include "common/BoundedText.h"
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

// The characters that make a field quoted, all below 64, as bits of two 32-bit masks (a 64-bit
// shift costs several instructions here), with the first code unit above them all: every cell of
// a long export passes through here, and most of its characters are passed over with one test.
struct QuotedCharacters {
    wchar_t above; // every one of the characters is below this
    uint32_t below32;
    uint32_t from32; // bit n: the character 32 + n
};
constexpr QuotedCharacters kTabQuoted = {L'\r' + 1, 1u << L'\t' | 1u << L'\n' | 1u << L'\r', 0};
constexpr QuotedCharacters kCommaQuoted = {L',' + 1, 1u << L'\n' | 1u << L'\r',
                                           1u << (L'"' - 32) | 1u << (L',' - 32)};

// The length of text, or -1 when it holds one of the characters.
static int FieldLength(const wchar_t* text, QuotedCharacters characters) {
    const wchar_t* c = text;
    for (; *c; c++) {
        if (*c < characters.above &&
            (*c < 32 ? characters.below32 >> *c : characters.from32 >> (*c - 32)) & 1u)
            return -1;
    }
    return static_cast<int>(c - text);
}

// text in double quotes, its own double quotes doubled, when it holds one of the characters;
// otherwise text itself.
static const wchar_t* QuoteField(const wchar_t* text, QuotedCharacters quotedWhen, TextBuffer& quoted) {
    if (FieldLength(text, quotedWhen) >= 0)
        return text;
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

static bool IsTabOrLineBreak(wchar_t c) {
    return c < kTabQuoted.above && (kTabQuoted.below32 >> c) & 1u;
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
        const wchar_t* text = GetExportCellText(list, item, list.visibleColumns[i]);
        int length = static_cast<int>(std::wcslen(text));
        if (HoldsTabOrLineBreak(text, length))
            WriteWideText(file, QuoteField(text, kTabQuoted, list.textBuffers[1]));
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
        const wchar_t* text = GetExportCellText(list, item, list.visibleColumns[i]);
        // A comma, a double quote or a line break inside a field would end it for a reader.
        const wchar_t* field = QuoteField(text, kCommaQuoted, list.textBuffers[1]);
        WriteAnsiText(file, field, field != text);
        if (i < list.visibleColumnCount - 1)
            WriteAnsiText(file, L",");
    }
    return WriteAnsiText(file, L"\r\n");
}
