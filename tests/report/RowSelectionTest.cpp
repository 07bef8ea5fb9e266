// Select All, Deselect All and a sort that moves a selection, on a real list control: the rows,
// the focus, the selection mark and the scroll position stay as they were, the selection is the
// one asked for, and the host hears of a change of every row once.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ListWindow.h"
#include "TestReportList.h"

namespace {

constexpr int kRows = 400;
constexpr int kWideColumn = 1500; // wider than the window, so the list scrolls sideways

struct RowSelection : ::testing::Test {
    void SetUp() override {
        view.Initialize(window.list, 1);
        window.Forward(view);
        window.InsertColumns(view);
        view.CreateImageLists();
        view.SetExtendedStyle(LVS_EX_FULLROWSELECT, true);
        SendMessageW(window.list, LVM_SETCOLUMNWIDTH, 2, MAKELPARAM(kWideColumn, 0));
        for (int i = 0; i < kRows; i++) {
            // Numbers in a shuffled order, so that a sort by them moves every row.
            TestRow row = MakeRow((i * 7919) % kRows);
            view.AddItem(&row);
        }
        view.Refresh(false);
    }
    void SetState(int row, UINT state, UINT mask) {
        LVITEMW item = {};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(window.list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                     reinterpret_cast<LPARAM>(&item));
    }
    int Focused() {
        return static_cast<int>(
            SendMessageW(window.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
    }
    int Mark() { return static_cast<int>(SendMessageW(window.list, LVM_GETSELECTIONMARK, 0, 0)); }
    int Top() { return static_cast<int>(SendMessageW(window.list, LVM_GETTOPINDEX, 0, 0)); }
    int Left() { return GetScrollPos(window.list, SB_HORZ); }
    // The store indexes of the records on the selected rows.
    std::set<LPARAM> SelectedRecords() {
        std::set<LPARAM> records;
        for (int row = 0; row < kRows; row++) {
            if (view.IsRowSelected(row))
                records.insert(window.RowParam(row));
        }
        return records;
    }
    // Scattered rows selected one by one, the focus and the mark on rows of their own, and the
    // list scrolled down and sideways.
    void Prepare(const std::vector<int>& rows, int focus, int mark) {
        SetState(-1, 0, LVIS_SELECTED);
        for (int row : rows)
            SetState(row, LVIS_SELECTED, LVIS_SELECTED);
        SetState(focus, LVIS_FOCUSED, LVIS_FOCUSED);
        SendMessageW(window.list, LVM_SETSELECTIONMARK, 0, mark);
        view.KeepTopRow(120);
        SendMessageW(window.list, LVM_SCROLL, 200, 0);
        window.itemChanges = 0;
    }

    TestReportList view;
    ListWindow window;
};

std::vector<int> EveryNth(int step, int offset) {
    std::vector<int> rows;
    for (int row = offset; row < kRows; row += step)
        rows.push_back(row);
    return rows;
}

TEST_F(RowSelection, SelectAndDeselectEveryRowKeepTheRest) {
    struct {
        const char* what;
        std::vector<int> selected;
        UINT state;
        int expectedCount;
        int expectedChanges; // item changes the host hears of
    } cases[] = {
        {"deselect a scattered selection", EveryNth(10, 3), 0, 0, 1},
        {"deselect when nothing is selected", {}, 0, 0, 0},
        {"select all over a scattered selection", EveryNth(3, 1), LVIS_SELECTED, kRows, 1},
        {"select all from none", {}, LVIS_SELECTED, kRows, 1},
    };
    for (const auto& c : cases) {
        Prepare(c.selected, 137, 155);
        int top = Top();
        int left = Left();
        ASSERT_GT(top, 0) << c.what;
        ASSERT_GT(left, 0) << c.what;
        view.SetRowState(-1, c.state, LVIS_SELECTED);
        EXPECT_EQ(c.expectedCount, view.GetSelectedCount()) << c.what;
        EXPECT_EQ(kRows, view.GetRowCount()) << c.what;
        EXPECT_EQ(kRows, view.rowOrder.count) << c.what;
        EXPECT_EQ(137, Focused()) << c.what;
        EXPECT_EQ(155, Mark()) << c.what;
        EXPECT_EQ(top, Top()) << c.what;
        EXPECT_EQ(left, Left()) << c.what;
        EXPECT_EQ(c.expectedChanges, window.itemChanges) << c.what;
        // The rows still show their records.
        EXPECT_EQ(std::to_wstring(view.Row(static_cast<int>(window.RowParam(200)))->number),
                  window.CellText(200, 0))
            << c.what;
        EXPECT_NE(0u, SendMessageW(window.list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT)
            << c.what;
    }
}

TEST_F(RowSelection, SortMovesAnySelectionWithItsRecords) {
    struct {
        const char* what;
        std::vector<int> selected;
    } cases[] = {
        {"one row in ten", EveryNth(10, 4)},
        {"every other row", EveryNth(2, 1)},
        {"all rows but a few",
         [] {
             std::vector<int> rows;
             for (int row = 0; row < kRows; row++) {
                 if (row % 50 != 7)
                     rows.push_back(row);
             }
             return rows;
         }()},
    };
    for (const auto& c : cases) {
        Prepare(c.selected, 250, 260);
        std::set<LPARAM> records = SelectedRecords();
        LPARAM focusRecord = window.RowParam(250);
        LPARAM markRecord = window.RowParam(260);
        int top = Top();
        int left = Left();
        view.SortByColumn(0, false);
        EXPECT_EQ(records, SelectedRecords()) << c.what;
        EXPECT_EQ(static_cast<int>(records.size()), view.GetSelectedCount()) << c.what;
        EXPECT_EQ(focusRecord, window.RowParam(Focused())) << c.what;
        EXPECT_EQ(markRecord, window.RowParam(Mark())) << c.what;
        EXPECT_EQ(top, Top()) << c.what;
        EXPECT_EQ(left, Left()) << c.what;
        EXPECT_EQ(0, window.itemChanges) << c.what;
        EXPECT_EQ(kRows, view.rowOrder.count) << c.what;
    }
}

} // namespace
