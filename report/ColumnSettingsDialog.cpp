/*
 * Lets the user order, show, hide and size the columns of a report list in a modal dialog.
 * ShowColumnSettings captures the control's layout into a working copy, the dialog edits it, and
 * it is applied only when RunModal returns true. A row's lParam holds its column index, which ties
 * the row to its layout entry wherever it moves. Typed widths enter the copy at once, while order
 * and check marks live in the list rows until OK, when ReadRowsBack turns them into positions and
 * zero widths.
 */
#include "report/ColumnSettingsDialog.h"

#include "common/BoundedText.h"
#include "report/ReportListView.h"
#include "res/resource.h"
#include "ui/ShellHelpers.h"

constexpr int kRowTextSize = 256; // a column title, terminator included
constexpr int kWidthDigits = 3;   // typed widths are 1 ... 999
constexpr int kMaxTypedWidth = 999;
constexpr int kRowColumnWidth = 200;       // the dialog list's only column
constexpr int16_t kShownAtZeroWidth = 100; // a checked column still at width 0 on OK
// A list with check boxes draws state image 1 as the empty box and 2 as the ticked one; the macro
// shifts that index into bits 12-15 of the item state.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);

void ShowColumnSettings(ReportListView& view, HWND owner) {
    HWND control = view.listControl;
    if (!control)
        return;
    HWND header = reinterpret_cast<HWND>(SendMessageW(control, LVM_GETHEADER, 0, 0));
    int count = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
    ColumnLayout working;
    // Zero columns still give a valid, empty layout and the dialog opens; only a failed allocation
    // skips it, and then the focus just goes back to the list.
    if (CreateColumnLayout(working, control, count > 0 ? count : 0)) {
        view.CaptureColumnLayout(working);
        ColumnSettingsDialog dialog(working, view.columnDefs, view.columnCount, control);
        if (dialog.RunModal(owner)) {
            view.ApplyColumnLayout(working);
            InvalidateRect(control, nullptr, FALSE);
        }
        FreeColumnLayout(working);
    }
    SetFocus(control);
}

// Null defs force defCount to 0, so the index checks against defCount also guard against reading a
// missing table.
ColumnSettingsDialog::ColumnSettingsDialog(ColumnLayout& layout, const ColumnDef* defs, int defCount,
                                           HWND mainList)
    : DialogBase(IDD_COLUMN_SETTINGS), layout(layout), defs(defs), defCount(defs ? defCount : 0),
      mainList(mainList) {}

INT_PTR ColumnSettingsDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        rows = GetDlgItem(dialog, IDC_COLUMNS_LIST);
        // The limit holds for typing only: a stored width of four digits still shows in full when
        // OnRowChanged puts it into the edit.
        SendDlgItemMessageW(dialog, IDC_COLUMNS_WIDTH, EM_LIMITTEXT, kWidthDigits, 0);
        FillList();
        CenterWindow(dialog);
        return FALSE; // the list has the focus already
    case WM_COMMAND:
        return OnCommand(HIWORD(wParam), LOWORD(wParam)) ? TRUE : FALSE;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header && header->hwndFrom == rows)
            OnListNotify(header);
        return FALSE; // no notification of the list needs an answer
    }
    }
    return FALSE;
}

