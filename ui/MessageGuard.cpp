#include "ui/MessageGuard.h"

#include "ui/DialogBase.h"
#include "ui/WindowBase.h"

LRESULT GuardedHandleMessage(WindowBase& object, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return object.HandleMessage(message, wParam, lParam);
}

INT_PTR GuardedHandleMessage(DialogBase& object, HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    return object.HandleMessage(message, wParam, lParam);
}
