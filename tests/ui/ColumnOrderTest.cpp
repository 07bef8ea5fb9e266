// The order of the log list's columns on the real main window, however it is set: the column
// settings dialog, a header dragged with the mouse, and a stored order at the next start. The
// header's order and the order in which the control lays out its cells must agree: a hit test at
// the middle of each header item finds that item's column, which holds its own field.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

constexpr int kColumns = 9;

HWND HeaderOf(HWND list) {
    return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
}

std::vector<int> HeaderOrder(HWND list) {
    std::vector<int> order(kColumns, -1);
    SendMessageW(list, LVM_GETCOLUMNORDERARRAY, kColumns, reinterpret_cast<LPARAM>(order.data()));
    return order;
}

int HeaderItemWidth(HWND list, int column) {
    RECT rect = {};
    SendMessageW(HeaderOf(list), HDM_GETITEMRECT, static_cast<WPARAM>(column),
                 reinterpret_cast<LPARAM>(&rect));
    return rect.right - rect.left;
}

// Checks, for every shown header item from left to right, that the control lays out that item's
// column under it (a hit test at the item's middle, on the given row) and that the control's text
// there is the column's own field of that row's record.
void ExpectCellsUnderTheirHeaders(OpenWindow& w, int row, const char* how) {
    SCOPED_TRACE(how);
    HWND list = w.List();
    RECT rowRect = {};
    rowRect.left = LVIR_BOUNDS;
    ASSERT_TRUE(
        SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rowRect)));
    ReportItem* record = nullptr;
    ASSERT_TRUE(w.main->list.GetRowItem(row, record));
    wchar_t buffer[kTextBufferSize + 1] = {};
    int shown = 0;
    for (int column : HeaderOrder(list)) {
        ASSERT_GE(column, 0);
        RECT item = {};
        SendMessageW(HeaderOf(list), HDM_GETITEMRECT, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item));
        if (item.right - item.left <= 0)
            continue; // a hidden column: nothing of it is painted
        shown++;
        LVHITTESTINFO hit = {};
        hit.pt = {(item.left + item.right) / 2, (rowRect.top + rowRect.bottom) / 2};
        SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        EXPECT_EQ(row, hit.iItem) << "under the header of column " << column;
        EXPECT_EQ(column, hit.iSubItem) << "under the header of column " << column;
        const wchar_t* own = record->GetCellText(column, buffer);
        EXPECT_EQ(std::wstring(own ? own : L""), w.Cell(row, hit.iSubItem)) << "column " << column;
    }
    EXPECT_GT(shown, 0);
}

// Swaps two rows of the dialog by selecting one and pressing a move button.
void SelectDialogRow(HWND dialog, int row) {
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendDlgItemMessageW(dialog, IDC_COLUMNS_LIST, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(&item));
}

void ClickButton(HWND dialog, int id) {
    SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// A mouse drag of a header item onto the middle of another, as the user's hand gives the header
// its messages: press, moves past the drag distance, release; the window handles what they post
// between the moves, as it would between the hand's moves.
void DragHeader(OpenWindow& w, int column, int ontoColumn) {
    HWND header = HeaderOf(w.List());
    RECT from = {};
    RECT onto = {};
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&from));
    SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(ontoColumn), reinterpret_cast<LPARAM>(&onto));
    int y = (from.top + from.bottom) / 2;
    int x = (from.left + from.right) / 2;
    int target = (onto.left + onto.right) / 2;
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    const int steps = 8;
    for (int step = 1; step <= steps; step++) {
        int at = x + (target - x) * step / steps;
        SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at, y));
        w.Pump();
    }
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(target, y));
    w.Pump();
}

struct ColumnOrder : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildSmallProfile(profile.Path()));
    }
    void TearDown() override { DeleteConfigFile(); }
    std::wstring Arguments() { return L"/logsfolder \"" + profile.Path() + L"\""; }

    TestFolder profile{L"order"};
};