void ColumnSettingsDialog::FillList() {
    SendMessageW(rows, LVM_DELETEALLITEMS, 0, 0);
    // The zero mask replaces the whole extended style. It is set before rows are inserted, so that
    // the check box images exist when SetRowChecked picks one.
    SendMessageW(rows, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES);
    // RestoreDefaults fills the list again, so the column of the previous fill has to go first.
    // Column 0 is deleted until the control reports that none is left.
    while (SendMessageW(rows, LVM_DELETECOLUMN, 0, 0)) {
    }
    LVCOLUMNW column = {};
    column.mask = LVCF_WIDTH | LVCF_TEXT;
    column.cx = kRowColumnWidth;
    column.pszText = const_cast<wchar_t*>(L"");
    SendMessageW(rows, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));

    // Rows in display order; two columns claiming one position both appear, lower index first.
    for (int position = 0; position < layout.count; position++) {
        // Positions {2, 0, 1} give the rows columns 1, 2, 0. An entry whose position lies outside
        // 0 ... count - 1 matches no pass and gets no row.
        for (int j = 0; j < layout.count; j++) {
            if (layout.entries[j].position != position)
                continue;
            wchar_t title[kRowTextSize] = {};
            LVCOLUMNW source = {};
            source.mask = LVCF_TEXT;
            source.pszText = title;
            // One unit less than the buffer, so that its zeroed last unit ends the title whatever
            // the control fills in.
            source.cchTextMax = kRowTextSize - 1;
            if (!SendMessageW(mainList, LVM_GETCOLUMNW, static_cast<WPARAM>(j),
                              reinterpret_cast<LPARAM>(&source)))
                continue;
            LVITEMW item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = RowCount();
            item.pszText = source.pszText ? source.pszText : title;
            item.lParam = j;
            int row =
                static_cast<int>(SendMessageW(rows, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            if (row < 0)
                continue;
            // The check mark must be taken before the width is replaced below. A column at width 0
            // with a default of 120 gets an unchecked row and a stored 120; ReadRowsBack sets the
            // 0 again unless the user checks the row.
            SetRowChecked(row, layout.entries[j].width > 0);
            // Showing a hidden column again must give it a usable width.
            if (layout.entries[j].width == 0 && j < defCount)
                layout.entries[j].width = static_cast<int16_t>(defs[j].defaultWidth);
        }
    }
    // Selecting the first row raises the change notification through which OnRowChanged sets the
    // buttons and the width edit, so it follows the filling of the widths.
    LVITEMW select = {};
    select.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    select.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(rows, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&select));
    SetFocus(rows);
}

bool ColumnSettingsDialog::OnCommand(int notifyCode, int commandId) {
    if (commandId == IDC_COLUMNS_WIDTH) {
        if (notifyCode == EN_CHANGE && !settingWidth)
            OnWidthEdited();
        return false;
    }
    if (notifyCode != BN_CLICKED)
        return false;
    switch (commandId) {
    case IDOK:
        // Order and check marks exist only in the list, so they are read before the dialog ends.
        // Cancel skips this, and the caller drops the copy along with any widths typed into it.
        ReadRowsBack();
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        break;
    case IDC_COLUMNS_MOVE_UP:
        MoveSelectedRows(true);
        break;
    case IDC_COLUMNS_MOVE_DOWN:
        MoveSelectedRows(false);
        break;
    case IDC_COLUMNS_SHOW:
        CheckSelectedRows(true);
        break;
    case IDC_COLUMNS_HIDE:
        CheckSelectedRows(false);
        break;
    case IDC_COLUMNS_RESTORE:
        RestoreDefaults();
        break;
    }
    return true;
}

void ColumnSettingsDialog::OnListNotify(NMHDR* header) {
    if (header->code == LVN_ITEMCHANGED) {
        OnRowChanged(*reinterpret_cast<NMLISTVIEW*>(header));
    } else if (header->code == NM_DBLCLK) {
        int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
        // A double click beside the rows reports item -1, which toggles nothing.
        if (row >= 0 && row < RowCount())
            SetRowChecked(row, !IsRowChecked(row));
    }
}

void ColumnSettingsDialog::OnRowChanged(const NMLISTVIEW& change) {
    if (!(change.uChanged & LVIF_STATE) || change.iItem < 0)
        return;
    int row = change.iItem;
    bool becameSelected = (change.uNewState & LVIS_SELECTED) && !(change.uOldState & LVIS_SELECTED);
    // Going from unchecked to checked is 0x1000 ^ 0x2000 = 0x3000, not zero under the mask; equal
    // state images cancel out to 0.
    bool checkChanged = ((change.uNewState ^ change.uOldState) & LVIS_STATEIMAGEMASK) != 0;
    if (!becameSelected && !checkChanged)
        return;
    // The present state is asked for because a check box can change on a row that is not selected;
    // the Show and Hide buttons then stay as they are.
    UINT state = static_cast<UINT>(
        SendMessageW(rows, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_STATEIMAGEMASK));
    if (state & LVIS_SELECTED) {
        bool checked = (state & LVIS_STATEIMAGEMASK) == kChecked;
        EnableButtons(IDC_COLUMNS_SHOW, !checked, IDC_COLUMNS_HIDE, checked);
    }
    if (!becameSelected)
        return;
    // With five rows, row 0 can only go down and row 4 only up; a single row turns both buttons
    // off.
    EnableButtons(IDC_COLUMNS_MOVE_UP, row != 0, IDC_COLUMNS_MOVE_DOWN, row != RowCount() - 1);
    int column = RowColumn(row);
    if (column < 0 || column >= layout.count)
        return;
    // EN_CHANGE arrives while SetDlgItemInt is still running; the flag keeps OnCommand from taking
    // the text for a typed width.
    settingWidth = true;
    SetDlgItemInt(dialog, IDC_COLUMNS_WIDTH, static_cast<UINT>(layout.entries[column].width), FALSE);
    settingWidth = false;
}

