#include "app/MessageLoop.h"

#include "report/FindDialog.h"

int RunMessageLoop(HWND mainWindow, HACCEL accelerators) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (accelerators && TranslateAcceleratorW(mainWindow, accelerators, &message))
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
