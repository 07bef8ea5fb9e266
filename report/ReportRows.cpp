// The rows of the list control. The control is virtual: it knows how many rows there are and
// which are selected and focused; which record a row shows is rowOrder, and every text comes from
// the record when the control asks for it. Rows refer to records by store index, never by
// pointer, because the store moves when it grows.
#include "report/ReportListView.h"

#include <cstdlib>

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

int ReportListView::GetFocusedRow() {
    return static_cast<int>(
        SendMessageW(listControl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
}

int ReportListView::GetSelectedCount() {
    return static_cast<int>(SendMessageW(listControl, LVM_GETSELECTEDCOUNT, 0, 0));
}

bool ReportListView::IsRowSelected(int row) {
    if (keptSelection.active)
        return IsKeptRowSelected(row);
    return (SendMessageW(listControl, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
            LVIS_SELECTED) != 0;
}

int ReportListView::NextSelectedRow(int row) {
    return static_cast<int>(
        SendMessageW(listControl, LVM_GETNEXTITEM, static_cast<WPARAM>(row), MAKELPARAM(LVNI_SELECTED, 0)));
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
    if (rows < rowOrder.count) {
        // The marks of the rows that went would stay behind.
        ForgetKeptSelection();
        rowOrder.count = rows > 0 ? rows : 0;
    }
}

void ReportListView::Refresh(bool resort) {
    EndProgress();
    for (int i = 0; i < itemCount; i++) {
        ReportItem* item = GetItemAt(i);
        item->inList = IsItemShown(item, i) ? 1 : 0;
    }
    SyncRowOrder();
    bool kept = DropHiddenRows();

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

// Where the focus or the selection mark of a row goes when rows drop out, as deleting the rows one
// by one from the last to the first moves it: with its record when that stays, else to the next
// row that stays, or the last row when none follows. keptBefore counts the rows that stay above
// it; -1 (none) stays -1.
static int ShiftedRow(int row, int keptBefore, int remaining) {
    if (row < 0 || remaining == 0)
        return -1;
    return keptBefore < remaining ? keptBefore : remaining - 1;
}

// Rows whose record is no longer shown go, and the others close up in their order, keeping their
// selection and moving the focus and the selection mark as the control would delete the rows
// from the last to the first. Deleting a row costs the control a pass over its selection and a
// repaint, which for a million rows under Wine takes minutes; the count is set once instead.
// True when some row stays; the records of the rows that stay are marked as having one.
bool ReportListView::DropHiddenRows() {
    int rows = rowOrder.count;
    int remaining = 0;
    for (int row = 0; row < rows; row++) {
        int index = rowOrder.rows[row];
        ReportItem* item = index >= 0 && index < itemCount ? GetItemAt(index) : nullptr;
        if (!item || item->inList == 0) {
            if (item)
                SetKeptMark(keptSelection, index, false);
            rowOrder.rows[row] = -1;
        } else {
            item->inList = 0;
            remaining++;
        }
    }
    if (remaining == rows)
        return remaining > 0;

    int focus = GetFocusedRow();
    int mark = static_cast<int>(SendMessageW(listControl, LVM_GETSELECTIONMARK, 0, 0));
    // A selection the view keeps stays with its records; the control holds none.
    int selected = keptSelection.active ? 0 : GetSelectedCount();
    // The selected rows by their old number, ascending (listed of them); a selection of every row
    // needs no list.
    bool allSelected = selected > 0 && selected >= rows;
    int* selectedRows = nullptr;
    int listed = 0;
    if (selected > 0 && !allSelected) {
        // Without room for the list the selection goes with the rows that drop.
        selectedRows = static_cast<int*>(std::malloc(sizeof(int) * static_cast<size_t>(selected)));
        int row = -1;
        while (selectedRows && listed < selected) {
            row = NextSelectedRow(row);
            if (row < 0 || row >= rows)
                break;
            selectedRows[listed++] = row;
        }
    }

    movingSelection = true;
    bool holdPainting = selected > 0 && HoldPainting();
    if (allSelected || listed < selected || selected > rows / 2) {
        SendRowState(-1, 0, LVIS_SELECTED);
    } else {
        for (int i = 0; i < listed; i++)
            SendRowState(selectedRows[i], 0, LVIS_SELECTED);
    }

    int newFocus = -1;
    int newMark = -1;
    int next = 0;
    int nextSelected = 0;
    int keptSelected = 0;
    for (int row = 0; row < rows; row++) {
        if (row == focus)
            newFocus = ShiftedRow(focus, next, remaining);
        if (row == mark)
            newMark = ShiftedRow(mark, next, remaining);
        bool isSelected = nextSelected < listed && selectedRows[nextSelected] == row;
        if (isSelected)
            nextSelected++;
        if (rowOrder.rows[row] < 0)
            continue;
        if (isSelected)
            selectedRows[keptSelected++] = next; // never ahead of the row being read
        rowOrder.rows[next++] = rowOrder.rows[row];
    }
    rowOrder.count = remaining;
    // Rows beyond the new count lose their selection and focus with them.
    SendMessageW(listControl, LVM_SETITEMCOUNT, static_cast<WPARAM>(remaining), LVSICF_NOSCROLL);
    if (allSelected && remaining > 0) {
        SendRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    } else {
        for (int i = 0; i < keptSelected; i++)
            SendRowState(selectedRows[i], LVIS_SELECTED, LVIS_SELECTED);
    }
    std::free(selectedRows);
    if (newFocus >= 0)
        SendRowState(newFocus, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(listControl, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(newMark));
    movingSelection = false;
    if (holdPainting)
        ResumePainting();
    if (keptSelection.active && keptSelection.count == 0)
        ForgetKeptSelection();
    return remaining > 0;
}

void ReportListView::SetExtendedStyle(DWORD bits, bool on) {
    DWORD style = static_cast<DWORD>(SendMessageW(listControl, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    style = on ? (style | bits) : (style & ~bits);
    SendMessageW(listControl, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(style));
}
