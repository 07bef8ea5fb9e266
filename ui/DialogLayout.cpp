/*
 * Keeps a dialog's controls in place while its window is resized. RecordLayout must run first,
 * since it fills the DialogLayout that the later calls work from. Each resize is measured against
 * the recorded size, not the previous one, so repeated resizing adds up no drift and a return to
 * the first size restores the first positions.
 */
#include "ui/DialogLayout.h"

#include "ui/ShellHelpers.h"

void RecordLayout(DialogLayout& layout, HWND dialog) {
    layout.dialog = dialog;
    GetClientRect(dialog, &layout.clientRect);
    layout.count = 0;
    for (HWND child = GetWindow(dialog, GW_CHILD); child && layout.count < kMaxLayoutControls;
         child = GetWindow(child, GW_HWNDNEXT)) {
        LayoutEntry& entry = layout.entries[layout.count++];
        entry.control = child;
        entry.rect = ChildRect(dialog, child);
    }
}

// With dx = 50, a rectangle from 10 to 110 across becomes 60 to 160 under fx = 1, and 10 to 160
// under fw = 1.
RECT MoveRect(const RECT& recorded, int dx, int dy, int fx, int fy, int fw) {
    RECT moved;
    moved.left = recorded.left + fx * dx;
    moved.top = recorded.top + fy * dy;
    moved.right = moved.left + (recorded.right - recorded.left) + fw * dx;
    moved.bottom = moved.top + (recorded.bottom - recorded.top);
    return moved;
}

HDWP MoveLayoutControl(DialogLayout& layout, HDWP batch, int controlId, int fx, int fy, int fw) {
    HWND control = GetDlgItem(layout.dialog, controlId);
    for (int i = 0; i < layout.count; i++) {
        // When the dialog has no control with this id, every entry is skipped and the batch comes
        // back unchanged.
        if (!control || layout.entries[i].control != control)
            continue;
        RECT client;
        GetClientRect(layout.dialog, &client);
        int dx = client.right - layout.clientRect.right;
        int dy = client.bottom - layout.clientRect.bottom;
        RECT moved = MoveRect(layout.entries[i].rect, dx, dy, fx, fy, fw);
        // The returned handle can differ from the one passed in, so the caller must continue with
        // it.
        return DeferWindowPos(batch, control, nullptr, moved.left, moved.top, moved.right - moved.left,
                              moved.bottom - moved.top, SWP_NOZORDER);
    }
    return batch;
}

void PaintSizeGrip(DialogLayout& layout) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(layout.dialog, &paint);
    RECT client;
    GetClientRect(layout.dialog, &client);
    layout.gripRect = client;
    layout.gripRect.left = client.right - GetSystemMetrics(SM_CXHSCROLL);
    layout.gripRect.top = client.bottom - GetSystemMetrics(SM_CYVSCROLL);
    DrawFrameControl(dc, &layout.gripRect, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    EndPaint(layout.dialog, &paint);
}

// gripRect still marks the old place here, because only PaintSizeGrip updates it.
void InvalidateSizeGrip(DialogLayout& layout) {
    InvalidateRect(layout.dialog, &layout.gripRect, TRUE);
}
