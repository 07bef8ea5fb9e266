// Select All, Deselect All and a sort that moves a selection, on a real list control: the rows,
// the focus, the selection mark and the scroll position stay as they were, the selection is the
// one asked for, and the host hears of a change of every row once. A selection that the view
// keeps itself (every row, or many rows moved by a sort) answers clicks and keys as the control's
// own selection does.
#include <gtest/gtest.h>

#include <cstring>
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

// Clicks and keys on a selection kept by the view: every row selected, or every other row after a
// sort. Each gesture must leave the selection that it leaves on a selection of the control's own.
TEST_F(RowSelection, GesturesOnAKeptSelectionActAsOnTheControlsOwn) {
    enum class Start { Every, Sorted };
    enum class Gesture { Click, CtrlClick, ShiftClick, RightClick, Down, CtrlDown, CtrlSpace, Letter };
    struct {
        const char* what;
        Start start;
        Gesture gesture;
    } cases[] = {
        {"click on a row of all", Start::Every, Gesture::Click},
        {"ctrl-click on a row of all", Start::Every, Gesture::CtrlClick},
        {"shift-click from the mark", Start::Every, Gesture::ShiftClick},
        {"right click on a selected row", Start::Every, Gesture::RightClick},
        {"down arrow", Start::Every, Gesture::Down},
        {"ctrl with the down arrow", Start::Every, Gesture::CtrlDown},
        {"ctrl+space", Start::Every, Gesture::CtrlSpace},
        {"typed digit", Start::Every, Gesture::Letter},
        {"click after a sort", Start::Sorted, Gesture::Click},
        {"ctrl-click after a sort", Start::Sorted, Gesture::CtrlClick},
        {"right click after a sort", Start::Sorted, Gesture::RightClick},
        {"ctrl+space after a sort", Start::Sorted, Gesture::CtrlSpace},
    };
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    for (const auto& c : cases) {
        SetState(-1, 0, LVIS_SELECTED);
        view.KeepTopRow(0);
        SetState(2, LVIS_FOCUSED, LVIS_FOCUSED);
        SendMessageW(window.list, LVM_SETSELECTIONMARK, 0, 2);
        if (c.start == Start::Every) {
            view.SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
        } else {
            for (int row : EveryNth(2, 0))
                SetState(row, LVIS_SELECTED, LVIS_SELECTED);
            SetState(2, LVIS_FOCUSED, LVIS_FOCUSED);
            view.SortByColumn(0, false);
        }
        // The view keeps it: the control asks for the selected state of each row it paints.
        ASSERT_NE(0u, SendMessageW(window.list, LVM_GETCALLBACKMASK, 0, 0) & LVIS_SELECTED) << c.what;
        std::set<LPARAM> before = SelectedRecords();
        int focus = Focused();
        ASSERT_GE(focus, 0) << c.what;
        // A row a few rows from the focus, in view, and whether it is selected.
        int target = focus + 3 < kRows ? focus + 3 : focus - 3;
        SendMessageW(window.list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(target), FALSE);
        SendMessageW(window.list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(focus), FALSE);
        RECT rect = {};
        rect.left = LVIR_BOUNDS;
        SendMessageW(window.list, LVM_GETITEMRECT, static_cast<WPARAM>(target), reinterpret_cast<LPARAM>(&rect));
        LPARAM at = MAKELPARAM(40, (rect.top + rect.bottom) / 2);
        bool targetSelected = before.count(window.RowParam(target)) != 0;

        // What the control's own selection would be after the gesture.
        std::set<LPARAM> expected;
        int mark = Mark();
        switch (c.gesture) {
        case Gesture::Click:
            expected = {window.RowParam(target)};
            break;
        case Gesture::CtrlClick:
        case Gesture::CtrlSpace: {
            int row = c.gesture == Gesture::CtrlClick ? target : focus;
            expected = before;
            if (expected.count(window.RowParam(row)))
                expected.erase(window.RowParam(row));
            else
                expected.insert(window.RowParam(row));
            break;
        }
        case Gesture::ShiftClick:
            for (int row = mark < target ? mark : target; row <= (mark < target ? target : mark); row++)
                expected.insert(window.RowParam(row));
            break;
        case Gesture::RightClick:
            expected = targetSelected ? before : std::set<LPARAM>{window.RowParam(target)};
            break;
        case Gesture::Down:
            expected = {window.RowParam(focus + 1)};
            break;
        case Gesture::CtrlDown:
            expected = before;
            break;
        case Gesture::Letter:
            break; // below: the row the typed text leads to, alone
        }

        BYTE held[256];
        std::memcpy(held, keys, sizeof(held));
        bool ctrl = c.gesture == Gesture::CtrlClick || c.gesture == Gesture::CtrlDown || c.gesture == Gesture::CtrlSpace;
        held[VK_CONTROL] = ctrl ? 0x80 : 0;
        held[VK_SHIFT] = c.gesture == Gesture::ShiftClick ? 0x80 : 0;
        SetKeyboardState(held);
        WPARAM buttons = (ctrl ? MK_CONTROL : 0) | (c.gesture == Gesture::ShiftClick ? MK_SHIFT : 0);
        switch (c.gesture) {
        case Gesture::Click:
        case Gesture::CtrlClick:
        case Gesture::ShiftClick:
            SendMessageW(window.list, WM_LBUTTONDOWN, MK_LBUTTON | buttons, at);
            SendMessageW(window.list, WM_LBUTTONUP, buttons, at);
            break;
        case Gesture::RightClick:
            // The control waits for the button to come up before it goes on.
            PostMessageW(window.list, WM_RBUTTONUP, 0, at);
            SendMessageW(window.list, WM_RBUTTONDOWN, MK_RBUTTON, at);
            break;
        case Gesture::Down:
        case Gesture::CtrlDown:
            SendMessageW(window.list, WM_KEYDOWN, VK_DOWN, 1);
            break;
        case Gesture::CtrlSpace:
            SendMessageW(window.list, WM_KEYDOWN, VK_SPACE, 1);
            break;
        case Gesture::Letter:
            SendMessageW(window.list, WM_CHAR, L'7', 1);
            break;
        }
        SetKeyboardState(keys);
        if (c.gesture == Gesture::Letter) {
            int row = Focused();
            ASSERT_GE(row, 0) << c.what;
            EXPECT_EQ(L'7', window.CellText(row, 0)[0]) << c.what;
            expected = {window.RowParam(row)};
        }
        EXPECT_EQ(expected, SelectedRecords()) << c.what;
        EXPECT_EQ(static_cast<int>(expected.size()), view.GetSelectedCount()) << c.what;
        EXPECT_EQ(static_cast<int>(expected.size()),
                  static_cast<int>(SendMessageW(window.list, LVM_GETSELECTEDCOUNT, 0, 0)))
            << c.what;
    }
}

