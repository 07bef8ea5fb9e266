// The main window's own messages: activation, the status bar's hand cursor and owner-drawn
// credit, the context menu, the posted messages and the Find dialog's; its notifications; and
// what happens when it goes away.
#include "ui/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>

#include "export/AttachmentFolder.h"
#include "report/FindDialog.h"
#include "report/PropertiesDialog.h"
#include "res/resource.h"
#include "settings/ConfigFile.h"
#include "ui/ShellHelpers.h"

namespace {

constexpr COLORREF kCreditColor = 0xFF0000; // pure blue
constexpr int kCreditMargin = 5;
constexpr int kTooltipTextSize = 80; // the notification's own buffer

void DrawCredit(const DRAWITEMSTRUCT& item, const wchar_t* text, HFONT font) {
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, kCreditColor);
    HGDIOBJ previous = SelectObject(item.hDC, font);
    DRAWTEXTPARAMS params = {};
    params.cbSize = sizeof(params);
    params.iLeftMargin = kCreditMargin;
    RECT rect = item.rcItem;
    DrawTextExW(item.hDC, const_cast<wchar_t*>(text), -1, &rect, DT_VCENTER, &params);
    SelectObject(item.hDC, previous);
}

// Under Wine the image of a dragged header item, which the image list draws by itself outside the
// windows' own painting, leaves the window black from its top edge down to the header (the title
// bar, the menu bar, the toolbar) and nothing paints that again. Once the drag has begun the image
// is hidden (the header still marks where the item will land) and the whole window is repainted.
void RepaintUnderDragImage(HWND mainWindow) {
    ImageList_DragShowNolock(FALSE);
    RedrawWindow(mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

} // namespace

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATEAPP:
        if (wParam)
            PostMessageW(window, MSG_FOCUS_LIST, 0, 0);
        break;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == statusBar && statusBar) {
            SetCursor(LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_CURSOR)));
            return TRUE;
        }
        break;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item && item->hwndItem == statusBar && statusBar)
            DrawCredit(*item, creditText, linkFont);
        break;
    }
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == list.listControl && list.listControl)
            ShowContextMenu();
        break;
    case MSG_SELECTION_CHANGED:
        statusUpdatePending = false;
        UpdateStatusText();
        UpdateCommandStates();
        return 0;
    case WM_TIMER:
        if (wParam == kSearchTimerId) {
            OnSearchTimer(*this);
            return 0;
        }
        break;
    case MSG_RELOAD:
        Reload();
        return 0;
    case MSG_FOCUS_LIST:
        FocusList();
        return 0;
    case MSG_HEADER_DRAG_BEGUN:
        RepaintUnderDragImage(window);
        return 0;
    default:
        if (findMessage && message == findMessage) {
            auto* request = reinterpret_cast<FINDREPLACEW*>(lParam);
            if (request && (request->Flags & FR_FINDNEXT)) {
                FindNext(list, window, request);
            } else if (request && (request->Flags & FR_DIALOGTERM)) {
                ForgetFindDialog();
                FocusList();
            }
            return 0;
        }
        break;
    }
    return DispatchBase(message, wParam, lParam);
}

LRESULT MainWindow::OnNotify(int controlId, NMHDR* header) {
    if (!header)
        return 0;
    if (header->hwndFrom == statusBar && controlId == IDC_STATUS_BAR) {
        auto* mouse = reinterpret_cast<NMMOUSE*>(header);
        if (header->code == NM_CLICK && mouse->dwItemSpec == 1) {
            wchar_t link[kScrambledTextSize];
            GetScrambledText(kCreditLink, link);
            ShellOpen(window, link);
        }
        return 0;
    }
    // Asked only for a tooltip's text: the list's many cell requests pass by here too.
    if (header->code == TTN_GETDISPINFOW && toolbar &&
        header->hwndFrom == reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0))) {
        // The tooltip of a button is the text of the menu item with the same command, translated
        // with the menu, access key and shortcut included.
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        info->hinst = nullptr;
        info->szText[0] = L'\0';
        GetMenuStringW(mainMenu, static_cast<UINT>(header->idFrom), info->szText, kTooltipTextSize - 1,
                       MF_BYCOMMAND);
        info->lpszText = info->szText;
        return 0;
    }
    // The list passes its header's drag notifications on; 0 lets the drag go on.
    if (header->code == HDN_BEGINDRAG && list.listControl &&
        header->hwndFrom == ListView_GetHeader(list.listControl)) {
        PostMessageW(window, MSG_HEADER_DRAG_BEGUN, 0, 0);
        return 0;
    }
    if (header->hwndFrom == list.listControl && list.listControl) {
        LRESULT result = 0;
        if (list.HandleListNotify(header, result))
            return result;
        switch (header->code) {
        case NM_DBLCLK:
            ShowProperties(list, window);
            break;
        case LVN_COLUMNCLICK:
            list.SortByColumn(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem, false);
            break;
        case LVN_ITEMCHANGED: {
            auto* change = reinterpret_cast<NMLISTVIEW*>(header);
            bool was = (change->uOldState & LVIS_SELECTED) != 0;
            bool is = (change->uNewState & LVIS_SELECTED) != 0;
            if (was != is && !statusUpdatePending) {
                statusUpdatePending = true;
                PostMessageW(window, MSG_SELECTION_CHANGED, 0, 0);
            }
            break;
        }
        }
    }
    return 0;
}

void MainWindow::OnDestroy() {
    // WM_QUERYENDSESSION and then WM_DESTROY both arrive when the session ends.
    if (destroyed)
        return;
    destroyed = true;
    DeleteFileW(reportPath);
    RemoveAttachmentFolder();
    LoadSaveSettings(*this, true);
    list.ReleaseItems();
    PostQuitMessage(0);
}

void MainWindow::FocusList() {
    if (list.listControl)
        SetFocus(list.listControl);
}
