#include "report/FindDialog.h"

#include "report/ReportListView.h"

// Program-wide: the message loop needs the dialog without knowing the view, and there is at most
// one Find dialog per program.
static HWND findDialog = nullptr;

bool OpenFindDialog(ReportListView& view, HWND owner) {
    // A dialog destroyed with its owner never reported that it went.
    if (findDialog && !IsWindow(findDialog))
        findDialog = nullptr;
    if (findDialog)
        return false;
    FINDREPLACEW& request = view.findRequest;
    request = FINDREPLACEW{};
    request.lStructSize = sizeof(request);
    request.hwndOwner = owner;
    request.hInstance = GetModuleHandleW(nullptr);
    request.Flags = FR_DOWN; // every opening: direction down, both options off
    request.lpstrFindWhat = view.findText;
    request.wFindWhatLen = kFindTextSize - 1;
    findDialog = FindTextW(&request);
    return findDialog != nullptr;
}

// Walks the rows once, cyclically, from the row next to the first selected one (row 0 when none
// is). Every row is looked at, the selected one last, so a lone match there is found again.
bool FindNext(ReportListView& view, HWND, FINDREPLACEW* request) {
    if (!request || !view.listControl)
        return false;
    int total = view.GetRowCount();
    if (total <= 0)
        return false;
    bool down = (request->Flags & FR_DOWN) != 0;
    int selected = static_cast<int>(
        SendMessageW(view.listControl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    int start = 0;
    if (selected >= 0)
        start = down ? selected + 1 : selected - 1;
    start = (start % total + total) % total;
    for (int step = 0; step < total; step++) {
        int row = down ? (start + step) % total : (start - step + total) % total;
        ReportItem* item = nullptr;
        if (!view.GetRowItem(row, item) || !view.MatchesFind(item, request))
            continue;
        view.SetRowState(-1, 0, LVIS_SELECTED);
        SendMessageW(view.listControl, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        view.SetRowState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return true;
    }
    return false;
}

HWND GetFindDialog() {
    return findDialog;
}

void ForgetFindDialog() {
    findDialog = nullptr;
}
