/*
 * Provides a small report list for export tests, with helpers that turn text into expected bytes
 * and catch what a writer puts out. The constructor turns the column descriptions into a column
 * table, initializes the list and then sets the titles. Add keeps the cell texts in the list and
 * gives each row pointers to them, which GetCellText later hands to the writers. A test may narrow
 * the columns before it writes.
 */
#include "tests/export/ExportTestList.h"

#include "common/BoundedText.h"
#include "export/LogHtmlPage.h"
#include "tests/support/TestFolder.h"

const std::string kMark = "\xFF\xFE";

// A column out of range or a null cell reads as empty text. With textInBuffer the text is copied
// to the caller's buffer, which must hold kTextBufferSize characters; otherwise the stored pointer
// is returned and the buffer stays untouched.
const wchar_t* ExportRow::GetCellText(int column, wchar_t* buffer) {
    const wchar_t* text = column >= 0 && column < kExportTestColumns && cells[column] ? cells[column] : L"";
    if (!textInBuffer)
        return text;
    CopyText(buffer, kTextBufferSize, text);
    return buffer;
}

ExportTestList::ExportTestList(std::vector<TestColumn> columns, HWND control) : columns_(std::move(columns)) {
    for (size_t i = 0; i < columns_.size(); i++) {
        const TestColumn& c = columns_[i];
        table_.push_back({static_cast<int>(i), LVCF_WIDTH | LVCF_TEXT, LVCFMT_LEFT, 100, 0,
                          c.htmlWidth ? c.htmlWidth : L"", c.noWrap, c.tabularWidth});
    }
    Initialize(control, 0);
    // Bounded by both counts, so neither the descriptions nor the list's own columns are overrun.
    for (size_t i = 0; i < columns_.size() && static_cast<int>(i) < columnCount; i++) {
        columnDefs[i].title = columns_[i].title;
        columnDefs[i].outputName = columns_[i].outputName;
    }
}

// Compares addresses, not contents, so two rows with equal text are still told apart.
bool ExportTestList::IncludeInExport(ReportItem* item) {
    for (int index : excluded) {
        if (GetItemAt(index) == item)
            return false;
    }
    return true;
}

void ExportTestList::WriteHtmlHeader(OutputFile& file, int format) {
    if (pageFrame)
        WriteLogPageStart(*this, file, format, charset, rightToLeft);
}

void ExportTestList::WriteHtmlFooter(OutputFile& file, int format) {
    if (pageFrame)
        WriteLogPageEnd(file, format, rightToLeft);
}

const ColumnTableEntry* ExportTestList::GetColumnTable(int& count) {
    count = static_cast<int>(table_.size());
    return table_.data();
}

// The row stores pointers only, so texts_ must own the strings and keep them in place as it grows.
// Pass at most kExportTestColumns cells.
void ExportTestList::Add(std::initializer_list<std::wstring> cells, bool textInBuffer) {
    ExportRow row;
    row.textInBuffer = textInBuffer;
    int i = 0;
    for (const std::wstring& cell : cells) {
        texts_.push_back(cell);
        row.cells[i++] = texts_.back().c_str();
    }
    AddItem(&row);
}

// Hides every column with width 0, then gives the listed ones a width and ascending positions. For
// {2, 0} column 2 comes first, column 0 second, and column 1 stays hidden.
void ExportTestList::ShowColumns(std::initializer_list<int> order) {
    for (int i = 0; i < columnLayout.count; i++)
        columnLayout.entries[i] = ColumnPlacement{0, static_cast<int16_t>(i)};
    int16_t position = 0;
    for (int column : order)
        columnLayout.entries[column] = ColumnPlacement{100, position++};
    ComputeVisibleColumns();
}

std::vector<TestColumn> ThreeColumns() {
    return {{L"Name", L"Name", 6, 1, nullptr},
            {L"When", L"Action Time", 4, 1, nullptr},
            {L"Message", L"Chat/Text", 8, 0, nullptr}};
}

// Copies the memory of the characters, two bytes each on Windows with the low byte first: "A"
// becomes 41 00. No mark is added.
std::string Utf16(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Gives two digits per UTF-8 byte, so U+00E9 becomes "c3a9". The "-" keeps an empty cell visible
// as a line of its own.
std::string Hex(const std::wstring& text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : WideToUtf8(text)) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// The file is closed before it is read, so the bytes are complete. A failure returns a marker
// text, which shows up in the caller's comparison.
std::string CaptureOutput(const std::function<void(OutputFile&)>& write) {
    TestFolder folder(L"out");
    std::wstring path = folder.File(L"out.bin");
    OutputFile file;
    if (!CreateOutputFile(file, path.c_str()))
        return "<not created>";
    write(file);
    if (!CloseOutputFile(file))
        return "<not closed>";
    return ReadWholeFile(path);
}

// Writes the item at index 0 alone, without header or footer, so the list must not be empty.
std::string WriteFirstItem(ExportTestList& list, int format, int* result) {
    list.ComputeVisibleColumns();
    return CaptureOutput([&](OutputFile& file) {
        int r = list.WriteItem(file, list.GetItemAt(0), format);
        if (result)
            *result = r;
    });
}
