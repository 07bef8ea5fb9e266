/*
 * Queues button clicks and copies window and clipboard text into strings the caller owns.
 */
#include "tests/support/WindowReading.h"

void PressButton(HWND dialog, int id) {
    // Posted, not sent, so the caller returns before the dialog handles the click and perhaps
    // closes.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::wstring WindowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, &text[0], length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr))
        return text;
    // The handle stays the clipboard's: its text is copied before unlocking and it is not freed.
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        auto* chars = static_cast<const wchar_t*>(GlobalLock(data));
        if (chars)
            text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}
