// The selection that the report list keeps itself (see KeptSelection.h), and the list control's
// procedure that answers for it. While the view keeps the selection the control keeps none: it
// asks for each row's selected state as it paints, and it would ignore a selected state that it
// is given. So the procedure answers the selection messages from the marks, whoever sends them,
// and before a click or key that the control answers by selecting rows of its own, the kept
// selection is forgotten (the gesture replaces it) or handed to the control (the gesture changes
// it), so that the control starts from the selection the user sees.
#include "report/ReportListView.h"

#include <windowsx.h>

#include <cstdlib>
#include <cstring>

namespace {

void SetSelectedCallback(HWND list, bool on) {
    UINT mask = static_cast<UINT>(SendMessageW(list, LVM_GETCALLBACKMASK, 0, 0));
    mask = on ? (mask | LVIS_SELECTED) : (mask & ~static_cast<UINT>(LVIS_SELECTED));
    SendMessageW(list, LVM_SETCALLBACKMASK, mask, 0);
}

// Whether the control moves its focus for a navigation key (and so selects the row it moves to):
// at the first or last row the keys that lead further do nothing.
bool FocusMoves(WPARAM key, int focus, int rows) {
    switch (key) {
    case VK_UP:
        return focus > 0;
    case VK_HOME:
    case VK_PRIOR:
        return focus != 0;
    case VK_DOWN:
        return focus < rows - 1;
    case VK_END:
    case VK_NEXT:
        return focus != rows - 1;
    default:
        return false;
    }
}

} // namespace

bool ReserveKeptMarks(KeptSelection& kept, int records) {
    int bytes = records / 8 + 1;
    if (bytes <= kept.markBytes)
        return true;
    auto* marks = static_cast<unsigned char*>(std::realloc(kept.marks, static_cast<size_t>(bytes)));
    if (!marks)
        return false;
    std::memset(marks + kept.markBytes, 0, static_cast<size_t>(bytes - kept.markBytes));
    kept.marks = marks;
    kept.markBytes = bytes;
    return true;
}

// The view stands in front of the control's procedure by replacing it, with itself in the
// control's user data. The common controls' own subclassing looks up a window property for every
// message, which under Wine asks the server: a walk over a selection of 120,000 rows took seconds.
void ReportListView::AttachListProc() {
    if (!listControl || listDefaultProc)
        return;
    SetWindowLongPtrW(listControl, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listDefaultProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(listControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProc)));
}

void ReportListView::DetachListProc() {
    if (!listControl || !listDefaultProc || !IsWindow(listControl))
        return;
    // A control that asked for selected states nobody answers would show none.
    ForgetKeptSelection();
    SetWindowLongPtrW(listControl, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listDefaultProc));
    SetWindowLongPtrW(listControl, GWLP_USERDATA, 0);
    listDefaultProc = nullptr;
}

LRESULT ReportListView::CallListDefault(UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(listDefaultProc, listControl, message, wParam, lParam);
}

LRESULT CALLBACK ReportListView::ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<ReportListView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!view || view->listControl != window || !view->listDefaultProc)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        WNDPROC original = view->listDefaultProc;
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        view->listDefaultProc = nullptr;
        std::free(view->keptSelection.marks);
        view->keptSelection = KeptSelection();
        return CallWindowProcW(original, window, message, wParam, lParam);
    }
    if (view->keptSelection.active) {
        switch (message) {
        case LVM_GETSELECTEDCOUNT:
            return view->keptSelection.count;
        case LVM_GETNEXTITEM:
            if (lParam == LVNI_SELECTED)
                return view->NextKeptRow(static_cast<int>(wParam));
            break;
        case LVM_SETITEMSTATE: {
            const auto* change = reinterpret_cast<const LVITEMW*>(lParam);
            if (change && (change->stateMask & LVIS_SELECTED))
                return view->SetKeptRowState(static_cast<int>(wParam), *change);
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_KEYDOWN:
        case WM_CHAR:
            view->BeforeListInput(message, wParam, lParam);
            break;
        default:
            break;
        }
    }
    return view->CallListDefault(message, wParam, lParam);
}

bool ReportListView::KeepEveryRow() {
    if (!listControl)
        return false;
    if (!keptSelection.active) {
        KeptSelection marks;
        if (!ReserveKeptMarks(marks, itemCount))
            return false;
        if (SendMessageW(listControl, LVM_GETSELECTEDCOUNT, 0, 0) > 0)
            DropSelection();
        KeepSelection(marks);
    } else if (!ReserveKeptMarks(keptSelection, itemCount)) {
        // Records were stored since the selection was first kept, and there is no room for them.
        return false;
    }
    for (int row = 0; row < rowOrder.count; row++)
        SetKeptMark(keptSelection, rowOrder.rows[row], true);
    InvalidateRect(listControl, nullptr, FALSE);
    return true;
}

