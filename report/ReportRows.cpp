// The rows of the list control: each carries the store index of its record as its item parameter,
// never a pointer, because the store moves when it grows.
#include "report/ReportListView.h"

#include <climits>
#include <cwchar>

int ReportListView::GetRowCount() {
    return static_cast<int>(SendMessageW(listControl, LVM_GETITEMCOUNT, 0, 0));
}

bool ReportListView::GetRowItem(int row, ReportItem*& item) {
    LVITEMW lvItem = {};
    lvItem.mask = LVIF_PARAM;
    lvItem.iItem = row;
    if (!listControl || !SendMessageW(listControl, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&lvItem)))
        return false;
    // Only this view inserts rows, so the parameter is an index into the store; a foreign one
    // must not be read as a record.
    if (lvItem.lParam < 0 || lvItem.lParam >= itemCount)
        return false;
    item = GetItemAt(static_cast<int>(lvItem.lParam));
    return true;
}

void ReportListView::SetRowState(int row, UINT state, UINT mask) {
    LVITEMW lvItem = {};
    lvItem.stateMask = mask;
    lvItem.state = state;
    SendMessageW(listControl, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&lvItem));
}

int ReportListView::GetSelectedCount() {
    return static_cast<int>(SendMessageW(listControl, LVM_GETSELECTEDCOUNT, 0, 0));
}

bool ReportListView::IsRowSelected(int row) {
    return (SendMessageW(listControl, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
            LVIS_SELECTED) != 0;
}

// Writes only the cells whose text changed, so a refresh after an option change leaves the
// other cells alone.
void ReportListView::UpdateRowTexts(ReportItem* item, int row) {
    wchar_t* current = textBuffers[0].text;
    wchar_t* fresh = textBuffers[1].text;
    if (!current || !fresh)
        return;
    for (int column = 0; column < columnCount; column++) {
        LVITEMW lvItem = {};
        lvItem.iSubItem = column;
        lvItem.pszText = current;
        lvItem.cchTextMax = GetTextBufferSize();
        current[0] = L'\0';
        SendMessageW(listControl, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&lvItem));
        const wchar_t* text = item->GetCellText(column, fresh);
        if (std::wcscmp(current, text) == 0)
            continue;
        lvItem.pszText = const_cast<wchar_t*>(text);
        SendMessageW(listControl, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&lvItem));
    }
}

void ReportListView::UpdateAllRowTexts() {
    int rows = GetRowCount();
    for (int row = 0; row < rows; row++) {
        ReportItem* item;
        if (GetRowItem(row, item))
            UpdateRowTexts(item, row);
    }
}

void ReportListView::Refresh(bool resort) {
    for (int i = 0; i < itemCount; i++) {
        ReportItem* item = GetItemAt(i);
        item->inList = IsItemShown(item, i) ? 1 : 0;
    }
    for (int row = GetRowCount() - 1; row >= 0; row--) {
        ReportItem* item;
        if (!GetRowItem(row, item))
            continue;
        if (item->inList == 0) {
            SendMessageW(listControl, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        } else {
            item->inList = 0;
            UpdateRowTexts(item, row);
        }
    }
    for (int i = 0; i < itemCount; i++) {
        ReportItem* item = GetItemAt(i);
        if (item->inList != 1)
            continue;
        item->image = GetItemImage(item);
        LVITEMW lvItem = {};
        lvItem.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT;
        // Past the last row at any count: a fixed position such as 65535 would put the rows
        // beyond it in reverse order.
        lvItem.iItem = INT_MAX;
        lvItem.pszText = const_cast<wchar_t*>(item->GetCellText(0, textBuffers[0].text));
        lvItem.iImage = item->image;
        lvItem.lParam = i;
        lvItem.iIndent = GetItemIndent(item);
        int row = static_cast<int>(
            SendMessageW(listControl, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lvItem)));
        if (row >= 0)
            UpdateRowTexts(item, row);
    }
    if (resort) {
        if (resortOnRefresh)
            SortByColumn(sortCode, true);
        if (selectFirstOnRefresh)
            SetRowState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void ReportListView::SetExtendedStyle(DWORD bits, bool on) {
    DWORD style = static_cast<DWORD>(SendMessageW(listControl, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    style = on ? (style | bits) : (style & ~bits);
    SendMessageW(listControl, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style));
}
