/*
 * Wraps Win32 calls for child controls, window placement, fonts and shell launching. CenterWindow
 * measures the screen and the window, leaves the arithmetic to CenteredRect, and moves the window
 * to the result. The functions keep no state between calls, except that GetWindowsFolder caches
 * its path.
 */
#include "ui/ShellHelpers.h"

#include <shellapi.h>

#include "common/BoundedText.h"

HWND CreateChildControl(HWND dialog, DWORD extendedStyle, const wchar_t* className, DWORD style, int x,
                        int y, int width, int height) {
    return CreateWindowExW(extendedStyle, className, L"", style, x, y, width, height, dialog, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

RECT ChildRect(HWND parent, HWND child) {
    RECT rect = {};
    GetWindowRect(child, &rect);
    // A RECT is passed as two points, so both corners go from screen to parent client coordinates
    // in one call.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void EnableControl(HWND dialog, int controlId, bool enable) {
    EnableWindow(GetDlgItem(dialog, controlId), enable ? TRUE : FALSE);
}

bool IsEditControl(HWND window) {
    constexpr int kClassNameLength = 256;
    // Zeroed first, so a failed GetClassNameW leaves an empty name, which compares unequal.
    wchar_t name[kClassNameLength] = {};
    GetClassNameW(window, name, kClassNameLength);
    return CompareStringOrdinal(name, -1, L"edit", -1, TRUE) == CSTR_EQUAL;
}

void GetWindowsFolder(wchar_t (&folder)[kFolderPathSize]) {
    // Program-wide: the folder cannot change while the program runs.
    static wchar_t windowsFolder[kFolderPathSize];
    static bool known = false;
    if (!known) {
        UINT length = GetWindowsDirectoryW(windowsFolder, kFolderPathSize);
        // A length at or above the capacity means the path did not fit. The empty text then stands
        // for failure, and as known is set either way, later calls return it without asking again.
        if (length == 0 || length >= static_cast<UINT>(kFolderPathSize))
            windowsFolder[0] = L'\0';
        known = true;
    }
    CopyText(folder, windowsFolder);
}

// A 400 pixel wide window on a 1920 pixel screen gets x = (1920 - 400 - 1) / 2 = 759 and right =
// 759 + 400 + 1 = 1160. At 2000 pixels wide, x = -81 / 2 = -40, so it overhangs both sides.
RECT CenteredRect(const RECT& window, int screenWidth, int screenHeight) {
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    // Signed division truncates toward zero, also for a window larger than the screen.
    int x = (screenWidth - width - 1) / 2;
    int y = (screenHeight - height - 1) / 2;
    return RECT{x, y, x + width + 1, y + height + 1};
}

void CenterWindow(HWND window) {
    int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (screenWidth == 0 || screenHeight == 0) {
        HDC screen = GetDC(nullptr);
        screenWidth = GetDeviceCaps(screen, HORZRES);
        screenHeight = GetDeviceCaps(screen, VERTRES);
        ReleaseDC(nullptr, screen);
    }
    RECT rect;
    GetWindowRect(window, &rect);
    RECT centered = CenteredRect(rect, screenWidth, screenHeight);
    MoveWindow(window, centered.left, centered.top, centered.right - centered.left,
               centered.bottom - centered.top, TRUE);
}

HFONT MakeBoldFont(const wchar_t* faceName, int height, bool underline) {
    LOGFONTW font = {};
    font.lfHeight = height;
    font.lfWeight = FW_BOLD;
    font.lfUnderline = underline ? TRUE : FALSE;
    font.lfCharSet = DEFAULT_CHARSET;
    CopyText(font.lfFaceName, faceName);
    return CreateFontIndirectW(&font);
}

bool ShellOpen(HWND owner, const wchar_t* target) {
    HINSTANCE result = ShellExecuteW(owner, L"open", target, L"", L"", SW_SHOW);
    // ShellExecuteW returns no real instance handle: values up to 32 are error codes, larger ones
    // mean success.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
