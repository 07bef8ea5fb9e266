// The one place where the shared window and dialog procedures call an object's HandleMessage, so
// that a fault inside any handler is caught here and nowhere else: the crash report is shown with
// the failing window or dialog as owner, then the process ends with exit code 1 or the message
// yields 0, as the user chose.
#pragma once

#include <windows.h>

class WindowBase;
class DialogBase;

LRESULT GuardedHandleMessage(WindowBase& object, HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR GuardedHandleMessage(DialogBase& object, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The head of this thread's exception-registration chain (fs:[0]); a guarded call leaves it as it
// found it, also after a fault.
void* GetExceptionChainHead();
