// Find on the main window's log list: where a search starts, which way it goes and where it wraps,
// match case and whole cell, hidden columns; and the system's Find dialog itself, opened once,
// driven through its controls and closed through the program's message loop.
#include <windows.h>

#include <dlgs.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogDriver.h"
#include "HistoryWindow.h"

namespace {

// Rows in record-number order: 0 "Hello SKYPE world", 1 "abc", 2 "abc def", 3 "ABC", 4 "中文".
const char kHistory[] =
    "INSERT INTO Messages (id, timestamp, author, from_dispname, chatmsg_type, body_xml) VALUES"
    " (1, 1372107433, 'alice', 'Alice Smith', 3, 'Hello SKYPE world'),"
    " (2, 1372107500, 'bob', 'Bob', 3, 'abc'),"
    " (3, 1372107600, 'carol', 'Carol', 3, 'abc def'),"
    " (4, 1372107700, 'dave', 'Dave', 3, 'ABC'),"
    " (5, 1372107800, 'erin', 'Erin', 3, '中文');";

BOOL CALLBACK CountFindDialog(HWND window, LPARAM counter) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && GetDlgItem(window, edt1))
        ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

int CountFindDialogs() {
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), CountFindDialog, reinterpret_cast<LPARAM>(&count));
    return count;
}

bool IsChecked(HWND dialog, int id) {
    return SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

struct Find : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(history.ready); }

    // A find request as the dialog sends it to the main window.
    bool Search(const wchar_t* text, DWORD flags) {
        ReportListView& view = history.View();
        CopyText(view.findText, text);
        view.findRequest.lStructSize = sizeof(view.findRequest);
        view.findRequest.lpstrFindWhat = view.findText;
        view.findRequest.Flags = flags | FR_FINDNEXT;
        return FindNext(view, history.Window(), &view.findRequest);
    }
    HistoryWindow history{kHistory};
};

TEST_F(Find, StartNextToTheSelectionAndWrap) {
    struct {
        const char* what;
        std::vector<int> selected;
        const wchar_t* text;
        DWORD flags;
        bool found;
        std::vector<int> after;
    } cases[] = {
        {"no selection, down: the first row first", {}, L"abc", FR_DOWN, true, {1}},
        {"no selection, up: the first row, then from the last", {}, L"abc", 0, true, {3}},
        {"no selection, up, match in the first row", {}, L"hello", 0, true, {0}},
        {"last row selected, down wraps to the first", {4}, L"hello", FR_DOWN, true, {0}},
        {"first row selected, up wraps to the last", {0}, L"abc", 0, true, {3}},
        {"next to the first of several selected", {1, 3}, L"abc", FR_DOWN, true, {2}},
        {"the selected row is the only match", {0}, L"hello", FR_DOWN, true, {0}},
        {"the selected row is the only match, up", {0}, L"world", 0, true, {0}},
        {"match case off", {}, L"skype", FR_DOWN, true, {0}},
        {"match case on", {}, L"skype", FR_DOWN | FR_MATCHCASE, false, {}},
        {"whole cell, any case", {1}, L"abc", FR_DOWN | FR_WHOLEWORD, true, {3}},
        {"whole cell, exact case", {1}, L"abc", FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE, true, {1}},
        {"whole cell is not a word in a cell", {2}, L"def", FR_DOWN | FR_WHOLEWORD, false, {2}},
        {"a Chinese character", {}, L"文", FR_DOWN, true, {4}},
        {"another Chinese character", {}, L"字", FR_DOWN, false, {}},
        {"no match keeps the selection", {1, 3}, L"zzz", FR_DOWN, false, {1, 3}},
    };
    for (const auto& c : cases) {
        history.Select({});
        for (int row : c.selected)
            history.View().SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(c.found, Search(c.text, c.flags)) << c.what;
        EXPECT_EQ(c.after, history.SelectedRows()) << c.what;
        if (c.found) {
            UINT state = static_cast<UINT>(SendMessageW(history.List(), LVM_GETITEMSTATE,
                                                        static_cast<WPARAM>(c.after[0]), LVIS_FOCUSED));
            EXPECT_TRUE(state & LVIS_FOCUSED) << c.what;
        }
    }
}

TEST_F(Find, SearchesHiddenColumns) {
    history.SetWidth(3, 0); // user name
    history.SetWidth(4, 0); // display name
    history.Select({});
    EXPECT_TRUE(Search(L"carol", FR_DOWN));
    EXPECT_EQ(std::vector<int>{2}, history.SelectedRows());
    EXPECT_TRUE(Search(L"dave", FR_DOWN | FR_WHOLEWORD | FR_MATCHCASE));
    EXPECT_EQ(std::vector<int>{3}, history.SelectedRows());
}

