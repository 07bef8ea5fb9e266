// A top-level window holding a report-style list control and a status bar, as the main window
// builds them, for tests that drive a ReportListView with a real control. Destroyed (control
// first) when it goes out of scope; the view must outlive it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "report/ReportListView.h"

class ListWindow {
  public:
    ListWindow() {
        INITCOMMONCONTROLSEX init = {sizeof(init), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
        InitCommonControlsEx(&init);
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ChronoquaintTestHost";
        RegisterClassW(&wc); // fails harmlessly when a previous test registered it
        frame = CreateWindowExW(0, wc.lpszClassName, L"list", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                500, nullptr, nullptr, wc.hInstance, nullptr);
        list = CreateWindowExW(0, WC_LISTVIEWW, L"",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT |
                                   LVS_SHOWSELALWAYS | LVS_ALIGNLEFT,
                               0, 0, 780, 400, frame, reinterpret_cast<HMENU>(259), wc.hInstance, nullptr);
        status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame,
                                 reinterpret_cast<HMENU>(257), wc.hInstance, nullptr);
    }
    ~ListWindow() { DestroyWindow(frame); }
    ListWindow(const ListWindow&) = delete;
    ListWindow& operator=(const ListWindow&) = delete;

    // What the host does after Initialize: one list column per definition, in index order.
    void InsertColumns(ReportListView& view) {
        for (int i = 0; i < view.columnCount; i++) {
            const ColumnDef& def = view.columnDefs[i];
            LVCOLUMNW column = {};
            column.mask = static_cast<UINT>(def.listColumnMask);
            column.fmt = def.format;
            column.cx = def.defaultWidth;
            column.pszText = const_cast<wchar_t*>(def.title);
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
        }
    }

    std::wstring StatusText() {
        wchar_t text[256] = {};
        int length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, 0, 0));
        if (length < 256)
            SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }

    std::wstring CellText(int row, int column) {
        wchar_t text[kTextBufferSize + 1] = {};
        LVITEMW item = {};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = kTextBufferSize;
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }

    LPARAM RowParam(int row) {
        LVITEMW item = {};
        item.mask = LVIF_PARAM;
        item.iItem = row;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        return item.lParam;
    }

    HWND Header() { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

    HWND frame = nullptr;
    HWND list = nullptr;
    HWND status = nullptr;
};
