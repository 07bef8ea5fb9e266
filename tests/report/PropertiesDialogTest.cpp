// The properties dialog on the main window's log list: offered only with exactly one selected row,
// one label and one read-only field per column in index order whatever the list shows, full texts,
// the run-time layout and the fields' colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "HistoryWindow.h"

namespace {

// Each column gives two child windows, so the tests expect CreatedChildren to return 18 of them.
constexpr int kColumns = 9;
// 3003 characters with a distinct tail: a field that cut the text anywhere would lose the END and
// fail the comparison.
const std::string kLongText = std::string(3000, 'x') + "END";

// Ids 1 to 3 land in rows 0 to 2. The first body mixes a CR LF break with a bare LF, so that any
// rewriting of line breaks would show.
std::string History() {
    return "INSERT INTO Messages (id, timestamp, author, from_dispname, chatmsg_type, body_xml, chatname)"
           " VALUES (1, 1372107433, 'alice', 'Alice Smith', 3,"
           " 'first line' || char(13, 10) || 'second line' || char(10) || 'third', '#alice/$bob;1'),"
           " (2, 1372107500, 'bob', 'Bob', 3, '" +
           kLongText +
           "', '#bob/$alice;2'),"
           " (3, 1372107600, 'carol', 'Carol', 3, 'short', '#carol/$alice;3');";
}

// The buffer starts zeroed, so a failed call gives an empty string, which matches no expected
// class; a name is cut at 31 characters.
std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

struct Properties : ::testing::Test {
    // A fatal failure here makes gtest skip the test body, so no test runs against a window that
    // did not come up.
    void SetUp() override { ASSERT_TRUE(history.ready); }

    // Runs the command (or a double click on a row, row >= 0); false when no dialog opened.
    bool Open(std::function<void(HWND)> script, int doubleClickRow = -1) {
        // The driver has to exist before the command goes out: the dialog is modal, so the command
        // returns only after the script has closed it. Every script passed in must therefore end
        // the dialog itself.
        DialogDriver driver(std::move(script));
        if (doubleClickRow < 0) {
            history.Command(IDM_PROPERTIES);
        } else {
            RECT rect = {};
            // LVM_GETITEMRECT reads the wanted part of the row from rect.left before it overwrites
            // the rectangle.
            rect.left = LVIR_LABEL;
            SendMessageW(history.List(), LVM_GETITEMRECT, static_cast<WPARAM>(doubleClickRow),
                         reinterpret_cast<LPARAM>(&rect));
            LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            // Sent rather than posted, so the double click, with any dialog it opens, is over
            // before the checks below run.
            SendMessageW(history.List(), WM_LBUTTONDBLCLK, MK_LBUTTON, point);
            SendMessageW(history.List(), WM_LBUTTONUP, 0, point);
        }
        EXPECT_FALSE(driver.timedOut);
        // Holds in both outcomes: the list has the focus after a closed dialog and also when none
        // opened.
        EXPECT_EQ(history.List(), GetFocus());
        if (driver.ran) {
            EXPECT_EQ(L"属性", driver.caption);
        }
        return driver.ran;
    }
    // The texts of the created label and field pairs; the dialog is closed with Escape.
    std::vector<std::pair<std::wstring, std::wstring>> ReadPairs(int doubleClickRow = -1) {
        std::vector<std::pair<std::wstring, std::wstring>> pairs;
        bool opened = Open(
            [&](HWND dialog) {
                std::vector<HWND> children = CreatedChildren(dialog);
                // Children alternate label, field, so pair n sits at 2n and 2n + 1. Testing i + 1
                // keeps an odd last child out and also copes with an empty vector, where size() -
                // 1 would wrap around.
                for (size_t i = 0; i + 1 < children.size(); i += 2)
                    pairs.push_back({WindowText(children[i]), WindowText(children[i + 1])});
                PressKey(dialog, IDOK, VK_ESCAPE);
            },
            doubleClickRow);
        // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
        // When nothing opened the result is empty, which a caller's size check reports.
        EXPECT_TRUE(opened);
        return pairs;
    }

