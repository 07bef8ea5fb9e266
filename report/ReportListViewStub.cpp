// TEMPORARY: placeholders so the library links while the report list is written. Replaced by the
// report list's own files.
#include "report/ReportListView.h"

// Gives the row type and the list view inert bodies: texts are empty, most queries answer zero or
// false, and actions return at once. Nothing here reads a record or sends the control a message,
// so itemCount keeps its initial 0 and callers get neutral answers they can branch on.
const wchar_t* ReportItem::GetCellText(int, wchar_t*) { return L""; }
// 255 lies outside -1, 0 and 1, so a caller can tell "compare the texts instead" from "equal".
int ReportItem::CompareTo(int, const ReportItem*) { return kNoOwnOrder; }
void ReportItem::Release() {}

bool CreateColumnLayout(ColumnLayout&, HWND, int) { return false; }
void FreeColumnLayout(ColumnLayout&) {}

ReportListView::~ReportListView() {}
// The address of the items pointer itself, so it is non-null even while items is null; reaching
// the records takes one more dereference.
void* ReportListView::GetItemBuffer() { return &items; }
void ReportListView::ReleaseItems() {}
int ReportListView::GetItemImage(ReportItem*) { return 0; }
int ReportListView::GetItemIndent(ReportItem*) { return 0; }
COLORREF ReportListView::GetHeaderBackColor() { return 0xE0E0E0; }
// As a COLORREF this is 0xFFFFFFFF, whose non-zero top byte no plain RGB value has, so it can mean
// "no colour".
COLORREF ReportListView::GetHeaderTextColor() { return static_cast<COLORREF>(-1); }
bool ReportListView::MatchesFind(ReportItem*, FINDREPLACEW*) { return false; }
const wchar_t* ReportListView::GetReportTitle() { return L""; }
const wchar_t* ReportListView::GetXmlRootText() { return L""; }
bool ReportListView::IncludeInExport(ReportItem*) { return true; }
void ReportListView::OnItemAdded() {}
const wchar_t* ReportListView::GetProgressFormat() { return nullptr; }
int ReportListView::GetTextBufferSize() { return kTextBufferSize; }
void ReportListView::DecorateCellHtml(TextBuffer&, ReportItem*, int) {}
void ReportListView::WriteHtmlFooter(OutputFile&, int) {}
void ReportListView::WriteHtmlHeader(OutputFile&, int) {}
// Static, because the caller receives a pointer that must outlive the call; GetCellColorCount must
// match the number of colours behind it.
const COLORREF* ReportListView::GetCellColors() { static const COLORREF white = 0xFFFFFF; return &white; }
int ReportListView::GetCellColorCount() { return 1; }
void ReportListView::LoadItems() {}
bool ReportListView::IsColumnSearchable(int column) { return column == 0; }
bool ReportListView::IsItemShown(ReportItem*, int) { return true; }
int ReportListView::CompareItems(int, ReportItem*, ReportItem*) { return 0; }
void ReportListView::Refresh(bool) {}
void ReportListView::Initialize(HWND, int) {}
// Hands back the caller's own record, not a stored copy, so the pointer lasts only as long as that
// record.
ReportItem* ReportListView::AddItem(ReportItem* record) { return record; }
int ReportListView::GetRowCount() { return 0; }
// The item reference is left unwritten on false, so test the result before using it.
bool ReportListView::GetRowItem(int, ReportItem*&) { return false; }
void ReportListView::SetRowState(int, UINT, UINT) {}
int ReportListView::GetSelectedCount() { return 0; }
bool ReportListView::IsRowSelected(int) { return false; }
void ReportListView::UpdateRowTexts(ReportItem*, int) {}
void ReportListView::UpdateAllRowTexts() {}
void ReportListView::CreateImageLists() {}
void ReportListView::SetExtendedStyle(DWORD, bool) {}
void ReportListView::CaptureColumnLayout(ColumnLayout&) {}
void ReportListView::ApplyColumnLayout(const ColumnLayout&) {}
bool ReportListView::GetColumnPlacement(int, int&, int&) { return false; }
void ReportListView::ComputeVisibleColumns() {}
void ReportListView::AutoSizeColumns() {}
void ReportListView::SortByColumn(int, bool) {}
int CALLBACK ReportListView::CompareRows(LPARAM, LPARAM, LPARAM) { return 0; }
