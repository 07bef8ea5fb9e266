// Notifications of the virtual list control that the view answers for its host: the cells of a
// row, the row a typed prefix leads to, and the bookkeeping that keeps rowOrder in step with the
// control.
#include "report/ReportListView.h"

#include "common/BoundedText.h"

bool ReportListView::HandleListNotify(const NMHDR* header, LRESULT& result) {
    result = 0;
    if (!header || !listControl || header->hwndFrom != listControl)
        return false;
    // The notification records belong to the control and are handed over to be filled in.
    NMHDR* writable = const_cast<NMHDR*>(header);
    switch (header->code) {
    case LVN_GETDISPINFOW:
        FillDisplayInfo(*reinterpret_cast<NMLVDISPINFOW*>(writable));
        return true;
    case LVN_ODCACHEHINT:
        return true; // every text is made on demand from its record; nothing to prepare
    case LVN_ODFINDITEMW:
        result = FindRow(*reinterpret_cast<NMLVFINDITEMW*>(writable));
        return true;
    case LVN_ODSTATECHANGED:
        RelayStateChange(*reinterpret_cast<NMLVODSTATECHANGE*>(writable));
        return true;
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED:
        return movingSelection; // allowed, and not reported while a sort moves the selection
    case LVN_DELETEALLITEMS:
        if (droppingSelection)
            return true; // the rows stay; only the selection goes
        ForgetKeptSelection();
        rowOrder.count = 0;
        return false;
    default:
        return false;
    }
}

void ReportListView::FillDisplayInfo(NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    ReportItem* record = nullptr;
    if (!GetRowItem(item.iItem, record)) {
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0)
            item.pszText[0] = L'\0';
        return;
    }
    if (item.mask & LVIF_TEXT) {
        if (item.pszText && item.cchTextMax > 0 && displayText.text) {
            const wchar_t* text = record->GetListText(item.iSubItem, displayText.text);
            // As the control copied its stored texts: cut to the caller's buffer.
            CopyText(item.pszText, item.cchTextMax, text ? text : L"");
        }
    }
    if (item.mask & LVIF_IMAGE)
        item.iImage = record->image;
    if (item.mask & LVIF_INDENT)
        item.iIndent = GetItemIndent(record);
    if (item.mask & LVIF_PARAM)
        item.lParam = rowOrder.rows[item.iItem];
    // Asked only while the view keeps the selection.
    if ((item.mask & LVIF_STATE) && (item.stateMask & LVIS_SELECTED) && keptSelection.active) {
        item.state &= ~static_cast<UINT>(LVIS_SELECTED);
        if (IsKeptMark(keptSelection, rowOrder.rows[item.iItem]))
            item.state |= LVIS_SELECTED;
    }
}

// Prefix and whole-text searches ignore case as the control's own search of stored texts did;
// both look at the first column, the text the control would have held as the row's label.
static bool LabelMatches(const wchar_t* label, const LVFINDINFOW& find) {
    if (!find.psz)
        return false;
    int wanted = lstrlenW(find.psz);
    if (find.flags & LVFI_PARTIAL) {
        if (lstrlenW(label) < wanted)
            return false;
        return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, label, wanted, find.psz, wanted) ==
               CSTR_EQUAL;
    }
    return CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, label, -1, find.psz, -1) == CSTR_EQUAL;
}

int ReportListView::FindRow(const NMLVFINDITEMW& request) {
    const LVFINDINFOW& find = request.lvfi;
    int rows = rowOrder.count;
    int start = request.iStart < 0 || request.iStart >= rows ? 0 : request.iStart;
    bool wrap = (find.flags & LVFI_WRAP) != 0;
    int steps = wrap ? rows : rows - start;
    for (int step = 0; step < steps; step++) {
        int row = (start + step) % rows;
        ReportItem* record = nullptr;
        if (!GetRowItem(row, record))
            continue;
        if (find.flags & LVFI_PARAM) {
            if (find.lParam == rowOrder.rows[row])
                return row;
        } else if (find.flags & (LVFI_STRING | LVFI_PARTIAL)) {
            if (displayText.text && LabelMatches(record->GetCellText(0, displayText.text), find))
                return row;
        }
    }
    return -1;
}

// A range of rows changed state at once (a shift-click, shift with the arrow keys). The control
// reports that as one range, where it reported every row's change when it held the rows; the host
// listens for item changes, so it hears of the range as one such change.
void ReportListView::RelayStateChange(const NMLVODSTATECHANGE& change) {
    NMLISTVIEW itemChange = {};
    itemChange.hdr.hwndFrom = change.hdr.hwndFrom;
    itemChange.hdr.idFrom = change.hdr.idFrom;
    itemChange.hdr.code = LVN_ITEMCHANGED;
    itemChange.iItem = change.iFrom;
    itemChange.iSubItem = 0;
    itemChange.uNewState = change.uNewState;
    itemChange.uOldState = change.uOldState;
    itemChange.uChanged = LVIF_STATE;
    HWND parent = GetParent(listControl);
    if (parent)
        SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(change.hdr.idFrom),
                     reinterpret_cast<LPARAM>(&itemChange));
}
