/*
 * Ties window handles to C++ objects and turns messages into calls of their hooks.
 * SharedWindowProc registers the object at WM_CREATE, looks it up for each later message and calls
 * its HandleMessage through the guard. An override can pass what it does not answer to
 * DispatchBase, which runs the matching hook and then DefWindowProcW.
 */
#include "ui/WindowBase.h"

#include "lang/LanguageFile.h"
#include "ui/HandleRegistry.h"
#include "ui/MessageGuard.h"

LRESULT WindowBase::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WindowBase::DispatchBase(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        ApplyRtlLayout(window, 0);
        OnCreate();
        // Set only after OnCreate returns, so a WM_SIZE sent while children are being made can be
        // told apart.
        created = true;
        break;
    case WM_DESTROY:
    case WM_QUERYENDSESSION:
        OnDestroy();
        break;
    case WM_SIZE:
        OnSize();
        break;
    case WM_NOTIFY:
        OnNotify(static_cast<int>(wParam), reinterpret_cast<NMHDR*>(lParam));
        break;
    case WM_COMMAND:
        OnCommand(HIWORD(wParam), wParam, lParam);
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* object = static_cast<WindowBase*>(create->lpCreateParams);
        // The creation parameter must be a WindowBase pointer, as the cast from void* is
        // unchecked. With null the window stays unregistered and gets default handling.
        if (object) {
            object->window = window;
            AddHandlePair(WindowRegistry(), object, window);
        }
    }
    // Messages before WM_CREATE (WM_NCCREATE, WM_GETMINMAXINFO) have no object yet.
    auto* object = static_cast<WindowBase*>(FindHandleObject(WindowRegistry(), window));
    if (!object)
        return DefWindowProcW(window, message, wParam, lParam);
    LRESULT result = GuardedHandleMessage(*object, window, message, wParam, lParam);
    // Removed only after the object has handled WM_DESTROY; later messages, such as WM_NCDESTROY,
    // find no object and go to DefWindowProcW.
    if (message == WM_DESTROY)
        RemoveHandleObject(WindowRegistry(), object);
    return result;
}
