// The generic report list: an item store of fixed-size records bound to a report-style list-view
// control (or to none, for the command-line export), with its columns, layout, sorting and the
// per-item export hooks. Abstract: LogListView is the program's specialisation.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "common/TextBuffer.h"
#include "report/ColumnDef.h"
#include "report/ReportItem.h"

struct CellStyle;
struct OutputFile;
class ConfigFile;

constexpr int kTextBufferSize = 8192;  // characters of each scratch buffer
constexpr int kLabelBufferSize = 256;  // status and progress texts
constexpr int kFindTextSize = 256;

class ReportListView {
public:
    ReportListView() = default;
    virtual ~ReportListView();
    ReportListView(const ReportListView&) = delete;
    ReportListView& operator=(const ReportListView&) = delete;

    virtual void* GetItemBuffer();
    virtual void ReleaseItems();
    virtual int GetItemImage(ReportItem* item);
    virtual int GetItemIndent(ReportItem* item);
    virtual COLORREF GetHeaderBackColor();
    virtual COLORREF GetHeaderTextColor();
    virtual bool MatchesFind(ReportItem* item, FINDREPLACEW* request);
    virtual const wchar_t* GetReportTitle();
    virtual const wchar_t* GetXmlRootText();
    virtual int WriteXmlHeader(OutputFile& file);
    virtual int WriteXmlFooter(OutputFile& file);
    virtual bool IncludeInExport(ReportItem* item);
    virtual void GetCellStyle(int format, int position, ReportItem* item, CellStyle& style);
    virtual void OnItemAdded();
    virtual const wchar_t* GetProgressFormat();
    virtual int GetTextBufferSize();
    virtual void DecorateCellHtml(TextBuffer& text, ReportItem* item, int column);
    virtual void WriteHtmlFooter(OutputFile& file, int format);
    virtual void WriteHtmlHeader(OutputFile& file, int format);
    virtual const COLORREF* GetCellColors();
    virtual int GetCellColorCount();
    virtual void LoadItems();
    virtual int GetRecordSize() = 0;
    virtual bool IsColumnSearchable(int column);
    virtual bool IsItemShown(ReportItem* item, int index);
    virtual int CompareItems(int column, ReportItem* a, ReportItem* b);
    virtual void Refresh(bool resort);
    virtual int WriteItem(OutputFile& file, ReportItem* item, int format);

    // Set-up and the item store
    void Initialize(HWND control, int descendingArrow);
    ReportItem* AddItem(ReportItem* record);
    ReportItem* GetItemAt(int index) { return reinterpret_cast<ReportItem*>(items + index * recordSize); }

    // Rows of the control
    int GetRowCount();
    bool GetRowItem(int row, ReportItem*& item);
    void SetRowState(int row, UINT state, UINT mask);
    int GetSelectedCount();
    bool IsRowSelected(int row);
    void UpdateRowTexts(ReportItem* item, int row);
    void UpdateAllRowTexts();
    void CreateImageLists();
    void SetExtendedStyle(DWORD bits, bool on);
    // The host passes every WM_NOTIFY of the list control here first; true when the view answered
    // it, with the message result in result.
    bool HandleListNotify(const NMHDR* header, LRESULT& result);

    // Column model
    void CaptureColumnLayout(ColumnLayout& layout);
    void ApplyColumnLayout(const ColumnLayout& layout);
    bool GetColumnPlacement(int column, int& position, int& width);
    void ComputeVisibleColumns();
    void AutoSizeColumns();
    void ExchangeColumnSettings(ConfigFile& config);

    // Sorting
    void SortByColumn(int code, bool keepDirection);
    static int CALLBACK CompareRows(LPARAM p1, LPARAM p2, LPARAM view);

    int recordSize = 0;
    TextBuffer textBuffers[4];
    char* items = nullptr;
    int titleStringId = 0;
    int itemGrowStep = 32;
    int visibleColumnCount = 0;
    int* visibleColumns = nullptr;
    int itemCount = 0;
    int itemCapacity = 0;
    int activeSortCode = 0;
    int ascendingArrowImage = 0;
    int descendingArrowImage = 0;
    FINDREPLACEW findRequest = {};
    wchar_t findText[kFindTextSize] = {};
    HWND listControl = nullptr;
    HIMAGELIST headerImages = nullptr;
    HIMAGELIST rowImages = nullptr;
    ColumnLayout columnLayout;
    bool resortOnRefresh = true;
    bool selectFirstOnRefresh = true;
    int sortCode = 0;
    int columnCount = 0;
    ColumnDef* columnDefs = nullptr;
    HWND statusBar = nullptr;
    int progressInterval = 50;

protected:
    // The specialisation's static column table, copied by Initialize.
    virtual const ColumnTableEntry* GetColumnTable(int& count) = 0;
};
