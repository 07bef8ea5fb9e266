// The handle registries, the shared procedures before their object is known, the standard
// dialog's Enter and Escape, the layout geometry and centring.
#include "res/resource.h"
#include "ui/DialogBase.h"
#include "ui/DialogLayout.h"
#include "ui/HandleRegistry.h"
#include "ui/ScrambledTexts.h"
#include "export/WebSite.h"
#include "ui/ShellHelpers.h"
#include "ui/WindowBase.h"

#include <gtest/gtest.h>

#include <string>

// The handles 100 to 116 are bare numbers, not windows. Eight pairs fill the first block, and the
// ninth, handle 108, forces the capacity to 16.
TEST(HandleRegistry, GrowsByEightAndReusesFreedSlots) {
    HandleRegistry registry;
    int objects[17];
    for (int i = 0; i < 8; i++)
        ASSERT_TRUE(AddHandlePair(registry, &objects[i], reinterpret_cast<HWND>(100 + i)));
    EXPECT_EQ(registry.capacity, 8);
    ASSERT_TRUE(AddHandlePair(registry, &objects[8], reinterpret_cast<HWND>(108)));
    EXPECT_EQ(registry.capacity, 16);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(FindHandleObject(registry, reinterpret_cast<HWND>(100 + i)), &objects[i]);

    // Removing handle 103 opens slot 3, which handle 116 then takes. Adding 109 to 115 brings the
    // live pairs to 9 - 1 + 1 + 7 = 16, so the registry ends exactly full without growing again.
    RemoveHandleObject(registry, &objects[3]);
    EXPECT_EQ(FindHandleObject(registry, reinterpret_cast<HWND>(103)), nullptr);
    ASSERT_TRUE(AddHandlePair(registry, &objects[16], reinterpret_cast<HWND>(116)));
    EXPECT_EQ(registry.pairs[3].object, &objects[16]); // the freed slot, before any new one
    for (int i = 9; i < 16; i++)
        ASSERT_TRUE(AddHandlePair(registry, &objects[i], reinterpret_cast<HWND>(100 + i)));
    EXPECT_EQ(registry.capacity, 16);
    FreeHandleRegistry(registry);
    EXPECT_EQ(registry.capacity, 0);
}

