// TEMPORARY: placeholders so the library links while the log list is written. Replaced by the log
// list's own files.
#include "logs/LogListView.h"
#include "logs/StringPool.h"

const wchar_t* LogRow::GetCellText(int, wchar_t*) { return L""; }
// With this answer no column has an order of its own.
int LogRow::CompareTo(int, const ReportItem*) { return kNoOwnOrder; }
void LogRow::Release() {}
// Writes the terminator without looking at the capacity, so the buffer needs room for one unit.
void FormatActionTime(const FILETIME&, bool, wchar_t* buffer, int) { buffer[0] = 0; }
void FormatDuration(uint32_t, wchar_t* buffer, int) { buffer[0] = 0; }

// -1 is the index LogRow uses for no text.
int Intern(const wchar_t*) { return -1; }
int Intern(const wchar_t*, int) { return -1; }
const wchar_t* GetPoolText(int) { return L""; }
int GetPoolCount() { return 0; }
void ClearStringPool() {}
int Utf8ToPoolIndex(const char*) { return -1; }

// Drops the item even when list is set.
int LogListSink::ReceiveItem(const LogItem&) { return 1; }
LogListView::LogListView() { sink.list = this; }
int LogListView::GetItemImage(ReportItem*) { return 0; }
const wchar_t* LogListView::GetProgressFormat() { return nullptr; }
void LogListView::LoadItems() {}
// The true row size, although no rows are loaded here.
int LogListView::GetRecordSize() { return sizeof(LogRow); }
bool LogListView::IsColumnSearchable(int) { return true; }
void LogListView::InitializeLogList(HWND, int) {}
// The zero count goes with the null table, so a loop bounded by count reads no entry.
const ColumnTableEntry* LogListView::GetColumnTable(int& count) { count = 0; return nullptr; }
