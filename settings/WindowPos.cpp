#include "settings/ConfigFile.h"

#include <windows.h>

#include <cstdint>

#include "ui/MainWindow.h"

// A stored rectangle is used only when it is big enough to grab and at least partly on the primary
// screen, so a damaged value or a changed display cannot put the window out of reach.
void ApplyWindowPos(MainWindow& window) {
    if (!window.window || !IsWindow(window.window))
        return;
    const WINDOWPLACEMENT& placement = window.placement;
    // The file's values are any 32-bit numbers; differences and sums are taken in 64 bits.
    int64_t left = placement.rcNormalPosition.left;
    int64_t top = placement.rcNormalPosition.top;
    int64_t right = placement.rcNormalPosition.right;
    int64_t bottom = placement.rcNormalPosition.bottom;
    int64_t screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int64_t screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (right - left <= 20 || bottom - top <= 20 || right <= 5 || top < -10)
        return;
    if (left + 20 >= screenWidth || top + 20 >= screenHeight || placement.showCmd == 0)
        return;
    // Only a damaged value has a size beyond what a window size can hold.
    if (right - left > INT32_MAX || bottom - top > INT32_MAX)
        return;
    SetWindowPos(window.window, nullptr, static_cast<int>(left), static_cast<int>(top),
                 static_cast<int>(right - left), static_cast<int>(bottom - top),
                 SWP_NOZORDER | SWP_NOOWNERZORDER);
}
