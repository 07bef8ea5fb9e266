#include "app/MessageLoop.h"

#include "report/FindDialog.h"
#include "ui/SearchBox.h"

// The accelerators are the main window's keys. The Find dialog is a window of its own (owned, not
// a child), so its edit box keeps Ctrl+A, Ctrl+C and the other editing keys.
static bool IsForMainWindow(HWND mainWindow, HWND target) {
    return target && (target == mainWindow || IsChild(mainWindow, target));
}

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (accelerators && IsForMainWindow(mainWindow, message.hwnd) && !IsSearchBoxEditingKey(message) &&
            TranslateAcceleratorW(mainWindow, accelerators, &message))
            continue;
        // The modeless Find dialog gets its Tab, Enter and Escape before the main window.
        HWND find = GetFindDialog();
        if (find && IsDialogMessageW(find, &message))
            continue;
        if (IsDialogMessageW(mainWindow, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
