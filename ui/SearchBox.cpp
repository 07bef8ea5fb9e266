#include "ui/SearchBox.h"

#include <commctrl.h>

#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "ui/MainWindow.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr int kTipWidth = 420;    // pixels: the syntax wraps into a few lines
constexpr int kTipShowMs = 30000; // long enough to read the syntax
constexpr int kBoxPadding = 8;    // pixels above and below the text, border included

LRESULT CALLBACK SearchBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE:
        // The main window treats its keys as a dialog would: Enter and Escape are the box's.
        if (lParam) {
            const MSG* key = reinterpret_cast<const MSG*>(lParam);
            if (key->message == WM_KEYDOWN && (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE))
                return DLGC_WANTALLKEYS | DefSubclassProc(box, message, wParam, lParam);
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            SetWindowTextW(box, L"");
            return 0;
        }
        if (wParam == VK_RETURN) {
            PostMessageW(GetParent(box), MSG_FOCUS_LIST, 0, 0);
            return 0;
        }
        break;
    case WM_CHAR:
        // Their characters would only beep in a single-line edit.
        if (wParam == L'\r' || wParam == 0x1B || wParam == L'\n')
            return 0;
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(box, SearchBoxProc, kSubclassId);
        break;
    }
    return DefSubclassProc(box, message, wParam, lParam);
}

void AddSyntaxTip(HWND parent, HWND box) {
    HWND tip = CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip)
        return;
    TTTOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = parent;
    info.uId = reinterpret_cast<UINT_PTR>(box);
    info.lpszText = const_cast<wchar_t*>(GetString(IDS_SEARCH_TIP));
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, kTipShowMs);
}

} // namespace

HWND CreateSearchBox(HWND parent, HFONT font) {
    HWND box = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 200, 20, parent,
                               reinterpret_cast<HMENU>(IDC_SEARCH_BOX), GetModuleHandleW(nullptr), nullptr);
    if (!box)
        return nullptr;
    if (font)
        SendMessageW(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(box, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(GetString(IDS_SEARCH_CUE)));
    SetWindowSubclass(box, SearchBoxProc, kSubclassId, 0);
    AddSyntaxTip(parent, box);
    return box;
}

int SearchBoxHeight(HWND box) {
    HDC dc = GetDC(box);
    if (!dc)
        return 20 + kBoxPadding;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    GetTextMetricsW(dc, &metrics);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(box, dc);
    return metrics.tmHeight + kBoxPadding;
}

bool IsSearchBoxEditingKey(const MSG& message) {
    if (message.message != WM_KEYDOWN || !message.hwnd || GetDlgCtrlID(message.hwnd) != IDC_SEARCH_BOX)
        return false;
    if (message.wParam == VK_DELETE)
        return true;
    if (!(GetKeyState(VK_CONTROL) & 0x8000))
        return false;
    switch (message.wParam) {
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
        return true;
    }
    return false;
}
