#include "lang/LanguageFile.h"

namespace {

void MarkRightToLeft(HWND window) {
    LONG_PTR exStyle = GetWindowLongPtrW(window, GWL_EXSTYLE);
    SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle | WS_EX_LAYOUTRTL);
}

// The child keeps its size; its distance from the parent's right edge becomes its distance from
// the left edge. Measured in the parent's client area, which is not mirrored yet.
void MirrorPosition(HWND parent, HWND child) {
    RECT client;
    RECT bounds;
    if (!GetClientRect(parent, &client) || !GetWindowRect(child, &bounds))
        return;
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&bounds), 2);
    int left = (client.right - client.left) - bounds.right;
    SetWindowPos(child, nullptr, left, bounds.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void ApplyRtlLayout(HWND window, int flags) {
    if (!window || !IsRightToLeft())
        return;
    // Only the window's own children: their positions are relative to this window, whose
    // layout is still left to right while they are moved.
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (flags & kRtlMarkChildren)
            MarkRightToLeft(child);
        if (flags & kRtlMirrorChildren)
            MirrorPosition(window, child);
    }
    MarkRightToLeft(window);
}