// A selection the view keeps follows its records through a sort and a filter, is ended by
// Deselect All, and answers whoever asks the control.
TEST_F(RowSelection, KeptSelectionStaysWithItsRecords) {
    view.SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(kRows, static_cast<int>(SendMessageW(window.list, LVM_GETSELECTEDCOUNT, 0, 0)));
    EXPECT_EQ(1, window.itemChanges);
    EXPECT_EQ(LVIS_SELECTED,
              static_cast<UINT>(SendMessageW(window.list, LVM_GETITEMSTATE, 123, LVIS_SELECTED)));

    // One row out by the control's own message, then a sort: the rest stays on its records.
    SetState(10, 0, LVIS_SELECTED);
    LPARAM out = window.RowParam(10);
    EXPECT_EQ(0u, SendMessageW(window.list, LVM_GETITEMSTATE, 10, LVIS_SELECTED));
    EXPECT_EQ(11, static_cast<int>(SendMessageW(window.list, LVM_GETNEXTITEM, 9, LVNI_SELECTED)));
    window.itemChanges = 0;
    view.SortByColumn(0, false);
    EXPECT_EQ(0, window.itemChanges);
    std::set<LPARAM> selected = SelectedRecords();
    EXPECT_EQ(static_cast<size_t>(kRows - 1), selected.size());
    EXPECT_EQ(0u, selected.count(out));

    // A filter drops rows: the selection of the others stays, and a record shown again comes back
    // unselected.
    for (int index = 0; index < 100; index++)
        view.hidden.insert(index);
    view.Refresh(false);
    EXPECT_EQ(kRows - 100, view.GetRowCount());
    int expected = kRows - 100 - (out >= 100 ? 1 : 0);
    EXPECT_EQ(expected, view.GetSelectedCount());
    view.hidden.clear();
    view.Refresh(false);
    EXPECT_EQ(kRows, view.GetRowCount());
    EXPECT_EQ(expected, view.GetSelectedCount());
    for (int row = kRows - 100; row < kRows; row++)
        EXPECT_FALSE(view.IsRowSelected(row)) << row;

    // Copying walks the selection by its rows.
    int walked = 0;
    for (int row = view.NextSelectedRow(-1); row >= 0; row = view.NextSelectedRow(row))
        walked++;
    EXPECT_EQ(expected, walked);

    view.SetRowState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(0, view.GetSelectedCount());
    EXPECT_EQ(0u, SendMessageW(window.list, LVM_GETCALLBACKMASK, 0, 0) & LVIS_SELECTED);
    EXPECT_EQ(-1, static_cast<int>(SendMessageW(window.list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)));
}

} // namespace