// A disabled window loses the focus, and with the focus nowhere the dialog's keys (Tab, Enter,
// Escape) reach no control: a button that holds the focus hands it on to the next enabled control
// before it is disabled. The button that becomes enabled goes first, so that it can take it.
void ColumnSettingsDialog::EnableButtons(int firstId, bool firstEnabled, int secondId, bool secondEnabled) {
    const struct {
        int id;
        bool enabled;
    } buttons[] = {{firstId, firstEnabled}, {secondId, secondEnabled}};
    for (const auto& button : buttons) {
        if (button.enabled)
            EnableControl(dialog, button.id, true);
    }
    for (const auto& button : buttons) {
        if (button.enabled)
            continue;
        HWND window = GetDlgItem(dialog, button.id);
        // With both parameters zero the message moves the focus to the next control that has a tab
        // stop.
        if (window && GetFocus() == window)
            SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
        EnableControl(dialog, button.id, false);
    }
}

// Runs at each change of the edit, so typing 120 stores 1, then 12, then 120.
void ColumnSettingsDialog::OnWidthEdited() {
    BOOL read = FALSE;
    UINT width = GetDlgItemInt(dialog, IDC_COLUMNS_WIDTH, &read, FALSE);
    // 0, an empty edit and anything unreadable keep the stored width.
    if (!read || width < 1 || width > kMaxTypedWidth)
        return;
    // With several rows selected the edit does not say which column is meant, so nothing is
    // stored.
    if (SendMessageW(rows, LVM_GETSELECTEDCOUNT, 0, 0) != 1)
        return;
    int row = static_cast<int>(SendMessageW(rows, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    int column = RowColumn(row);
    if (column >= 0 && column < layout.count)
        layout.entries[column].width = static_cast<int16_t>(width);
}

void ColumnSettingsDialog::MoveSelectedRows(bool up) {
    int count = RowCount();
    // Asks the control anew for each row, since SwapRows carries the selection along.
    auto selected = [this](int row) {
        return (SendMessageW(rows, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
                LVIS_SELECTED) != 0;
    };
    if (up) {
        // From the top down, so that a selected block stays together: with B and C selected, A B C
        // D becomes B A C D, then B C A D. From the bottom up, C would pass B instead of A. A
        // moved row lies behind the loop and is not moved twice.
        for (int row = 1; row < count; row++) {
            if (selected(row))
                SwapRows(row, row - 1);
        }
    } else {
        // From the bottom up for the same reason: A B C D with B and C selected becomes A B D C,
        // then A D B C.
        for (int row = count - 1; row >= 0; row--) {
            if (selected(row) && row + 1 < count)
                SwapRows(row, row + 1);
        }
    }
}

// Exchanges everything of two rows, so that the selection and the check box travel with the row.
// The states go last: their change notifications then see the rows' new columns.
void ColumnSettingsDialog::SwapRows(int a, int b) {
    wchar_t texts[2][kRowTextSize];
    LVITEMW items[2] = {};
    for (int k = 0; k < 2; k++) {
        LVITEMW& item = items[k];
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT | LVIF_STATE;
        item.iItem = k == 0 ? a : b;
        // Asks for all state bits, so that selection, focus and check mark come along.
        item.stateMask = static_cast<UINT>(-1);
        item.pszText = texts[k];
        item.cchTextMax = kRowTextSize;
        texts[k][0] = L'\0';
        SendMessageW(rows, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // The control may answer with its own copy of the text, which the swap overwrites.
        if (item.pszText != texts[k]) {
            CopyText(texts[k], item.pszText ? item.pszText : L"");
            item.pszText = texts[k];
        }
    }
    // Both rows have been read by now, so writing the first loses nothing. The state is left out
    // of the mask here and follows in the last loop.
    for (int k = 0; k < 2; k++) {
        LVITEMW item = items[1 - k];
        item.iItem = k == 0 ? a : b;
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM | LVIF_INDENT;
        SendMessageW(rows, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    HWND header = reinterpret_cast<HWND>(SendMessageW(rows, LVM_GETHEADER, 0, 0));
    int columns = header ? static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)) : 1;
    // Column 0 went with the item itself, so the sub-items start at 1; without a header the count
    // is 1 and the loop is passed over.
    for (int sub = 1; sub < columns; sub++) {
        wchar_t subTexts[2][kRowTextSize];
        // Both texts are read before either is written, or the first write would destroy the other
        // row's text.
        for (int k = 0; k < 2; k++) {
            LVITEMW item = {};
            item.iSubItem = sub;
            item.pszText = subTexts[k];
            item.cchTextMax = kRowTextSize;
            subTexts[k][0] = L'\0';
            SendMessageW(rows, LVM_GETITEMTEXTW, static_cast<WPARAM>(k == 0 ? a : b),
                         reinterpret_cast<LPARAM>(&item));
        }
        for (int k = 0; k < 2; k++) {
            LVITEMW item = {};
            item.iSubItem = sub;
            item.pszText = subTexts[1 - k];
            SendMessageW(rows, LVM_SETITEMTEXTW, static_cast<WPARAM>(k == 0 ? a : b),
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    // Selecting the row at its new place makes OnRowChanged set the move buttons anew: a row that
    // arrives at the top disables Move Up.
    for (int k = 0; k < 2; k++) {
        LVITEMW state = {};
        state.stateMask = static_cast<UINT>(-1);
        state.state = items[1 - k].state;
        SendMessageW(rows, LVM_SETITEMSTATE, static_cast<WPARAM>(k == 0 ? a : b),
                     reinterpret_cast<LPARAM>(&state));
    }
}

// Each check mark that changes raises a notification, through which OnRowChanged switches the Show
// and Hide buttons.
void ColumnSettingsDialog::CheckSelectedRows(bool checked) {
    int count = RowCount();
    for (int row = 0; row < count; row++) {
        if (SendMessageW(rows, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED)
            SetRowChecked(row, checked);
    }
}

// Changes only the working copy, then rebuilds the rows from it, which drops the order and check
// marks set so far. Columns beyond the definitions keep their width but still return to index
// order.
void ColumnSettingsDialog::RestoreDefaults() {
    for (int i = 0; i < layout.count; i++) {
        if (i < defCount)
            layout.entries[i].width = static_cast<int16_t>(defs[i].defaultWidth);
        layout.entries[i].position = static_cast<int16_t>(i);
    }
    FillList();
}

// The rows' order becomes the columns' positions; a column whose title the control did not give
// has no row and keeps its entry.
void ColumnSettingsDialog::ReadRowsBack() {
    int count = RowCount();
    for (int row = 0; row < count; row++) {
        int column = RowColumn(row);
        if (column < 0 || column >= layout.count)
            continue;
        // Rows holding columns 2, 0, 1 give column 2 position 0, column 0 position 1 and column 1
        // position 2.
        ColumnPlacement& entry = layout.entries[column];
        entry.position = static_cast<int16_t>(row);
        // Unchecked wins over any width typed for the column, since width 0 is what hides it. A
        // checked column can still be at 0 when it has no definition or its default is 0.
        if (!IsRowChecked(row))
            entry.width = 0;
        else if (entry.width == 0)
            entry.width = kShownAtZeroWidth;
    }
}

int ColumnSettingsDialog::RowCount() {
    return static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
}

// Gives -1 for a negative row, as a search without a hit returns, and for a failed read; callers
// check the result against the layout before indexing.
int ColumnSettingsDialog::RowColumn(int row) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    if (row < 0 || !SendMessageW(rows, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)))
        return -1;
    return static_cast<int>(item.lParam);
}

bool ColumnSettingsDialog::IsRowChecked(int row) {
    UINT state = static_cast<UINT>(
        SendMessageW(rows, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK));
    return (state & LVIS_STATEIMAGEMASK) == kChecked;
}

void ColumnSettingsDialog::SetRowChecked(int row, bool checked) {
    LVITEMW item = {};
    // Only the state image bits are in the mask, so the row's selection and focus stay untouched.
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = checked ? kChecked : kUnchecked;
    SendMessageW(rows, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}
