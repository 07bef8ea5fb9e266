// Selecting and deselecting every row of the virtual list at once. The control keeps its selection
// as ranges of rows but changes all rows one at a time, looking up its ranges for each: on a long
// history with a scattered selection that takes seconds under Wine. Emptying the control (it
// then drops all its ranges at once) and giving it its row count back deselects every row in one
// step; the focus, the selection mark and the scroll position are put back as they were. Every
// row selected the view keeps itself (KeptSelection.cpp), so Select All never takes the control's
// row-by-row path unless the view has no memory for its marks.
#include "report/ReportListView.h"

void ReportListView::SetEveryRowState(UINT state, UINT mask) {
    if (!listControl)
        return;
    if (mask != LVIS_SELECTED) {
        SendRowState(-1, state, mask);
        return;
    }
    bool select = (state & LVIS_SELECTED) != 0;
    if (keptSelection.active && !select) {
        bool any = keptSelection.count > 0;
        ForgetKeptSelection();
        if (any)
            ReportEveryRowChange(LVIS_SELECTED, 0);
        return;
    }
    // Every row selected is kept by the view: the control would select the rows one by one.
    if (select && rowOrder.count > 0 && KeepEveryRow()) {
        ReportEveryRowChange(0, LVIS_SELECTED);
        return;
    }
    int rows = GetRowCount();
    int selected = GetSelectedCount();
    if (!select) {
        // As the control does, nothing happens and nothing is reported when no row is selected.
        if (selected > 0) {
            DropSelection();
            ReportEveryRowChange(LVIS_SELECTED, 0);
        }
        return;
    }
    // Joining a row to the ranges already selected costs the control a walk over all of them: a
    // scattered selection goes first.
    if (selected > 0 && selected < rows)
        DropSelection();
    bool fullRow = PauseFullRowSelect();
    SendRowState(-1, state, mask);
    ResumeFullRowSelect(fullRow);
}

// With full-row selection the control asks its header about the first column for every row whose
// state changes, which doubles the time of a change of many rows. The callers hold painting, so
// the style is back before anything is painted.
bool ReportListView::PauseFullRowSelect() {
    DWORD styles = static_cast<DWORD>(SendMessageW(listControl, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    if (!(styles & LVS_EX_FULLROWSELECT))
        return false;
    SendMessageW(listControl, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, 0);
    return true;
}

void ReportListView::ResumeFullRowSelect(bool wasOn) {
    if (wasOn)
        SendMessageW(listControl, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
}

void ReportListView::DropSelection() {
    int rows = GetRowCount();
    int focusRow = GetFocusedRow();
    int markRow = static_cast<int>(SendMessageW(listControl, LVM_GETSELECTIONMARK, 0, 0));
    int topRow = static_cast<int>(SendMessageW(listControl, LVM_GETTOPINDEX, 0, 0));
    int left = GetScrollPos(listControl, SB_HORZ);
    droppingSelection = true;
    SendMessageW(listControl, LVM_DELETEALLITEMS, 0, 0);
    SendMessageW(listControl, LVM_SETITEMCOUNT, static_cast<WPARAM>(rows), LVSICF_NOSCROLL);
    droppingSelection = false;
    if (focusRow >= 0)
        SendRowState(focusRow, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageW(listControl, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(markRow));
    KeepTopRow(topRow);
    int nowLeft = GetScrollPos(listControl, SB_HORZ);
    if (nowLeft != left)
        SendMessageW(listControl, LVM_SCROLL, static_cast<WPARAM>(left - nowLeft), 0);
}

// What the control itself reports for a change of every row: one item change for row -1.
void ReportListView::ReportEveryRowChange(UINT oldState, UINT newState) {
    HWND parent = GetParent(listControl);
    if (!parent)
        return;
    NMLISTVIEW change = {};
    change.hdr.hwndFrom = listControl;
    change.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(listControl));
    change.hdr.code = LVN_ITEMCHANGED;
    change.iItem = -1;
    change.uOldState = oldState;
    change.uNewState = newState;
    change.uChanged = LVIF_STATE;
    SendMessageW(parent, WM_NOTIFY, change.hdr.idFrom, reinterpret_cast<LPARAM>(&change));
}