void ReportListView::KeepSelection(const KeptSelection& marks) {
    keptSelection = marks;
    keptSelection.active = true;
    SetSelectedCallback(listControl, true);
}

void ReportListView::ForgetKeptSelection() {
    if (!keptSelection.active)
        return;
    std::free(keptSelection.marks);
    keptSelection = KeptSelection();
    SetSelectedCallback(listControl, false);
    InvalidateRect(listControl, nullptr, FALSE);
}

void ReportListView::HandOverKeptSelection() {
    if (!keptSelection.active)
        return;
    KeptSelection kept = keptSelection;
    keptSelection = KeptSelection();
    SetSelectedCallback(listControl, false);
    if (kept.count > 0) {
        movingSelection = true;
        bool holdPainting = HoldPainting();
        bool fullRow = PauseFullRowSelect();
        SelectMarkedRows(kept);
        ResumeFullRowSelect(fullRow);
        movingSelection = false;
        if (holdPainting)
            ResumePainting();
    }
    std::free(kept.marks);
    InvalidateRect(listControl, nullptr, FALSE);
}

bool ReportListView::IsKeptRowSelected(int row) {
    return row >= 0 && row < rowOrder.count && IsKeptMark(keptSelection, rowOrder.rows[row]);
}

// As the control answers LVM_GETNEXTITEM with LVNI_SELECTED: the first selected row below row.
int ReportListView::NextKeptRow(int row) {
    if (row < -1)
        return -1;
    for (int next = row + 1; next < rowOrder.count; next++) {
        if (IsKeptMark(keptSelection, rowOrder.rows[next]))
            return next;
    }
    return -1;
}

LRESULT ReportListView::SetKeptRowState(int row, const LVITEMW& change) {
    if (row == -1) {
        SetEveryRowState(change.state, LVIS_SELECTED);
        LVITEMW others = change;
        others.stateMask &= ~static_cast<UINT>(LVIS_SELECTED);
        if (others.stateMask)
            CallListDefault(LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&others));
        return TRUE;
    }
    if (row < 0 || row >= rowOrder.count)
        return FALSE;
    // The control moves the focus and reports the change, reading the old state from the marks;
    // the selected state itself it leaves to the view.
    LRESULT result = CallListDefault(LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                                     reinterpret_cast<LPARAM>(&change));
    bool select = (change.state & LVIS_SELECTED) != 0;
    int index = rowOrder.rows[row];
    if (select && !ReserveKeptMarks(keptSelection, index + 1)) {
        // A record stored since the selection was first kept, and no room for its mark: the
        // control takes the selection over.
        HandOverKeptSelection();
        SendRowState(row, change.state, LVIS_SELECTED);
        return result;
    }
    if (SetKeptMark(keptSelection, index, select))
        SendMessageW(listControl, LVM_REDRAWITEMS, static_cast<WPARAM>(row), static_cast<LPARAM>(row));
    if (keptSelection.count == 0)
        ForgetKeptSelection();
    return result;
}

void ReportListView::BeforeListInput(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A click selects the row alone, a shift-click the rows from the mark; a ctrl-click
        // adds to the selection or takes a row out of it.
        if (wParam & MK_CONTROL)
            HandOverKeptSelection();
        else
            ForgetKeptSelection();
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: {
        // A right click on a selected row, or with shift or ctrl, only moves the focus.
        if (wParam & (MK_SHIFT | MK_CONTROL))
            break;
        LVHITTESTINFO hit = {};
        hit.pt.x = GET_X_LPARAM(lParam);
        hit.pt.y = GET_Y_LPARAM(lParam);
        int row = static_cast<int>(SendMessageW(listControl, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        if (!IsKeptRowSelected(row))
            ForgetKeptSelection();
        break;
    }
    case WM_KEYDOWN: {
        bool ctrl = GetKeyState(VK_CONTROL) < 0;
        bool shift = GetKeyState(VK_SHIFT) < 0;
        if (wParam == VK_SPACE) {
            // Ctrl+Space turns the focused row's selection over; Space selects it alone.
            if (ctrl && !shift)
                HandOverKeptSelection();
            else
                ForgetKeptSelection();
        } else if (!(ctrl && !shift) && FocusMoves(wParam, GetFocusedRow(), rowOrder.count)) {
            // The row the key leads to is selected alone, or with shift the rows from the mark;
            // with ctrl alone the key moves only the focus.
            ForgetKeptSelection();
        }
        break;
    }
    case WM_CHAR:
        // A typed letter selects the next row that starts with it, with shift the rows from the
        // mark up to it, and nothing when none does.
        if (wParam > L' ')
            HandOverKeptSelection();
        break;
    default:
        break;
    }
}
