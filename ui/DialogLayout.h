// How a resizable dialog moves and stretches its controls: the layout as first shown is recorded,
// then each control moves by the size gained times its factors. Heights never change. The
// geometry is a pure function (MoveRect) so that tests can check it without a window.
#pragma once

#include <windows.h>

constexpr int kMaxLayoutControls = 128;

struct LayoutEntry {
    HWND control;
    RECT rect; // in the dialog's client coordinates, as first shown
};

struct DialogLayout {
    RECT gripRect = {}; // the size grip last painted
    HWND dialog = nullptr;
    LayoutEntry entries[kMaxLayoutControls] = {};
    RECT clientRect = {}; // the dialog's client rectangle as first shown
    int count = 0;
};

// Stores the dialog's client rectangle and every child window (in z-order, at most 128).
void RecordLayout(DialogLayout& layout, HWND dialog);
// The position of a recorded rectangle in a client area grown by (dx, dy); factors are 0 or 1.
RECT MoveRect(const RECT& recorded, int dx, int dy, int fx, int fy, int fw);
// Moves one control inside a deferred batch; a control that was not recorded stays where it is.
HDWP MoveLayoutControl(DialogLayout& layout, HDWP batch, int controlId, int fx, int fy, int fw);
// Paints the size grip in the bottom-right corner (in WM_PAINT) and remembers where.
void PaintSizeGrip(DialogLayout& layout);
// After a resize: wipes the grip painted at the old size.
void InvalidateSizeGrip(DialogLayout& layout);
