// The one place where the shared window and dialog procedures call an object's HandleMessage, so
// that a fault inside any handler is caught here and nowhere else.
#pragma once

#include <windows.h>

class WindowBase;
class DialogBase;

LRESULT GuardedHandleMessage(WindowBase& object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR GuardedHandleMessage(DialogBase& object, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
