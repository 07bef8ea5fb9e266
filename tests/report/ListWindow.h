// A top-level window holding a report-style list control and a status bar, as the main window
// builds them, for tests that drive a ReportListView with a real control. Like the main window,
// its procedure passes the list's notifications to the view given to Forward (the view supplies
// the virtual list's texts). Destroyed (control first) when it goes out of scope; a view given to
// Forward must outlive it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "report/ReportListView.h"

// A cell's text as any list control gives it back.
inline std::wstring ListItemText(HWND list, int row, int column) {
    wchar_t text[kTextBufferSize + 1] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = kTextBufferSize;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

class ListWindow {
  public:
    ListWindow() {
        INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&init);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ListWindow::FrameProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ChronoquaintTestHost";
        RegisterClassW(&wc); // fails harmlessly when a previous test registered it
        frame = CreateWindowExW(0, wc.lpszClassName, L"list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                500, nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(frame, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        list = CreateWindowExW(0, WC_LISTVIEWW, L"", kReportListStyle, 0, 0, 780, 400, frame,
                               reinterpret_cast<HMENU>(259), wc.hInstance, nullptr);
        status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                                 reinterpret_cast<HMENU>(257), wc.hInstance, nullptr);
    }
    ~ListWindow() { DestroyWindow(frame); }
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;

    // The host's routing: every notification of the list goes to the view first.
    void Forward(ReportListView& target) { view = &target; }

    // What the host does after Initialize.
    void InsertColumns(ReportListView& view) { view.InsertColumns(); }

    std::wstring StatusText() {
        wchar_t text[256] = {};
        int length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0));
        if (length < 256)
            SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }

    std::wstring CellText(int row, int column) { return ListItemText(list, row, column); }

    // The store index of the record a row shows. A virtual list keeps no item parameters (the
    // control answers 0 for every row), so it comes from the view the list is forwarded to.
    LPARAM RowParam(int row) {
        ReportItem* item = nullptr;
        if (!view || !view->GetRowItem(row, item) || view->recordSize <= 0)
            return -1;
        return (reinterpret_cast<char*>(item) - view->items) / view->recordSize;
    }

    HWND Header() { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

    HWND frame = nullptr;
    HWND list = nullptr;
    HWND status = nullptr;
    ReportListView* view = nullptr;
    // Changes of a row's selection that the list reported to its host, which the main window
    // answers with a new status text.
    int itemChanges = 0;

  private:
    static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<ListWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NOTIFY && self && self->view) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            LRESULT result = 0;
            if (self->view->HandleListNotify(header, result))
                return result;
            if (header->hwndFrom == self->list && header->code == LVN_ITEMCHANGED) {
                auto* change = reinterpret_cast<const NMLISTVIEW*>(lParam);
                if (((change->uOldState ^ change->uNewState) & LVIS_SELECTED) != 0)
                    self->itemChanges++;
            }
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
};
