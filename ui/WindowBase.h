// Base class of the program's top-level windows. The window class is registered with
// SharedWindowProc; the object is the creation parameter of CreateWindowExW, and from WM_CREATE on
// every message goes to its HandleMessage. A derived HandleMessage ends with DispatchBase.
#pragma once

#include <windows.h>

constexpr int kClassNameSize = 256;

class WindowBase {
  public:
    WindowBase() = default;
    virtual ~WindowBase() = default;
    WindowBase(const WindowBase&) = delete;
    WindowBase& operator=(const WindowBase&) = delete;

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT OnCommand(int notifyCode, WPARAM wParam, LPARAM lParam) = 0;
    virtual LRESULT OnNotify(int controlId, NMHDR* header) = 0;
    virtual void OnDestroy() = 0;
    virtual void OnSize() = 0;
    virtual void OnCreate() = 0;

    wchar_t className[kClassNameSize] = {};
    HICON classIcon = nullptr;
    HWND window = nullptr;
    bool created = false; // set once OnCreate has returned

  protected:
    // Calls the handler that the message names, then answers with the default window procedure.
    LRESULT DispatchBase(UINT message, WPARAM wParam, LPARAM lParam);
};

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
