// The generic report list: an item store of fixed-size records bound to a report-style list-view
// control (or to none, for the command-line export), with its columns, layout, sorting and the
// per-item export hooks. Abstract: LogListView is the program's specialisation.
// The control is a virtual list (kReportListStyle): it keeps only the count, the selection and
// the focus, and the host passes its notifications to HandleListNotify, which supplies the texts
// and answers for the rows in their displayed order (rowOrder).
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "common/ReservedBlock.h"
#include "common/TextBuffer.h"
#include "report/ColumnDef.h"
#include "report/KeptSelection.h"
#include "report/ReportItem.h"
#include "report/RowOrder.h"

struct CellStyle;
struct OutputFile;
class ConfigFile;

constexpr int kTextBufferSize = 8192;  // characters of each scratch buffer
constexpr int kLabelBufferSize = 256;  // status and progress texts
constexpr int kFindTextSize = 256;
constexpr DWORD kProgressPaintMs = 100; // the loading progress is shown at most this often

// Whether a cell's text answers a Find request for wanted with the request's flags: the whole
// cell with FR_WHOLEWORD, anywhere in it otherwise; letter case only with FR_MATCHCASE.
bool FindMatchesText(const wchar_t* text, const wchar_t* wanted, DWORD flags);

// How CompareItems orders the records on one column, so that a sort can prepare one key per row
// instead of comparing records pair by pair: Number when it orders every pair as their
// GetSortNumber values compare, Text when it answers kNoOwnOrder for every pair (the display texts
// decide), Record when neither is promised (every comparison then goes through CompareRows).
enum class SortKeyKind { Record, Number, Text };

// The style of the list control: WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_ALIGNLEFT |
// LVS_SHOWSELALWAYS | LVS_REPORT (0x50810809) and LVS_OWNERDATA. A control that stores nine texts
// per row and sorts them itself takes minutes to fill, sort and destroy a million rows under Wine.
constexpr DWORD kReportListStyle = 0x50810809 | LVS_OWNERDATA;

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
    // One more field that Properties shows for item after the columns' fields; false (the
    // default) when the row has none.
    virtual bool GetExtraProperty(ReportItem* item, wchar_t (&label)[kLabelBufferSize],
                                  wchar_t (&value)[kLabelBufferSize]);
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
    virtual SortKeyKind GetSortKeyKind(int column);
    virtual uint64_t GetSortNumber(int column, ReportItem* item);

    // Set-up and the item store
    void Initialize(HWND control, int descendingArrow);
    ReportItem* AddItem(ReportItem* record);
    bool GrowItemStore(int capacity);
    ReportItem* GetItemAt(int index) { return reinterpret_cast<ReportItem*>(items + index * recordSize); }

    // Rows of the control
    int GetRowCount();
    bool GetRowItem(int row, ReportItem*& item);
    void SetRowState(int row, UINT state, UINT mask);
    int GetSelectedCount();
    // The focused row, or -1.
    int GetFocusedRow();
    bool IsRowSelected(int row);
    // The first selected row after row (-1: from the first row); -1 when none follows. Walking a
    // selection this way asks the control once per selected row, not once per row.
    int NextSelectedRow(int row);
    void UpdateRowTexts(ReportItem* item, int row);
    void UpdateAllRowTexts();
    void CreateImageLists();
    // The load has ended: a progress text that waited goes out now. Refresh does this too.
    void EndProgress();
    void SetExtendedStyle(DWORD bits, bool on);
    // The host passes every WM_NOTIFY of the list control here first; true when the view answered
    // it, with the message result in result (the host then does nothing more with it).
    bool HandleListNotify(const NMHDR* header, LRESULT& result);

    // Column model
    // What the host does right after Initialize: one control column per definition, in index order.
    void InsertColumns();
    void CaptureColumnLayout(ColumnLayout& layout);
    void ApplyColumnLayout(const ColumnLayout& layout);
    bool GetColumnPlacement(int column, int& position, int& width);
    void ComputeVisibleColumns();
    void AutoSizeColumns();
    void ExchangeColumnSettings(ConfigFile& config);

    // Sorting
    void SortByColumn(int code, bool keepDirection);
    static int CALLBACK CompareRows(LPARAM p1, LPARAM p2, LPARAM view);
    // Scrolls the control back so that topRow is the first row shown.
    void KeepTopRow(int topRow);

    int recordSize = 0;
    TextBuffer textBuffers[4];
    char* items = nullptr; // the start of itemBlock
    ReservedBlock itemBlock;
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
    // The store index of every row of the control, in displayed order.
    RowOrder rowOrder;
    // Cell texts that the control asks for, apart from the four buffers the writers use.
    TextBuffer displayText;

