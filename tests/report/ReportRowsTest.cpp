// The report list bound to a real list control: progress text, Refresh and row texts.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ListWindow.h"
#include "TestReportList.h"

namespace {

struct ReportRows : ::testing::Test {
    void SetUp() override {
        view.Initialize(window.list, 1);
        window.Forward(view);
        window.InsertColumns(view);
        view.statusBar = window.status;
    }
    void Add(const TestRow& row) {
        TestRow copy = row;
        view.AddItem(&copy);
    }

    TestReportList view;
    ListWindow window; // destroyed first: the view outlives its control, as in the program
};

TEST_F(ReportRows, ProgressTextEveryFiftyRecords) {
    struct {
        int added; // total records after this step
        const wchar_t* status;
    } steps[] = {
        {49, L""}, {50, L"Loaded 50"}, {99, L"Loaded 50"}, {100, L"Loaded 100"}, {120, L"Loaded 100"},
    };
    // What the status bar shows when the load has ended: within a load the texts go out at most
    // every kProgressPaintMs, and the last one waits for the end.
    for (const auto& step : steps) {
        while (view.itemCount < step.added)
            Add(MakeRow(view.itemCount));
        view.EndProgress();
        EXPECT_EQ(step.status, window.StatusText()) << "after " << step.added;
    }
}

TEST_F(ReportRows, ProgressTextOfAFastLoadEndsWithTheLastFifty) {
    for (int i = 0; i < 5000; i++)
        Add(MakeRow(i));
    view.Refresh(false); // the end of the load
    EXPECT_EQ(L"Loaded 5000", window.StatusText());
}

TEST_F(ReportRows, NoProgressFormatLeavesTheStatusBarAlone) {
    view.progressFormat = nullptr;
    SendMessageW(window.status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"ready"));
    for (int i = 0; i < 50; i++)
        Add(MakeRow(i));
    view.EndProgress();
    EXPECT_EQ(L"ready", window.StatusText());
}

TEST_F(ReportRows, RefreshOfAnEmptyStoreInsertsNothing) {
    view.CreateImageLists();
    view.Refresh(true);
    EXPECT_EQ(0, view.GetRowCount());
    EXPECT_EQ(0, view.GetSelectedCount());
}

TEST_F(ReportRows, RefreshFillsRowsAndSelectsTheFirst) {
    Add(MakeRow(7, L"seven", L"s"));
    Add(MakeRow(3, L"three", L"t"));
    Add(MakeRow(5, L"five", L"f"));
    view.Refresh(true); // sorted by column 0 ascending
    ASSERT_EQ(3, view.GetRowCount());
    const wchar_t* names[] = {L"three", L"five", L"seven"};
    LPARAM params[] = {1, 2, 0};
    for (int row = 0; row < 3; row++) {
        EXPECT_EQ(names[row], window.CellText(row, 1));
        EXPECT_EQ(params[row], window.RowParam(row));
        ReportItem* item = nullptr;
        ASSERT_TRUE(view.GetRowItem(row, item));
        EXPECT_EQ(view.GetItemAt(static_cast<int>(params[row])), item);
    }
    EXPECT_TRUE(view.IsRowSelected(0));
    EXPECT_EQ(1, view.GetSelectedCount());
    ReportItem* item = nullptr;
    EXPECT_FALSE(view.GetRowItem(3, item));
}

TEST_F(ReportRows, RefreshWithoutResortKeepsStoreOrder) {
    for (int i = 0; i < 5; i++)
        Add(MakeRow(10 - i));
    view.Refresh(false);
    for (int row = 0; row < 5; row++)
        EXPECT_EQ(row, window.RowParam(row));
    EXPECT_EQ(0, view.GetSelectedCount());
}

TEST_F(ReportRows, SecondRefreshDropsHiddenRecordsAndAddsNewOnes) {
    for (int i = 0; i < 4; i++)
        Add(MakeRow(i));
    view.Refresh(false);
    view.hidden = {1, 2};
    Add(MakeRow(4));
    view.Refresh(false);
    ASSERT_EQ(3, view.GetRowCount());
    LPARAM params[] = {0, 3, 4};
    for (int row = 0; row < 3; row++)
        EXPECT_EQ(params[row], window.RowParam(row));
}

// The states of a list control's rows: which are selected, the focus and the selection mark.
struct RowStates {
    std::vector<int> selected;
    int focus = -1;
    int mark = -1;
};

RowStates ReadStates(HWND list) {
    RowStates states;
    int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < rows; row++) {
        if (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED)
            states.selected.push_back(row);
    }
    states.focus = static_cast<int>(
        SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
    states.mark = static_cast<int>(SendMessageW(list, LVM_GETSELECTIONMARK, 0, 0));
    return states;
}

