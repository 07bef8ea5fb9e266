/*
 * Saves a small list and compares the file's bytes with exact expected strings: row order, column
 * layout, selection filter, byte-order mark and result code. SavedList fills a list bound to a
 * real list-view control, and its Save runs SaveItemsToFile into a test folder and reads the file
 * back. The last test goes through ExportAllItems instead, with a thread hook that reads and
 * dismisses the error box shown when the file cannot be created.
 */
#include "export/SaveItems.h"

#include "export/ExportFormat.h"

#include "tests/export/ExportTestList.h"
#include "tests/report/ListWindow.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// A list bound to a real control with the rows Bo, Ann, Cy stored in that order.
struct SavedList {
    SavedList() : list(ThreeColumns(), window.list) {
        window.InsertColumns(list);
        list.Add({L"Bo", L"2", L"b"});
        list.Add({L"Ann", L"1", L"a"});
        list.Add({L"Cy", L"3", L"c"});
        list.Refresh(true); // sorted on the first column, first row selected
    }

    std::string Save(int format, bool noMark, bool selectedOnly, int* result = nullptr) {
        // Each save uses the same file name, so a later one must replace the earlier content for
        // the comparisons to hold.
        std::wstring path = folder.File(L"saved.out");
        int r = SaveItemsToFile(list, path.c_str(), format, noMark, selectedOnly);
        if (result)
            *result = r;
        return ReadWholeFile(path);
    }

    void Select(std::initializer_list<int> rows) {
        // Row -1 stands for all rows: the old selection, including the row that Refresh selected,
        // is cleared before the new one is made.
        list.SetRowState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            list.SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
    }

    // The list's constructor takes window.list, and members are built in declaration order, so the
    // window must stay ahead of the list.
    ListWindow window;
    ExportTestList list;
    TestFolder folder{L"save"};
};

} // namespace

TEST(SaveItemsToFile, RowsInDisplayedOrder) {
    SavedList saved;
    int result = 0;
    EXPECT_EQ(saved.Save(TabDelimited, false, false, &result),
              kMark + Utf16(L"Ann\t1\ta\t\r\nBo\t2\tb\t\r\nCy\t3\tc\t\r\n"));
    EXPECT_EQ(result, 1);

    saved.list.SortByColumn(kSortDescending | 1, true);
    // No mark is expected although noMark is false: this format writes single-byte text. Commas
    // stand between fields, while the tab format also ends the last field with a tab.
    EXPECT_EQ(saved.Save(CommaDelimited, false, false), "Cy,3,c\r\nBo,2,b\r\nAnn,1,a\r\n");

    // The control's own column order and widths decide: message first, the time hidden.
    int order[] = {2, 0, 1};
    SendMessageW(saved.window.list, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    SendMessageW(saved.window.list, LVM_SETCOLUMNWIDTH, 1, 0);
    // The row Cy, 3, c read in the order 2, 0, 1 gives c, Cy, 3; column 1 has width 0 and drops
    // out, which leaves c and Cy.
    EXPECT_EQ(saved.Save(TabDelimited, true, false), Utf16(L"c\tCy\t\r\nb\tBo\t\r\na\tAnn\t\r\n"));
}

TEST(SaveItemsToFile, SelectedRowsOnly) {
    SavedList saved;
    // Row numbers are displayed positions: 0 is Ann, who was stored second.
    saved.Select({0, 2});
    EXPECT_EQ(saved.Save(TabDelimited, true, true), Utf16(L"Ann\t1\ta\t\r\nCy\t3\tc\t\r\n"));

    saved.Select({});
    struct {
        int format;
        bool noMark;
        // The whole file: with no row to write, only a mark or the XML frame remains, and the save
        // still succeeds.
        std::string expected;
    } nothingSelected[] = {
        {TabDelimited, false, kMark},
        {TabDelimited, true, ""},
        {CommaDelimited, false, ""},
        {CommaDelimitedUtf8, false, "\xEF\xBB\xBF"},
        {CommaDelimitedUtf8, true, ""},
        {Xml, false,
         kMark + Utf16(L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n<test_log>\r\n</test_log>\r\n")},
    };
    for (auto& c : nothingSelected) {
        int result = 0;
        EXPECT_EQ(saved.Save(c.format, c.noMark, true, &result), c.expected);
        EXPECT_EQ(result, 1);
    }
}

TEST(SaveItemsToFile, FailuresReturnZeroWithTheSystemError) {
    SavedList saved;
    std::wstring missing = saved.folder.File(L"missing\\saved.out");
    EXPECT_EQ(SaveItemsToFile(saved.list, missing.c_str(), Text, false, false), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    int result = 1;
    // The mark is already in the file when the item fails, and it stays there.
    EXPECT_EQ(saved.Save(9, false, false, &result), kMark); // an unknown format fails its first item
    EXPECT_EQ(result, 0);
}

namespace {

// Answers the next message box of this thread with OK, keeping its caption and text.
struct MessageBoxWatch {
    MessageBoxWatch() {
        // Set before the hook is installed, since the static Hook reaches this object only through
        // it.
        current = this;
        hook = SetWindowsHookExW(WH_CBT, &MessageBoxWatch::Hook, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxWatch() {
        UnhookWindowsHookEx(hook);
        current = nullptr;
    }
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && current) {
            HWND box = reinterpret_cast<HWND>(wParam);
            wchar_t className[32] = {};
            GetClassNameW(box, className, 32);
            // The system's window class for dialogs, which message boxes use too.
            if (std::wstring(className) == L"#32770") {
                wchar_t text[1024] = {};
                GetWindowTextW(box, text, 1024);
                current->caption = text;
                GetDlgItemTextW(box, 0xFFFF, text, 1024); // the message box's static text
                current->text = text;
                current->boxes++;
                // Posted, not sent: the box is still being activated and takes the answer once its
                // own message loop runs.
                PostMessageW(box, WM_COMMAND, IDOK, 0);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    // Shared by all instances, so only one watch may exist at a time.
    static MessageBoxWatch* current;
    HHOOK hook = nullptr;
    std::wstring caption;
    std::wstring text;
    int boxes = 0;
};
MessageBoxWatch* MessageBoxWatch::current = nullptr;

} // namespace

TEST(ExportAllItems, CreationFailureShowsTheErrorBox) {
    ExportTestList list(ThreeColumns());
    list.Add({L"a", L"b", L"c"});
    TestFolder folder(L"fail");
    // Must exist before the export, or the modal box would wait for a click and block the test.
    MessageBoxWatch watch;
    EXPECT_EQ(ExportAllItems(list, Xml, folder.File(L"missing\\x.xml").c_str()), 0);
    EXPECT_EQ(watch.boxes, 1);
    EXPECT_EQ(watch.caption, L"Error");
    // A search backwards from position 0 can match only at the start, so this tests a prefix; 3 is
    // ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(watch.text.rfind(L"Error 3: ", 0), 0u) << WideToUtf8(watch.text);
    EXPECT_EQ(watch.text.find(L"Unknown Error"), std::wstring::npos);
}