TEST_F(ColumnOrder, TheSettingsDialogMovesHidesAndWidensTogether) {
    OpenWindow w(Arguments());
    ASSERT_EQ(5, w.Rows());
    ModalAnswer answer([](HWND dialog) {
        // The chat message (column 6) up to the second place, the display name (column 4, then
        // in row 5) hidden, the user name (column 3, then in row 4) made wider.
        SelectDialogRow(dialog, 6);
        for (int i = 0; i < 5; i++)
            ClickButton(dialog, IDC_COLUMNS_MOVE_UP);
        SelectDialogRow(dialog, 5);
        ClickButton(dialog, IDC_COLUMNS_HIDE);
        SelectDialogRow(dialog, 4);
        SetDlgItemTextW(dialog, IDC_COLUMNS_WIDTH, L"210");
        ClickButton(dialog, IDOK);
    });
    w.Command(IDM_CHOOSE_COLUMNS);
    ASSERT_EQ(1u, answer.captions.size());
    EXPECT_EQ((std::vector<int>{0, 6, 1, 2, 3, 4, 5, 7, 8}), HeaderOrder(w.List()));
    EXPECT_EQ(0, HeaderItemWidth(w.List(), 4));
    EXPECT_EQ(210, HeaderItemWidth(w.List(), 3));
    for (int row = 0; row < w.Rows(); row++)
        ExpectCellsUnderTheirHeaders(w, row, "after the dialog");

    // Once more from that layout: the hidden column shown again and moved to the front.
    ModalAnswer again([](HWND dialog) {
        SelectDialogRow(dialog, 5);
        ClickButton(dialog, IDC_COLUMNS_SHOW);
        for (int i = 0; i < 5; i++)
            ClickButton(dialog, IDC_COLUMNS_MOVE_UP);
        ClickButton(dialog, IDOK);
    });
    w.Command(IDM_CHOOSE_COLUMNS);
    EXPECT_EQ((std::vector<int>{4, 0, 6, 1, 2, 3, 5, 7, 8}), HeaderOrder(w.List()));
    ExpectCellsUnderTheirHeaders(w, 0, "after the dialog, twice");
}

TEST_F(ColumnOrder, AHeaderDraggedWithTheMouse) {
    OpenWindow w(Arguments());
    SendMessageW(w.List(), LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(0, 0)); // a hidden column among them
    w.Pump();
    // Within the window's width: the duration onto the action type, then the user name onto the
    // record number.
    DragHeader(w, 5, 1);
    EXPECT_EQ((std::vector<int>{0, 5, 1, 2, 3, 4, 6, 7, 8}), HeaderOrder(w.List()));
    ExpectCellsUnderTheirHeaders(w, 0, "after a drag");
    DragHeader(w, 3, 0);
    EXPECT_EQ((std::vector<int>{3, 0, 5, 1, 2, 4, 6, 7, 8}), HeaderOrder(w.List()));
    ExpectCellsUnderTheirHeaders(w, 1, "after a second drag");
}

TEST_F(ColumnOrder, AStoredOrderAtTheNextStart) {
    {
        OpenWindow w(Arguments());
        w.main->list.SortByColumn(0, false);
    }
    // The chat message first, the file name second, the duration hidden.
    const int positions[kColumns] = {2, 3, 4, 5, 6, 7, 0, 8, 1};
    const int widths[kColumns] = {110, 110, 120, 150, 180, 0, 350, 150, 300};
    std::wstring hex;
    for (int i = 0; i < kColumns; i++) {
        wchar_t bytes[16];
        swprintf(bytes, 16, L"%02X %02X %02X %02X ", widths[i] & 0xFF, (widths[i] >> 8) & 0xFF,
                 positions[i] & 0xFF, (positions[i] >> 8) & 0xFF);
        hex += bytes;
    }
    hex.pop_back();
    ASSERT_TRUE(WritePrivateProfileStringW(L"General", L"Columns", hex.c_str(), ConfigFilePath().c_str()));
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, ConfigFilePath().c_str());

    OpenWindow w(Arguments());
    EXPECT_EQ((std::vector<int>{6, 8, 0, 1, 2, 3, 4, 5, 7}), HeaderOrder(w.List()));
    EXPECT_EQ(0, HeaderItemWidth(w.List(), 5));
    for (int row = 0; row < w.Rows(); row++)
        ExpectCellsUnderTheirHeaders(w, row, "after a start with the stored order");
}

} // namespace
