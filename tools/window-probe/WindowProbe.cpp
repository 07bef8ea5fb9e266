// Looks at the running program's main window from another process (Wine runs both):
//   window_probe wait <ms>          waits until the first load has ended (the status bar shows
//                                   the item count); prints the status text
//   window_probe status             prints the status text
//   window_probe rows               prints the list's row count
//   window_probe rect toolbar <n>   screen rectangle "x y width height" of toolbar button n
//   window_probe rect header <n>    of the list's header item n (a column index)
//   window_probe rect row <n>       of the list's row n
//   window_probe menu <key>         opens the menu-bar popup whose access key is key
//   window_probe cancel             ends an open menu
//   window_probe close              posts WM_CLOSE and waits at most 30 s for the window to go
// Exit code 0 on success, 1 when the window is missing or the wait ran out.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cwchar>

#include "tools/RemoteWindow.h"

namespace {

constexpr DWORD kPollMs = 50;
constexpr DWORD kSettleMs = 300;
constexpr DWORD kAnswerMs = 120000; // a long load keeps the window from answering
constexpr int kTextSize = 512;

HWND FindMain() {
    return FindWindowW(L"Chronoquaint", nullptr);
}

HWND Child(HWND main, int id) {
    return GetDlgItem(main, id);
}

bool Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR& result) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kAnswerMs, &result) != 0;
}

bool StatusText(HWND main, wchar_t (&text)[kTextSize]) {
    text[0] = L'\0';
    HWND status = Child(main, 257);
    if (!status)
        return false;
    WindowProcess process(status);
    RemoteBlock block(process.handle, sizeof(text));
    if (!block.Write(text, sizeof(wchar_t)))
        return false;
    DWORD_PTR result = 0;
    if (!Send(status, SB_GETTEXTW, 0, block.At(0), result))
        return false;
    if (LOWORD(result) >= kTextSize)
        return false;
    block.Read(text, sizeof(text));
    text[kTextSize - 1] = L'\0';
    return true;
}

int Wait(DWORD limit) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < limit) {
        HWND main = FindMain();
        wchar_t text[kTextSize];
        // The progress text stands there only while a load runs, and then the window cannot
        // answer; an answer with text is the count written after the load.
        if (main && StatusText(main, text) && text[0]) {
            // The list was invalidated at the end of the load: let it paint before a picture.
            RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            Sleep(kSettleMs);
            std::wprintf(L"%ls\n", text);
            return 0;
        }
        Sleep(kPollMs);
    }
    std::fprintf(stderr, "window_probe: no loaded window within %lu ms\n", limit);
    return 1;
}

bool RemoteRect(HWND control, UINT message, WPARAM index, RECT& rect, LONG left = 0) {
    WindowProcess process(control);
    RemoteBlock block(process.handle, sizeof(RECT));
    rect = RECT{left, 0, 0, 0};
    if (!block.Write(&rect, sizeof(rect)))
        return false;
    DWORD_PTR result = 0;
    if (!Send(control, message, index, block.At(0), result) || !result)
        return false;
    return block.Read(&rect, sizeof(rect));
}

int PrintRect(HWND control, RECT rect) {
    MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return 0;
}

int Rect(HWND main, const wchar_t* what, int index) {
    RECT rect;
    if (wcscmp(what, L"toolbar") == 0) {
        HWND toolbar = Child(main, 258);
        if (RemoteRect(toolbar, TB_GETITEMRECT, index, rect))
            return PrintRect(toolbar, rect);
    } else if (wcscmp(what, L"header") == 0) {
        HWND list = Child(main, 259);
        HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
        if (RemoteRect(header, HDM_GETITEMRECT, index, rect))
            return PrintRect(header, rect);
    } else if (wcscmp(what, L"row") == 0) {
        HWND list = Child(main, 259);
        if (RemoteRect(list, LVM_GETITEMRECT, index, rect, LVIR_BOUNDS))
            return PrintRect(list, rect);
    }
    std::fprintf(stderr, "window_probe: no such rectangle\n");
    return 1;
}

int Close(HWND main) {
    DWORD id = 0;
    GetWindowThreadProcessId(main, &id);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
    PostMessageW(main, WM_CLOSE, 0, 0);
    DWORD waited = process ? WaitForSingleObject(process, 30000) : WAIT_FAILED;
    if (process)
        CloseHandle(process);
    if (waited != WAIT_OBJECT_0) {
        // Without a process handle the window going is the sign.
        DWORD start = GetTickCount();
        while (IsWindow(main) && GetTickCount() - start < 30000)
            Sleep(kPollMs);
        return IsWindow(main) ? 1 : 0;
    }
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_probe wait|status|rows|rect|menu|cancel|close ...\n");
        return 1;
    }
    const wchar_t* command = argv[1];
    if (wcscmp(command, L"wait") == 0)
        return Wait(argc > 2 ? static_cast<DWORD>(_wtoi(argv[2])) : 60000);
    HWND main = FindMain();
    if (!main) {
        std::fprintf(stderr, "window_probe: the program's window is not there\n");
        return 1;
    }
    if (wcscmp(command, L"status") == 0) {
        wchar_t text[kTextSize];
        if (!StatusText(main, text))
            return 1;
        std::wprintf(L"%ls\n", text);
        return 0;
    }
    if (wcscmp(command, L"rows") == 0) {
        DWORD_PTR rows = 0;
        if (!Send(Child(main, 259), LVM_GETITEMCOUNT, 0, 0, rows))
            return 1;
        std::printf("%lu\n", static_cast<unsigned long>(rows));
        return 0;
    }
    if (wcscmp(command, L"rect") == 0 && argc > 3)
        return Rect(main, argv[2], _wtoi(argv[3]));
    if (wcscmp(command, L"menu") == 0 && argc > 2) {
        SetForegroundWindow(main);
        PostMessageW(main, WM_SYSCOMMAND, SC_KEYMENU, argv[2][0]);
        return 0;
    }
    if (wcscmp(command, L"cancel") == 0) {
        PostMessageW(main, WM_CANCELMODE, 0, 0);
        PostMessageW(main, WM_KEYDOWN, VK_ESCAPE, 0);
        return 0;
    }
    if (wcscmp(command, L"close") == 0)
        return Close(main);
    std::fprintf(stderr, "window_probe: unknown command\n");
    return 1;
}
