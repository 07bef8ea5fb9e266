// Dialogs of the program's resources, created hidden: translation by control number, and the
// right-to-left layout with each of its flags.
#include "LanguageFileFixture.h"

#include "lang/LanguageFile.h"

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

// FALSE leaves each message to the system's default dialog handling, so only the code under test
// changes the dialog.
INT_PTR CALLBACK NoHandling(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// Creates a modeless dialog without an owner, so nothing else closes it and the caller has to
// destroy it.
HWND CreateHidden(int number) {
    return CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number), nullptr, NoHandling, 0);
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = L"";
    GetWindowTextW(window, text, 256);
    return text;
}

bool IsMarked(HWND window) {
    return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

// The child's rectangle in its parent's client coordinates. Given exactly two points,
// MapWindowPoints treats them as a rectangle and keeps left below right even when the parent is
// mirrored.
RECT PlaceInParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

} // namespace

TEST_F(LanguageFileTest, DialogTranslationSetsCaptionAndControlsByNumber) {
    // The section number is the dialog's and the keys are control numbers: 1 is IDOK, 2 is
    // IDCANCEL.
    LoadUtf16(L"[dialog_109]\n"
              L"caption=Choose the Skype logs folder\n"
              L"1=OK\n"
              L"2=\n"
              L"1006=Browse...\n"
              L"[dialog_112]\n"
              L"1005=Translation\n");
    HWND folder = CreateHidden(109);
    HWND about = CreateHidden(112);
    ASSERT_NE(nullptr, folder);
    ASSERT_NE(nullptr, about);
    TranslateDialog(folder, 109);
    // Reads only its own section: dialog_112 has no key 1, so this OK button keeps its built-in
    // text although dialog_109 translates one.
    TranslateDialog(about, 112);
    struct Case {
        HWND window;
        const wchar_t* text;
    } cases[] = {
        {folder, L"Choose the Skype logs folder"},
        {GetDlgItem(folder, IDOK), L"OK"},
        {GetDlgItem(folder, IDCANCEL), L"取消"}, // empty value: the built-in text stays
        {GetDlgItem(folder, 1006), L"Browse..."},
        {about, L""}, // no caption key, and the About dialog has none of its own
        {GetDlgItem(about, IDOK), L"确定"},
        {GetDlgItem(about, 1005), L"Translation"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::wstring(c.text), TextOf(c.window));
    DestroyWindow(folder);
    DestroyWindow(about);
}

TEST_F(LanguageFileTest, DialogWithoutAFileIsLeftAsItIs) {
    LoadLanguageFile();
    HWND folder = CreateHidden(109);
    ASSERT_NE(nullptr, folder);
    TranslateDialog(folder, 109);
    EXPECT_EQ(L"选择 skype日志文件夹", TextOf(folder));
    DestroyWindow(folder);
}

// With rtl=1 the window itself is marked whatever the flags, which decide only about its children.
// With rtl=2 nothing changes, even with both flags set.
TEST_F(LanguageFileTest, RtlLayoutMarksAndMirrorsByItsFlags) {
    struct Case {
        const wchar_t* rtl;
        int flags;
        bool childMarked, childMoved, windowMarked;
    } cases[] = {
        {L"1", 0, false, false, true},
        {L"1", kRtlMirrorChildren, false, true, true},
        {L"1", kRtlMarkChildren, true, false, true},
        {L"1", kRtlMirrorChildren | kRtlMarkChildren, true, true, true},
        {L"2", kRtlMirrorChildren | kRtlMarkChildren, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "rtl " << testing::PrintToString(std::wstring(c.rtl)) << " flags " << c.flags);
        // Drops the previous case's file, so that each case runs with its own rtl value.
        FreeLanguageFile();
        LoadUtf16(std::wstring(L"[general]\nrtl=") + c.rtl + L"\n");
        HWND dialog = CreateHidden(109);
        ASSERT_NE(nullptr, dialog);
        RECT client;
        GetClientRect(dialog, &client);
        HWND browse = GetDlgItem(dialog, 1006);
        HWND edit = GetDlgItem(dialog, 1005);
        // Measured before the layout is applied, while the dialog still runs from left to right.
        RECT before = PlaceInParent(browse);
        RECT editBefore = PlaceInParent(edit);

        ApplyRtlLayout(dialog, c.flags);

        EXPECT_EQ(c.windowMarked, IsMarked(dialog));
        EXPECT_EQ(c.childMarked, IsMarked(browse));
        EXPECT_EQ(c.childMarked, IsMarked(edit));
        RECT after;
        // Taken in screen coordinates, so the width can be compared while the dialog is still
        // marked.
        GetWindowRect(browse, &after);
        int width = after.right - after.left;
        EXPECT_EQ(before.right - before.left, width) << "the size never changes";
        // Read back in left-to-right terms: the window's own marking mirrors its coordinates.
        SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) & ~WS_EX_LAYOUTRTL);
        RECT now = PlaceInParent(browse);
        RECT editNow = PlaceInParent(edit);
        if (c.childMoved) {
            // A mirrored control keeps its right margin as its new left one. In a client area 300
            // wide, a control from 200 to 280 would move to 300 - 280 = 20.
            EXPECT_EQ(client.right - before.right, now.left);
            EXPECT_EQ(client.right - editBefore.right, editNow.left);
        } else {
            EXPECT_EQ(before.left, now.left);
        }
        // Mirroring is horizontal only, so the top stays the same in each case.
        EXPECT_EQ(before.top, now.top);
        DestroyWindow(dialog);
    }
}