protected:
    // The specialisation's static column table, copied by Initialize.
    virtual const ColumnTableEntry* GetColumnTable(int& count) = 0;

private:
    // Rows the control holds fewer of than rowOrder (the host emptied it) are dropped.
    void SyncRowOrder();
    // Refresh's first step: rows whose record is no longer shown go (see ReportRows.cpp).
    bool DropHiddenRows();
    void SendProgress(int count);
    // Painting off for a change of many rows; false when there is no shown control.
    bool HoldPainting();
    void ResumePainting();
    // LVM_SETITEMSTATE as it is, under whatever hold on painting is in place.
    void SendRowState(int row, UINT state, UINT mask);
    void SortRows();
    bool SortRowsByKeys(SortKeyKind kind);
    void FillDisplayInfo(NMLVDISPINFOW& info);
    int FindRow(const NMLVFINDITEMW& request);
    void RelayStateChange(const NMLVODSTATECHANGE& change);

    // When the last progress text went out (GetTickCount, 0 for none in this load), and the count
    // of a newer one that waits.
    DWORD lastProgressTime = 0;
    int pendingProgress = 0;
    // Set while a sort puts the selection back on its records: the real control moves it
    // without reporting item changes, so those changes are kept from the host.
    bool movingSelection = false;

    // Selection of every row at once (RowSelection.cpp).
    void SetEveryRowState(UINT state, UINT mask);
    // Deselects every row in one step, keeping the focus, the selection mark and the scroll
    // position; reports nothing to the host.
    void DropSelection();
    void ReportEveryRowChange(UINT oldState, UINT newState);
    // Full-row selection off while many rows change state, and back; true when it was on.
    bool PauseFullRowSelect();
    void ResumeFullRowSelect(bool wasOn);
    // Set while DropSelection empties the control, whose rows stay as they are.
    bool droppingSelection = false;

    // The selection kept by the view instead of the control (KeptSelection.cpp). While it is
    // kept, the list's own procedure answers the selection messages from it, and a click or key
    // that the control would answer with a selection of its own first clears it or hands it to
    // the control.
    KeptSelection keptSelection;
    // The control's own procedure, which the view's ListProc stands in front of.
    WNDPROC listDefaultProc = nullptr;
    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CallListDefault(UINT message, WPARAM wParam, LPARAM lParam);
    void AttachListProc();
    void DetachListProc();
    // Every shown row selected, kept by the view; false (nothing changed) without memory for it.
    bool KeepEveryRow();
    // Takes marks (a bit per store index of a shown record) as the selection; the control must
    // hold none. The view owns their memory from here on.
    void KeepSelection(const KeptSelection& marks);
    // The kept selection ends: forgotten (no row selected), or handed to the control.
    void ForgetKeptSelection();
    void HandOverKeptSelection();
    bool IsKeptRowSelected(int row);
    int NextKeptRow(int row);
    LRESULT SetKeptRowState(int row, const LVITEMW& change);
    void BeforeListInput(UINT message, WPARAM wParam, LPARAM lParam);
    // The control's own selection set to the rows whose records are marked, its earlier selection
    // already cleared; under a hold on painting (ReportSort.cpp).
    void SelectMarkedRows(const KeptSelection& marked);
};
