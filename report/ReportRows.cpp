// The rows of the list control. The control is virtual: it knows how many rows there are and
// which are selected and focused; which record a row shows is rowOrder, and every text comes from
// the record when the control asks for it. Rows refer to records by store index, never by
// pointer, because the store moves when it grows.
#include "report/ReportListView.h"

int ReportListView::GetRowCount() {
    return static_cast<int>(SendMessageW(listControl, LVM_GETITEMCOUNT, 0, 0));
}

bool ReportListView::GetRowItem(int row, ReportItem*& item) {
    if (!listControl || row < 0 || row >= rowOrder.count)
        return false;
    int index = rowOrder.rows[row];
    // The host empties the store before it empties the control.
    if (index < 0 || index >= itemCount)
        return false;
    item = GetItemAt(index);
    return true;
}

void ReportListView::SetRowState(int row, UINT state, UINT mask) {
    // The control changes all rows one at a time, invalidating each: with painting held back
    // that is a short loop, without it a long one.
    bool holdPainting = row == -1 && HoldPainting();
    if (row == -1)
        SetEveryRowState(state, mask);
    else
        SendRowState(row, state, mask);
    if (holdPainting)
        ResumePainting();
}

void ReportListView::SendRowState(int row, UINT state, UINT mask) {
    LVITEMW lvItem = {};
    lvItem.stateMask = mask;
    lvItem.state = state;
    SendMessageW(listControl, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&lvItem));
}

// Painting is held back only for a shown control, since switching it back on may show a hidden
// window. The list control does not say whether its host holds painting already, so the view
// holds it only where the host never does: its commands on every row and a sort that moves a
// selection (after a reload, under the host's hold, there is no selection to move).
bool ReportListView::HoldPainting() {
    if (!listControl || !(GetWindowLongW(listControl, GWL_STYLE) & WS_VISIBLE))
        return false;
    SendMessageW(listControl, WM_SETREDRAW, FALSE, 0);
    return true;
}

void ReportListView::ResumePainting() {
    SendMessageW(listControl, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listControl, nullptr, FALSE);
}

int ReportListView::GetSelectedCount() {
    return static_cast<int>(SendMessageW(listControl, LVM_GETSELECTEDCOUNT, 0, 0));
}

bool ReportListView::IsRowSelected(int row) {
    return (SendMessageW(listControl, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
            LVIS_SELECTED) != 0;
}

// The control keeps no texts: it asks for a row's cells each time it paints them, so a row whose
// texts changed only has to be painted again. Nothing is written for the cells that stayed.
void ReportListView::UpdateRowTexts(ReportItem*, int row) {
    SendMessageW(listControl, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
}

void ReportListView::UpdateAllRowTexts() {
    if (listControl)
        InvalidateRect(listControl, nullptr, FALSE);
}

void ReportListView::SyncRowOrder() {
    int rows = GetRowCount();
    if (rows < rowOrder.count)
        rowOrder.count = rows > 0 ? rows : 0;
}

void ReportListView::Refresh(bool resort) {
    EndProgress();
    for (int i = 0; i < itemCount; i++) {
        ReportItem* item = GetItemAt(i);
        item->inList = IsItemShown(item, i) ? 1 : 0;
    }
    SyncRowOrder();
    // Rows whose record is no longer shown go, from the last to the first, so that the control
    // moves the selection of the rows behind them as it would for stored rows.
    bool kept = false;
    int remaining = 0;
    for (int row = rowOrder.count - 1; row >= 0; row--) {
        int index = rowOrder.rows[row];
        ReportItem* item = index >= 0 && index < itemCount ? GetItemAt(index) : nullptr;
        if (!item || item->inList == 0) {
            rowOrder.rows[row] = -1;
            SendMessageW(listControl, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        } else {
            item->inList = 0;
            kept = true;
        }
    }
    for (int row = 0; row < rowOrder.count; row++) {
        if (rowOrder.rows[row] >= 0)
            rowOrder.rows[remaining++] = rowOrder.rows[row];
    }
    rowOrder.count = remaining;

    int added = 0;
    for (int i = 0; i < itemCount; i++) {
        if (GetItemAt(i)->inList == 1)
            added++;
    }
    if (added > 0 && ReserveRows(rowOrder, rowOrder.count + added)) {
        for (int i = 0; i < itemCount; i++) {
            ReportItem* item = GetItemAt(i);
            if (item->inList != 1)
                continue;
            item->image = GetItemImage(item);
            rowOrder.rows[rowOrder.count++] = i;
        }
    }
    // New rows are appended below the others, which keep their place, selection and scroll.
    SendMessageW(listControl, LVM_SETITEMCOUNT, static_cast<WPARAM>(rowOrder.count), LVSICF_NOSCROLL);
    if (kept)
        UpdateAllRowTexts();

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