TEST(SharedProcedures, MessagesBeforeTheObjectIsKnown) {
    // Created directly, without an object registered for it, so both shared procedures meet it in
    // the state of a window whose first messages arrive before its object is stored.
    HWND stranger = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(stranger, nullptr);
    // A window without an object gets the default procedure's answer, a dialog gets 0.
    EXPECT_EQ(SharedWindowProc(stranger, WM_GETTEXTLENGTH, 0, 0),
              DefWindowProcW(stranger, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_EQ(SharedDialogProc(stranger, WM_COMMAND, IDOK, 0), 0);
    DestroyWindow(stranger);
}

namespace {

// A standard dialog over the folder template that keeps the edit's text; a key is sent to it as
// soon as it is up.
class EditDialog : public StandardDialog {
  public:
    EditDialog(const wchar_t* start, WPARAM key) : StandardDialog(IDD_FOLDER), start(start), key(key) {}

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The base handling runs first because its set-up copies text into the edit; done
        // afterwards, it would overwrite "typed" and the Enter case could not tell a copy back
        // from the start value.
        INT_PTR result = DispatchStandard(message, wParam, lParam);
        if (message == WM_INITDIALOG) {
            HWND edit = GetDlgItem(dialog, IDC_FOLDER_EDIT);
            SetFocus(edit);
            SetWindowTextW(edit, L"typed");
            // Posting sends the key through the dialog's message loop, where Enter and Escape are
            // turned into the OK and Cancel commands. Sent straight to the edit, it would bypass
            // that translation.
            PostMessageW(edit, WM_KEYDOWN, key, 0);
        }
        return result;
    }
    // Counts both directions, so a test can tell whether the copy back took place. Reading back
    // keeps at most 259 characters, the buffer less its terminator.
    void ExchangeData(bool toControls) override {
        exchanges++;
        if (toControls) {
            SetDlgItemTextW(dialog, IDC_FOLDER_EDIT, text.c_str());
        } else {
            wchar_t buffer[260] = {};
            GetDlgItemTextW(dialog, IDC_FOLDER_EDIT, buffer, 260);
            text = buffer;
        }
    }
    void OnUpdate() override { updates++; }

    // Must stay declared before text, whose initializer reads it: members are initialized in
    // declaration order.
    std::wstring start;
    std::wstring text = start;
    WPARAM key;
    int exchanges = 0;
    int updates = 0;
};

} // namespace

TEST(StandardDialog, EnterCopiesTheControlsEscapeDoesNot) {
    EditDialog enter(L"start", VK_RETURN);
    // RunModal returns only after the posted key has closed the dialog, so the counters and text
    // below are final.
    EXPECT_TRUE(enter.RunModal(nullptr));
    EXPECT_EQ(enter.text, L"typed");
    EXPECT_EQ(enter.exchanges, 2); // into the controls at set-up, back on OK
    EXPECT_GE(enter.updates, 2);   // after set-up and after the edit changed
    EXPECT_EQ(GetCurrentDialogTemplate(), IDD_FOLDER);

    EditDialog escape(L"start", VK_ESCAPE);
    EXPECT_FALSE(escape.RunModal(nullptr));
    EXPECT_EQ(escape.text, L"start");
    // Only the set-up copy ran; the edit held "typed" when Escape came, yet text kept its start
    // value.
    EXPECT_EQ(escape.exchanges, 1);
    // The object leaves the dialog registry when it goes, not when its window does.
    EXPECT_EQ(FindHandleObject(DialogRegistry(), escape.dialog), &escape);
}

// The factors fx and fy shift the rectangle by dx and dy, while fw moves only the right edge. With
// dx = -25, dy = -5 and fx = fy = 1, {10, 20, 110, 40} becomes {-15, 15, 85, 35}; with fw = 1
// alone only the right edge changes, 110 to 85.
TEST(DialogLayout, ControlsMoveAndStretchByTheSizeGained) {
    const RECT recorded = {10, 20, 110, 40}; // 100 wide, 20 high
    struct {
        int dx, dy, fx, fy, fw;
        RECT expected;
    } cases[] = {
        {30, 15, 0, 0, 0, {10, 20, 110, 40}},
        {30, 15, 1, 0, 0, {40, 20, 140, 40}},
        {30, 15, 0, 1, 0, {10, 35, 110, 55}},
        {30, 15, 0, 0, 1, {10, 20, 140, 40}},
        {30, 15, 1, 1, 0, {40, 35, 140, 55}},
        {-25, -5, 1, 1, 0, {-15, 15, 85, 35}}, // smaller: moves left and up
        {-25, -5, 0, 0, 1, {10, 20, 85, 40}},
    };
    for (auto& c : cases) {
        RECT moved = MoveRect(recorded, c.dx, c.dy, c.fx, c.fy, c.fw);
        EXPECT_EQ(moved.left, c.expected.left);
        EXPECT_EQ(moved.top, c.expected.top);
        EXPECT_EQ(moved.right, c.expected.right);
        EXPECT_EQ(moved.bottom, c.expected.bottom);
        EXPECT_EQ(moved.bottom - moved.top, 20); // heights never change
    }
}

// Sizes count both edges, so a 300 by 200 window is taken as 301 by 201: left = (1024 - 301) / 2 =
// 361 and top = (768 - 201) / 2 = 283. The window's old position plays no part, as the second row
// shows. For the oversized window, (1024 - 1101) / 2 = -77 / 2 gives -38, because signed division
// rounds toward zero; a shift would give -39.
TEST(CenterWindow, SignedHalvesOfTheRoomLeft) {
    struct {
        RECT window;
        int screenWidth, screenHeight;
        RECT expected;
    } cases[] = {
        {{0, 0, 300, 200}, 1024, 768, {361, 283, 662, 484}},
        {{50, 60, 350, 260}, 1024, 768, {361, 283, 662, 484}},
        {{0, 0, 1100, 800}, 1024, 768, {-38, -16, 1063, 785}}, // larger than the screen
    };
    for (auto& c : cases) {
        RECT r = CenteredRect(c.window, c.screenWidth, c.screenHeight);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        // Compares sizes, which here include the extra one: 662 - 361 = 301.
        EXPECT_EQ(r.right - r.left, c.expected.right - c.expected.left);
        EXPECT_EQ(r.bottom - r.top, c.expected.bottom - c.expected.top);
    }
}

TEST(ShellHelpers, EditClassBoldFontAndWindowsFolder) {
    HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    HWND button = CreateWindowExW(0, L"Button", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(IsEditControl(edit));
    EXPECT_FALSE(IsEditControl(button));
    DestroyWindow(edit);
    DestroyWindow(button);

    HFONT font = MakeBoldFont(L"Arial", 14, false);
    ASSERT_NE(font, nullptr);
    LOGFONTW logical = {};
    // GetObjectW returns the attributes the font was requested with, not those of the face the
    // system finally picks, so the checks hold even where Arial is not installed.
    GetObjectW(font, sizeof(logical), &logical);
    EXPECT_EQ(logical.lfHeight, 14);
    EXPECT_EQ(logical.lfWeight, FW_BOLD);
    EXPECT_FALSE(logical.lfUnderline);
    EXPECT_STREQ(logical.lfFaceName, L"Arial");
    DeleteObject(font);

    wchar_t folder[kFolderPathSize];
    GetWindowsFolder(folder);
    wchar_t expected[kFolderPathSize];
    GetWindowsDirectoryW(expected, kFolderPathSize);
    EXPECT_STREQ(folder, expected);
}

// Each length is written out beside its text. For the two links the text comes from
// kWebSiteAddress, so the 22 is an independent check: an address of another length needs both rows
// changed.
TEST(ScrambledTexts, UnscrambleToTheCreditAndAboutTexts) {
    struct {
        ScrambledText which;
        size_t length;
        const wchar_t* text;
    } cases[] = {
        {kCreditText, 41, L"Chronoquaint - Skype history viewer 1.0.0"},
        {kCreditLink, 22, kWebSiteAddress},
        {kAboutText, 55, L"Chronoquaint 1.0 - shows and exports your Skype history"},
        {kAboutLink, 22, kWebSiteAddress},
    };
    for (auto& c : cases) {
        // The buffer has to hold the longest text, 55 characters, plus the terminator that the
        // comparison and wcslen rely on.
        wchar_t text[kScrambledTextSize];
        GetScrambledText(c.which, text);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(wcslen(text), c.length);
    }
}
