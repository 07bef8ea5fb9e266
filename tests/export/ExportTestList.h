// A report list for the writers' tests: columns with fixed titles, output names and widths, rows
// of fixed cell texts, and the exported bytes of a write read back from a file.
#pragma once

#include "export/OutputFile.h"
#include "report/ReportListView.h"

#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

constexpr int kExportTestColumns = 12;

struct TestColumn {
    const wchar_t* title;      // the translated title
    const wchar_t* outputName; // the built-in title, the source of the XML tag
    int tabularWidth;
    int noWrap;
    const wchar_t* htmlWidth;
};

class ExportRow : public ReportItem {
  public:
    const wchar_t* GetCellText(int column, wchar_t* buffer) override;
    const wchar_t* cells[kExportTestColumns] = {};
    bool textInBuffer = false; // the cell texts are copied into the scratch buffer
};

class ExportTestList : public ReportListView {
  public:
    explicit ExportTestList(std::vector<TestColumn> columns, HWND control = nullptr);

    int GetRecordSize() override { return sizeof(ExportRow); }
    const wchar_t* GetReportTitle() override { return reportTitle; }
    const wchar_t* GetXmlRootText() override { return xmlRoot; }
    bool IncludeInExport(ReportItem* item) override;
    // With pageFrame set, the log list's HTML page frame with these language values.
    void WriteHtmlHeader(OutputFile& file, int format) override;
    void WriteHtmlFooter(OutputFile& file, int format) override;

    // Appends a row; the texts are kept by the list for its lifetime.
    void Add(std::initializer_list<std::wstring> cells, bool textInBuffer = false);
    // Shows exactly these columns in this order (the layout of a list without a control).
    void ShowColumns(std::initializer_list<int> order);

    const wchar_t* reportTitle = L"Test log";
    const wchar_t* xmlRoot = L"Test Log";
    bool pageFrame = false;
    const wchar_t* charset = L"";
    bool rightToLeft = false;
    std::vector<int> excluded; // store indexes that IncludeInExport refuses

  protected:
    const ColumnTableEntry* GetColumnTable(int& count) override;

  private:
    std::vector<TestColumn> columns_;
    std::vector<ColumnTableEntry> table_;
    std::deque<std::wstring> texts_;
};

// The same list layout as the HTML and XML tests use: three columns with short titles.
std::vector<TestColumn> ThreeColumns();

// UTF-16LE bytes of a text, as the wide formats write it.
std::string Utf16(const std::wstring& text);
extern const std::string kMark; // FF FE
// A text as UTF-8 in hex, "-" for an empty one: how the sample files for the outside readers
// spell each expected cell.
std::string Hex(const std::wstring& text);

// Runs write on a fresh output file and returns the bytes that reached the file.
std::string CaptureOutput(const std::function<void(OutputFile&)>& write);
// The bytes of one WriteItem of the list's first row in a format, and its result.
std::string WriteFirstItem(ExportTestList& list, int format, int* result = nullptr);