    // gtest builds a new fixture object for each test, so selections, widths and column order set
    // by one test do not reach the next.
    HistoryWindow history{History()};
};

TEST_F(Properties, OnlyWithExactlyOneSelectedRow) {
    const std::vector<std::vector<int>> selections = {{}, {0, 1}, {0, 1, 2}};
    for (const auto& rows : selections) {
        history.Select({});
        for (int row : rows)
            history.View().SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
        // The script runs only if a dialog opens against expectation; it then closes it, so the
        // test fails instead of hanging.
        EXPECT_FALSE(Open([](HWND dialog) { EndDialog(dialog, IDCANCEL); })) << rows.size();
    }
    history.Select({2});
    auto pairs = ReadPairs(2); // a double click on the row
    ASSERT_EQ(kColumns, static_cast<int>(pairs.size()));
    EXPECT_EQ(L"3", pairs[0].second);
    EXPECT_EQ(L"short", pairs[6].second);
}

TEST_F(Properties, AltEnterThroughTheAcceleratorsOnlyWithOneRow) {
    for (bool one : {false, true}) {
        history.Select(one ? std::initializer_list<int>{1} : std::initializer_list<int>{0, 1});
        DialogDriver driver([](HWND dialog) { PressKey(dialog, IDOK, VK_RETURN); });
        PressWithModifier(history.Window(), history.List(), VK_MENU, VK_RETURN);
        EXPECT_EQ(one, driver.ran);
        EXPECT_FALSE(driver.timedOut);
        EXPECT_EQ(history.List(), GetFocus());
    }
}

TEST_F(Properties, EveryColumnInIndexOrderWithItsFullText) {
    // Hidden and reordered columns in the list change nothing in the dialog.
    std::vector<int> order = {8, 7, 6, 5, 4, 3, 2, 1, 0};
    SendMessageW(history.List(), LVM_SETCOLUMNORDERARRAY, order.size(),
                 reinterpret_cast<LPARAM>(order.data()));
    // Column 6 holds the message text that the checks below read, so its field must be filled
    // although the list shows the column with no width.
    history.SetWidth(6, 0);
    for (int row : {0, 1}) {
        history.Select({row});
        auto pairs = ReadPairs();
        ASSERT_EQ(kColumns, static_cast<int>(pairs.size())) << row;
        for (int i = 0; i < kColumns; i++) {
            EXPECT_EQ(std::wstring(history.View().columnDefs[i].title) + L":", pairs[i].first) << i;
            EXPECT_EQ(history.CellText(row, i), pairs[i].second) << row << " " << i;
        }
    }
    // A literal title, because the loop above takes its expected labels from columnDefs and would
    // accept a wrong title there.
    EXPECT_EQ(L"记录号:", ReadPairs()[0].first);
    history.Select({0});
    // Both kinds of line break must arrive unchanged: the CR LF stays a pair and the bare LF gets
    // no CR.
    EXPECT_EQ(L"first line\r\nsecond line\nthird", ReadPairs()[6].second);
    history.Select({1});
    EXPECT_EQ(Utf8ToWide(kLongText), ReadPairs()[6].second);
}

TEST_F(Properties, LayoutFromThePatterns) {
    history.Select({0});
    ASSERT_TRUE(Open([&](HWND dialog) {
        std::vector<HWND> children = CreatedChildren(dialog);
        ASSERT_EQ(2u * kColumns, children.size());
        // These two controls come with the dialog under fixed ids; their rectangles are the
        // measure for every created pair.
        RECT labelPattern = ClientRectOf(dialog, GetDlgItem(dialog, IDC_PROPERTIES_LABEL));
        RECT fieldPattern = ClientRectOf(dialog, GetDlgItem(dialog, IDC_PROPERTIES_FIELD));
        const int fieldHeight = fieldPattern.bottom - fieldPattern.top;

        int widest = 0;
        HDC dc = GetDC(dialog);
        for (int i = 0; i < kColumns; i++) {
            const wchar_t* title = history.View().columnDefs[i].title;
            SIZE size = {};
            GetTextExtentPoint32W(dc, title, static_cast<int>(wcslen(title)), &size);
            // All labels share one width, the widest title plus 10 pixels: titles of 40 and 62
            // pixels give 72 for both. The colon is not part of the measured text.
            widest = std::max(widest, static_cast<int>(size.cx) + 10);
        }
        ReleaseDC(dialog, dc);

        for (int i = 0; i < kColumns; i++) {
            HWND label = children[2 * i];
            HWND field = children[2 * i + 1];
            EXPECT_EQ(L"Static", ClassOf(label));
            EXPECT_EQ(L"Edit", ClassOf(field));
            EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & ES_READONLY);
            EXPECT_TRUE(GetWindowLongW(field, GWL_STYLE) & ES_AUTOHSCROLL);
            RECT l = ClientRectOf(dialog, label);
            RECT f = ClientRectOf(dialog, field);
            // Rows are one field height plus 4 pixels apart: with fields 14 high they start 0, 18,
            // 36 and so on below the pattern.
            const int y = i * (fieldHeight + 4);
            EXPECT_EQ(labelPattern.left, l.left) << i;
            EXPECT_EQ(labelPattern.top + y, l.top) << i;
            EXPECT_EQ(widest, l.right - l.left) << i;
            // The fields keep the pattern's right edge and its distance to the labels.
            EXPECT_EQ(fieldPattern.right, f.right) << i;
            // With the left edge of the labels and the right edge of the fields fixed, the fields
            // absorb the difference: if the pattern label is 60 wide and the widest 72, each field
            // starts 12 pixels further right and is 12 narrower.
            EXPECT_EQ(fieldPattern.left - labelPattern.right, f.left - l.right) << i;
            EXPECT_EQ(fieldPattern.top + y, f.top) << i;
            EXPECT_EQ(fieldHeight, f.bottom - f.top) << i;
        }

        // Tab goes from field to field, then to OK.
        EXPECT_EQ(children[3], GetNextDlgTabItem(dialog, children[1], FALSE));
        EXPECT_EQ(GetDlgItem(dialog, IDOK), GetNextDlgTabItem(dialog, children[2 * kColumns - 1], FALSE));

        // The dialog grew to the fields and OK was put 5 pixels above its bottom; each of the two
        // centrings after the layout then made the dialog one pixel larger.
        const int centringGrowth = 2;
        HWND ok = GetDlgItem(dialog, IDOK);
        RECT button = ClientRectOf(dialog, ok);
        RECT client = {};
        GetClientRect(dialog, &client);
        const int buttonHeight = button.bottom - button.top - 1; // moved one pixel larger
        EXPECT_EQ(client.bottom - centringGrowth - buttonHeight - 5, button.top);
        // With fields 14 high and a button of 23, the client height is 23 + 9 * 18 + 21 + 2 = 208,
        // and the check above puts the button's top at 208 - 2 - 23 - 5 = 178.
        EXPECT_EQ(buttonHeight + kColumns * (fieldHeight + 4) + 21 + centringGrowth, client.bottom);
        PressKey(dialog, IDOK, VK_RETURN);
    }));
}

