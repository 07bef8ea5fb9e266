/*
 * Checks how a stored window placement is applied to a real window and how it survives a trip
 * through the configuration file. Both parts work on a popup created at kStart, so a window still
 * found there was not moved. The first tests fill in the placement by hand and call
 * ApplyWindowPos; the last saves with one MainWindow, loads with another, and compares both the
 * placement and the resulting position.
 */
#include "settings/ConfigFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/TestFolder.h"
#include "ui/MainWindow.h"

namespace {

const RECT kStart = {100, 100, 400, 300};

// A plain top-level window standing in for the main window; a popup has no minimum size of its own,
// so narrow rectangles arrive as they are.
HWND CreateTopLevelWindow() {
    return CreateWindowExW(0, L"STATIC", L"settings test", WS_POPUP, kStart.left, kStart.top,
                           kStart.right - kStart.left, kStart.bottom - kStart.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

std::string Describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

} // namespace

// The rectangles sit on or next to the limits: a left edge 20 pixels from the right of the screen
// is refused and 21 is taken, a right edge at 5 is refused and 6 is taken, a top of -11 is refused
// and -10 is taken. In the last case the width is 100 + 2147483640 = 2147483740, which does not
// fit a signed 32-bit int, so a plain subtraction would overflow.
TEST(ApplyWindowPos, MovesTheWindowOnlyToAUsableRectangle) {
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    struct {
        RECT rect;
        UINT showCmd;
        bool applied;
    } cases[] = {
        {{50, 60, 450, 360}, SW_SHOWNORMAL, true},
        {{50, 60, 450, 360}, SW_SHOWMAXIMIZED, true},
        {{50, 60, 450, 360}, 0, false},
        {{50, 60, 60, 360}, SW_SHOWNORMAL, false}, // 10 pixels wide
        {{50, 60, 71, 360}, SW_SHOWNORMAL, true},  // 21 pixels wide
        {{50, 60, 450, 80}, SW_SHOWNORMAL, false}, // 20 pixels high
        {{cx - 20, 60, cx + 300, 360}, SW_SHOWNORMAL, false},
        {{cx - 21, 60, cx + 300, 360}, SW_SHOWNORMAL, true},
        {{50, cy - 20, 450, cy + 300}, SW_SHOWNORMAL, false},
        {{-100, 60, 5, 360}, SW_SHOWNORMAL, false}, // right edge at 5
        {{-100, 60, 6, 360}, SW_SHOWNORMAL, true},
        {{50, -11, 450, 360}, SW_SHOWNORMAL, false},
        {{50, -10, 450, 360}, SW_SHOWNORMAL, true},
        {{-2147483640, 0, 100, 300}, SW_SHOWNORMAL, false}, // wider than any window can be
    };
    for (const auto& c : cases) {
        MainWindow window;
        window.window = CreateTopLevelWindow();
        ASSERT_NE(nullptr, window.window);
        window.placement.length = sizeof(WINDOWPLACEMENT);
        window.placement.showCmd = c.showCmd;
        window.placement.rcNormalPosition = c.rect;
        ApplyWindowPos(window);
        RECT now;
        GetWindowRect(window.window, &now);
        // A refused rectangle must leave the window at kStart. The SW_SHOWMAXIMIZED case also
        // expects the plain rectangle, so applying a placement must not leave the window
        // maximized.
        const RECT& expected = c.applied ? c.rect : kStart;
        EXPECT_TRUE(EqualRect(&expected, &now)) << Describe(c.rect) << " gave " << Describe(now);
        DestroyWindow(window.window);
    }
}

TEST(ApplyWindowPos, DoesNothingWithoutAWindow) {
    MainWindow window;
    window.placement.showCmd = SW_SHOWNORMAL;
    window.placement.rcNormalPosition = {50, 60, 450, 360};
    ApplyWindowPos(window); // must not touch a window it does not have
    // This handle is not null, so a null check alone does not cover the second call.
    window.window = reinterpret_cast<HWND>(static_cast<INT_PTR>(0x7FFF0));
    ApplyWindowPos(window);
    window.window = nullptr;
}

TEST(LoadSaveSettings, SavesTheWindowPlacementAndRestoresIt) {
    TestFolder folder(L"winpos");
    std::wstring path = folder.File(L"w.cfg");
    const RECT moved = {30, 40, 530, 440};
    WINDOWPLACEMENT saved = {};
    {
        MainWindow window;
        window.window = CreateTopLevelWindow();
        ASSERT_NE(nullptr, window.window);
        // Moves the window away from kStart, where the second window will open, so only the load
        // can bring that one here.
        SetWindowPos(window.window, nullptr, moved.left, moved.top, moved.right - moved.left,
                     moved.bottom - moved.top, SWP_NOZORDER);
        // GetWindowPlacement needs the length set beforehand.
        saved.length = sizeof(saved);
        ASSERT_TRUE(GetWindowPlacement(window.window, &saved));
        LoadSaveSettings(window, true, path.c_str());
        DestroyWindow(window.window);
    }
    std::string text = folder.Read(L"w.cfg");
    // The value is the structure's bytes in hex, low byte first: 2C 00 00 00 is 44, the size of
    // WINDOWPLACEMENT in its length field.
    EXPECT_NE(std::string::npos, text.find("\r\nWinPos=2C 00 00 00 ")) << text;

    MainWindow window;
    window.window = CreateTopLevelWindow();
    ASSERT_NE(nullptr, window.window);
    LoadSaveSettings(window, false, path.c_str());
    // WINDOWPLACEMENT consists of 4-byte members without padding, so comparing raw bytes is exact.
    EXPECT_EQ(0, std::memcmp(&saved, &window.placement, sizeof(saved)));
    RECT now;
    GetWindowRect(window.window, &now);
    EXPECT_TRUE(EqualRect(&moved, &now)) << Describe(now);
    DestroyWindow(window.window);
}
