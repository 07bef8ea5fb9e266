// Drives the modal dialogs of the list from inside their own message loop. Arm a DialogDriver with
// a script before the command that opens a dialog; a thread timer, which fires inside the dialog's
// modal loop, waits for the dialog's window, runs the script on it once, and cancels a dialog that
// is still open at the time limit, so that a test never hangs:
//     DialogDriver driver([&](HWND dialog) { ...; Click(dialog, IDOK); });
//     SendMessageW(main, WM_COMMAND, IDM_PROPERTIES, 0);
//     EXPECT_TRUE(driver.ran);
// Below it: small readers of dialog controls, and the program's own message loop run until a
// condition holds, with keys pressed through it (accelerators included).
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

#include "app/MessageLoop.h"
#include "report/FindDialog.h"
#include "res/resource.h"
#include "tests/support/WindowReading.h"

class DialogDriver {
  public:
    explicit DialogDriver(std::function<void(HWND)> script, DWORD limitMs = 10000)
        : script(std::move(script)), limitMs(limitMs), started(GetTickCount()) {
        current = this;
        timer = SetTimer(nullptr, 0, kTickMs, &DialogDriver::Tick);
    }
    ~DialogDriver() {
        if (timer)
            KillTimer(nullptr, timer);
        current = nullptr;
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool ran = false;      // a dialog appeared and the script ran on it
    bool timedOut = false; // the dialog was still open at the limit and was cancelled
    HWND dialog = nullptr;
    std::wstring caption;

  private:
    static constexpr UINT kTickMs = 10;

    static BOOL CALLBACK TakeModalDialog(HWND window, LPARAM result) {
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window) || window == GetFindDialog())
            return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
    }
    // A visible dialog of this thread other than the modeless Find dialog.
    static HWND FindModalDialog() {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), &DialogDriver::TakeModalDialog,
                          reinterpret_cast<LPARAM>(&found));
        return found;
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        DialogDriver* self = current;
        if (!self)
            return;
        bool late = GetTickCount() - self->started > self->limitMs;
        if (!self->dialog) {
            HWND found = FindModalDialog();
            if (found) {
                self->dialog = found;
                wchar_t text[256] = {};
                GetWindowTextW(found, text, 256);
                self->caption = text;
                self->ran = true;
                self->started = GetTickCount();
                self->script(found);
            } else if (late) {
                KillTimer(nullptr, self->timer);
                self->timer = 0;
            }
            return;
        }
        if (!IsWindow(self->dialog) || !IsWindowVisible(self->dialog)) {
            KillTimer(nullptr, self->timer);
            self->timer = 0;
        } else if (late) {
            self->timedOut = true;
            EndDialog(self->dialog, IDCANCEL);
        }
    }

    static inline DialogDriver* current = nullptr;
    std::function<void(HWND)> script;
    DWORD limitMs;
    DWORD started;
    UINT_PTR timer = 0;
};

inline void Click(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

inline bool IsEnabled(HWND dialog, int id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE;
}

inline std::wstring ItemText(HWND dialog, int id) {
    return WindowText(GetDlgItem(dialog, id));
}

// Presses a key on a control of a dialog through the dialog's message loop; the control gets the
// focus first, as the dialog manager gives it (so a clicked button is no longer the default).
inline void PressKey(HWND dialog, int controlId, WPARAM key) {
    HWND control = GetDlgItem(dialog, controlId);
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    PostMessageW(control, WM_KEYDOWN, key, 0);
}

// The visible child windows of a dialog without a control id, in z-order: the ones it created.
inline std::vector<HWND> CreatedChildren(HWND dialog) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == 0 && IsWindowVisible(child))
            children.push_back(child);
    }
    return children;
}

inline RECT ClientRectOf(HWND dialog, HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Runs the program's message loop (accelerators, the Find dialog's keys, the main window's) until
// done() holds, looked at on a timer, or the limit passes; whether it held. Timer messages come
// only when no posted message is waiting, so messages posted before are handled by then.
// A modal dialog opened from the loop runs its own loop, in which the timer fires too: the quit
// message would end that dialog, so nothing is decided while the main window is disabled by one.
struct LoopWait {
    static inline std::function<bool()>* check = nullptr;
    static inline DWORD deadline = 0;
    static inline HWND main = nullptr;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        if (!IsWindowEnabled(main))
            return;
        if ((*check)() || GetTickCount() > deadline) {
            KillTimer(nullptr, id);
            PostQuitMessage(0);
        }
    }
};

inline bool RunLoopUntil(HWND main, std::function<bool()> done, DWORD limitMs = 5000) {
    LoopWait::check = &done;
    LoopWait::main = main;
    LoopWait::deadline = GetTickCount() + limitMs;
    SetTimer(nullptr, 0, 10, &LoopWait::Tick);
    RunMessageLoop(main, LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS)));
    LoopWait::check = nullptr;
    return done();
}

// A key pressed on target while Ctrl or Alt (modifier) is held, through the program's message loop
// and its accelerators; returns when the key has been handled.
inline void PressWithModifier(HWND main, HWND target, BYTE modifier, WPARAM key) {
    BYTE keys[256];
    GetKeyboardState(keys);
    BYTE saved = keys[modifier];
    keys[modifier] = 0x80;
    SetKeyboardState(keys);
    bool alt = modifier == VK_MENU;
    const LPARAM altBit = alt ? 0x20000000 : 0; // the context code of keys pressed with Alt
    PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | altBit);
    PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, key, 0xC0000001 | altBit);
    RunLoopUntil(main, [] { return true; });
    keys[modifier] = saved;
    SetKeyboardState(keys);
}