TEST_F(Properties, FieldsInDarkBlueOnWhiteLabelsInTheDialogsColours) {
    history.Select({0});
    ASSERT_TRUE(Open([&](HWND dialog) {
        std::vector<HWND> children = CreatedChildren(dialog);
        ASSERT_EQ(2u * kColumns, children.size());
        HDC dc = CreateCompatibleDC(nullptr);
        // An arbitrary start colour, so the field's colour can only come from the dialog's answer.
        // The label is asked first because both share this context, and colours set for a field
        // would still be in it.
        SetTextColor(dc, 0x123456);
        LRESULT brush = SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(children[0]));
        EXPECT_NE(reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)), brush);
        EXPECT_NE(0xC00000u, GetTextColor(dc));
        // A read-only edit control asks for its colours with WM_CTLCOLORSTATIC, as a label does,
        // so the dialog has to tell the two apart by the window handle.
        brush = SendMessageW(dialog, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(children[1]));
        EXPECT_EQ(reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH)), brush);
        // A COLORREF is laid out as 0x00BBGGRR, so this is blue 0xC0 without red or green.
        EXPECT_EQ(0xC00000u, GetTextColor(dc));
        EXPECT_EQ(0xFFFFFFu, GetBkColor(dc));
        EXPECT_EQ(TRANSPARENT, GetBkMode(dc));
        DeleteDC(dc);
        Click(dialog, IDOK);
    }));
}

} // namespace
