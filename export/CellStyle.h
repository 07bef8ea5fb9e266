// How one HTML cell is dressed, as the list answers GetCellStyle.
#pragma once

#include <windows.h>

struct CellStyle {
    COLORREF backColor = static_cast<COLORREF>(-1); // -1: none
    COLORREF textColor = static_cast<COLORREF>(-1); // -1: none
    int fontSize = -1;                              // HTML font size, used only when above 0
    bool bold = false;
};