void SetStates(HWND list, const std::vector<int>& selected, int focus, int mark) {
    LVITEMW item = {};
    for (int row : selected) {
        item.stateMask = item.state = LVIS_SELECTED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    if (focus >= 0) {
        item.stateMask = item.state = LVIS_FOCUSED;
        SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(focus), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageW(list, LVM_SETSELECTIONMARK, 0, mark);
}

// Rows that drop out of a refresh leave the others where the control itself would leave them
// when the dropped rows are deleted one by one from the last: the selection stays with the rows
// that stay, and the focus and the selection mark of a dropped row go to the next row that stays.
// A second control of the same kind, whose rows are deleted that way, says what is right.
TEST_F(ReportRows, DroppedRowsLeaveStatesAsDeletingThemOneByOne) {
    constexpr int kRows = 8;
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7};
    struct {
        const char* what;
        std::set<int> hidden;
        std::vector<int> selected;
        int focus, mark;
    } cases[] = {
        {"the focused row stays", {1, 2}, {0, 3, 5}, 3, 5},
        {"the focused row drops", {2, 3}, {2, 4}, 2, 3},
        {"the last rows drop with the focus", {6, 7}, {1, 7}, 7, 6},
        {"every row selected", {0, 4}, all, 0, 5},
        {"most rows selected", {0, 1, 2}, {0, 1, 2, 3, 4, 6}, 4, 0},
        {"nothing selected, no focus", {3}, {}, -1, -1},
        {"every row drops", {0, 1, 2, 3, 4, 5, 6, 7}, {1}, 1, 1},
    };
    HWND reference = CreateWindowExW(0, WC_LISTVIEWW, L"", kReportListStyle, 0, 0, 400, 300, window.frame,
                                     nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(nullptr, reference);
    for (int i = 0; i < kRows; i++)
        Add(MakeRow(i));
    for (const auto& c : cases) {
        view.hidden.clear();
        SendMessageW(view.listControl, LVM_DELETEALLITEMS, 0, 0);
        view.Refresh(false);
        ASSERT_EQ(kRows, view.GetRowCount()) << c.what;
        view.SetRowState(-1, 0, LVIS_SELECTED);
        SetStates(view.listControl, c.selected, c.focus, c.mark);

        SendMessageW(reference, LVM_DELETEALLITEMS, 0, 0);
        SendMessageW(reference, LVM_SETITEMCOUNT, kRows, 0);
        SetStates(reference, c.selected, c.focus, c.mark);
        for (int row = kRows - 1; row >= 0; row--) {
            if (c.hidden.count(row))
                SendMessageW(reference, LVM_DELETEITEM, static_cast<WPARAM>(row), 0);
        }

        view.hidden = c.hidden;
        view.Refresh(false);
        std::vector<LPARAM> shown, expected;
        for (int row = 0; row < view.GetRowCount(); row++)
            shown.push_back(window.RowParam(row));
        for (int i = 0; i < kRows; i++) {
            if (!c.hidden.count(i))
                expected.push_back(i);
        }
        EXPECT_EQ(expected, shown) << c.what;
        RowStates got = ReadStates(view.listControl);
        RowStates want = ReadStates(reference);
        EXPECT_EQ(want.selected, got.selected) << c.what;
        EXPECT_EQ(want.focus, got.focus) << c.what;
        EXPECT_EQ(want.mark, got.mark) << c.what;
        EXPECT_EQ(static_cast<int>(want.selected.size()), view.GetSelectedCount()) << c.what;
    }
    DestroyWindow(reference);
}

// The control asks the records for their texts whenever it paints, so an update has the list
// paint again and then shows the new texts, the unchanged ones as before.
TEST_F(ReportRows, UpdateAllRowTextsShowsChangedTextsAgain) {
    Add(MakeRow(1, L"old", L"keep"));
    Add(MakeRow(2, L"old", L"keep"));
    view.Refresh(false);
    UpdateWindow(window.list);
    ASSERT_FALSE(GetUpdateRect(window.list, nullptr, FALSE));
    view.Row(1)->name = L"new";
    view.UpdateAllRowTexts();
    EXPECT_TRUE(GetUpdateRect(window.list, nullptr, FALSE));
    EXPECT_EQ(L"old", window.CellText(0, 1));
    EXPECT_EQ(L"new", window.CellText(1, 1));
    EXPECT_EQ(L"keep", window.CellText(1, 2));
}

TEST_F(ReportRows, SelectAllThenDeselectAll) {
    for (int i = 0; i < 4; i++)
        Add(MakeRow(i));
    view.Refresh(true);
    view.SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(4, view.GetSelectedCount());
    view.SetRowState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(0, view.GetSelectedCount());
    for (int row = 0; row < 4; row++)
        EXPECT_FALSE(view.IsRowSelected(row));
}

TEST_F(ReportRows, ExtendedStyleBitsSwitchIndependently) {
    view.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES, true);
    view.SetExtendedStyle(LVS_EX_GRIDLINES, false);
    DWORD style = static_cast<DWORD>(SendMessageW(window.list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
    EXPECT_TRUE(style & LVS_EX_FULLROWSELECT);
    EXPECT_FALSE(style & LVS_EX_GRIDLINES);
}

} // namespace
