// Reads an extended dialog template of the program's resources into plain records, so tests can
// compare styles, sizes and controls with the design's tables without creating a window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct DialogControl {
    int id;
    std::wstring className; // "Button", "Edit", "Static" for the predefined ordinals
    std::wstring text;      // "#101" for a resource number
    DWORD style;
    short x, y, cx, cy;
};

struct DialogTemplate {
    DWORD style;
    DWORD exStyle;
    short x, y, cx, cy;
    std::wstring caption;
    int pointSize;
    std::wstring fontName;
    std::vector<DialogControl> controls;
};

// False when the resource is missing or is not an extended template.
bool ReadDialogTemplate(int number, DialogTemplate& dialog);