TEST_F(Find, TheDialogOpensOnceAndSearchesWithItsOptions) {
    PressWithModifier(history.Window(), history.List(), VK_CONTROL, 'F');
    HWND dialog = GetFindDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(history.Window(), GetWindow(dialog, GW_OWNER));
    PressWithModifier(history.Window(), history.List(), VK_CONTROL,
                      'F'); // a second Ctrl+F while it is open does nothing
    history.Command(IDM_FIND);
    EXPECT_EQ(dialog, GetFindDialog());
    EXPECT_EQ(1, CountFindDialogs());

    // Opened with direction down and both options off.
    EXPECT_TRUE(IsChecked(dialog, rad2));
    EXPECT_FALSE(IsChecked(dialog, chx1));
    EXPECT_FALSE(IsChecked(dialog, chx2));
    history.Select({});
    SetDlgItemTextW(dialog, edt1, L"ABC");
    Click(dialog, chx2); // match case
    Click(dialog, IDOK); // Find Next
    EXPECT_EQ(std::vector<int>{3}, history.SelectedRows());
    Click(dialog, chx2);
    Click(dialog, rad1); // up
    Click(dialog, IDOK);
    EXPECT_EQ(std::vector<int>{2}, history.SelectedRows());
    Click(dialog, chx1); // whole cell
    Click(dialog, IDOK);
    EXPECT_EQ(std::vector<int>{1}, history.SelectedRows());
    SetDlgItemTextW(dialog, edt1, L"nothing like it");
    Click(dialog, IDOK);
    EXPECT_EQ(std::vector<int>{1}, history.SelectedRows()); // and no message box
    EXPECT_EQ(1, CountFindDialogs());
    EXPECT_TRUE(IsWindowVisible(dialog));
}

TEST_F(Find, KeysThroughTheMessageLoopAndReopening) {
    history.Command(IDM_FIND);
    HWND dialog = GetFindDialog();
    ASSERT_NE(nullptr, dialog);
    history.Select({});
    SetDlgItemTextW(dialog, edt1, L"hello");
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, edt1)), TRUE);
    PostMessageW(GetDlgItem(dialog, edt1), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(
        RunLoopUntil(history.Window(), [&] { return history.SelectedRows() == std::vector<int>{0}; }));
    Click(dialog, rad1);
    Click(dialog, chx1);

    PostMessageW(GetDlgItem(dialog, edt1), WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(RunLoopUntil(history.Window(), [] { return GetFindDialog() == nullptr; }));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(history.List(), GetFocus());

    // Reopened: the last text, direction down and both options off again.
    history.Command(IDM_FIND);
    dialog = GetFindDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(L"hello", ItemText(dialog, edt1));
    EXPECT_TRUE(IsChecked(dialog, rad2));
    EXPECT_FALSE(IsChecked(dialog, rad1));
    EXPECT_FALSE(IsChecked(dialog, chx1));
    EXPECT_FALSE(IsChecked(dialog, chx2));
    Click(dialog, IDCANCEL);
    EXPECT_EQ(nullptr, GetFindDialog());
}

// The main window's Ctrl+A and Ctrl+C belong to the list: typed in the Find box they select and
// copy its text, and the list's rows and the clipboard's other text stay as they were.
TEST_F(Find, TheFindBoxKeepsItsEditingKeys) {
    history.Command(IDM_FIND);
    HWND dialog = GetFindDialog();
    ASSERT_NE(nullptr, dialog);
    HWND edit = GetDlgItem(dialog, edt1);
    // What the window's activation posted (the list takes the focus then) goes first.
    RunLoopUntil(history.Window(), [] { return true; });
    history.Select({1});
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    SetWindowTextW(edit, L"abc def");
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(edit), TRUE);
    SendMessageW(edit, EM_SETSEL, 4, 7); // "def"
    PressWithModifier(history.Window(), edit, VK_CONTROL, 'A');
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(7u, end);
    PressWithModifier(history.Window(), edit, VK_CONTROL, 'C');
    EXPECT_EQ(L"abc def", ClipboardText());
    EXPECT_EQ(std::vector<int>{1}, history.SelectedRows());
    EXPECT_EQ(edit, GetFocus());
    // Typed over the selected text, and still searched with.
    PostMessageW(edit, WM_CHAR, L'x', 1);
    RunLoopUntil(history.Window(), [] { return true; });
    EXPECT_EQ(L"x", ItemText(dialog, edt1));

    // On the list the same keys are the main window's commands again.
    SetFocus(history.List());
    PressWithModifier(history.Window(), history.List(), VK_CONTROL, 'A');
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), history.SelectedRows());
}

} // namespace
