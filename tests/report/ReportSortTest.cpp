// Sorting through the control: direction rules, the header arrow, own and text orderings.
#include <gtest/gtest.h>

#include <vector>

#include "ListWindow.h"
#include "TestReportList.h"

namespace {

// Four records whose columns sort differently: the numbers 10, 9, 100, 1 in store order, names in
// mixed case, and a third column with the same digits as text, except that 100 has "x".
struct ReportSort : ::testing::Test {
    void SetUp() override {
        view.Initialize(window.list, 1);
        window.Forward(view);
        window.InsertColumns(view);
        view.CreateImageLists();
        const TestRow rows[] = {
            MakeRow(10, L"alpha", L"10"),
            MakeRow(9, L"Zeta", L"9"),
            MakeRow(100, L"ABC", L"x"),
            MakeRow(1, L"abd", L"1"),
        };
        for (TestRow row : rows)
            view.AddItem(&row);
        view.Refresh(false);
    }
    // Reads the displayed order from top to bottom. A row without a record is left out, so it
    // shows up as a vector that is too short.
    std::vector<int> Numbers() {
        std::vector<int> numbers;
        for (int row = 0; row < view.GetRowCount(); row++) {
            ReportItem* item = nullptr;
            if (view.GetRowItem(row, item))
                numbers.push_back(static_cast<TestRow*>(item)->number);
        }
        return numbers;
    }
    // The arrow image shown on a header item, or -1 when it shows none.
    int Arrow(int column) {
        HDITEMW item = {};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        SendMessageW(window.Header(), HDM_GETITEMW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item));
        // iImage means something only when the format has HDF_IMAGE.
        if (!(item.fmt & HDF_IMAGE))
            return -1;
        EXPECT_TRUE(item.fmt & HDF_BITMAP_ON_RIGHT);
        return item.iImage;
    }
    std::vector<int> Arrows() { return {Arrow(0), Arrow(1), Arrow(2)}; }

    TestReportList view;
    // Declared after the view so that it is destroyed first, while the view it forwards to still
    // exists.
    ListWindow window;
};

TEST_F(ReportSort, ClicksToggleTheDirectionOfTheSameColumnOnly) {
    // Each click starts from the state the one before it left, so the order of the entries
    // matters. In a sort code the low digits are the column and 0x1000 means descending: 0x1001 is
    // column 1 downwards.
    struct {
        int clicked;
        int sortCode;
        std::vector<int> arrows; // image per header item: 0 up, 1 down, -1 none
        std::vector<int> numbers;
    } clicks[] = {
        {1, 0x0001, {-1, 0, -1}, {100, 1, 10, 9}}, // ABC < abd < alpha < Zeta: case ignored
        {1, 0x1001, {-1, 1, -1}, {9, 10, 1, 100}}, {1, 0x0001, {-1, 0, -1}, {100, 1, 10, 9}},
        {0, 0x0000, {0, -1, -1}, {1, 9, 10, 100}}, {0, 0x1000, {1, -1, -1}, {100, 10, 9, 1}},
        {2, 0x0002, {-1, -1, 0}, {1, 10, 9, 100}}, // from descending to a new column: ascending
    };
    for (const auto& click : clicks) {
        view.SortByColumn(click.clicked, false);
        EXPECT_EQ(click.sortCode, view.sortCode) << "click on " << click.clicked;
        EXPECT_EQ(click.arrows, Arrows()) << "click on " << click.clicked;
        EXPECT_EQ(click.numbers, Numbers()) << "click on " << click.clicked;
    }
}

TEST_F(ReportSort, NumericOrderAgainstTextOrder) {
    // With true the code is applied as given; with false, as in the clicks above, the same column
    // toggles.
    view.SortByColumn(0, true); // own order: 1 9 10 100
    EXPECT_EQ((std::vector<int>{1, 9, 10, 100}), Numbers());
    view.SortByColumn(2, true); // the same digits as texts: "1" "10" "9" "x"
    EXPECT_EQ((std::vector<int>{1, 10, 9, 100}), Numbers());
    view.SortByColumn(2 | kSortDescending, true);
    EXPECT_EQ((std::vector<int>{100, 9, 10, 1}), Numbers());
}

TEST_F(ReportSort, RefreshReappliesTheStoredOrderWithItsArrow) {
    view.sortCode = 0x1002;
    // Empties only the control; the records stay in the store, so Refresh has to fill the rows
    // again and sort them.
    SendMessageW(window.list, LVM_DELETEALLITEMS, 0, 0);
    view.Refresh(true);
    EXPECT_EQ(0x1002, view.sortCode); // kept, not toggled
    EXPECT_EQ((std::vector<int>{-1, -1, 1}), Arrows());
    EXPECT_EQ((std::vector<int>{100, 9, 10, 1}), Numbers());
}

TEST_F(ReportSort, RowsKeepTheirStoreIndexesAfterSorting) {
    view.SortByColumn(0 | kSortDescending, true);
    std::vector<LPARAM> params;
    for (int row = 0; row < view.GetRowCount(); row++)
        params.push_back(window.RowParam(row));
    // Descending numbers 100, 10, 9, 1 were stored at 2, 0, 1, 3.
    EXPECT_EQ((std::vector<LPARAM>{2, 0, 1, 3}), params);
    for (int i = 0; i < view.itemCount; i++)
        EXPECT_EQ((std::vector<int>{10, 9, 100, 1})[i], view.Row(i)->number); // the store is untouched
}

TEST_F(ReportSort, ArrowFollowsItsColumnAfterReordering) {
    // Puts column 2 leftmost. Header items are still addressed by column index, so its arrow is
    // expected at index 2, not 0.
    int order[] = {2, 0, 1};
    SendMessageW(window.list, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
    view.SortByColumn(2, false);
    EXPECT_EQ((std::vector<int>{-1, -1, 0}), Arrows());
}

TEST_F(ReportSort, UnknownColumnShowsNoArrowAndDoesNoHarm) {
    // A column far beyond the three that exist, without the descending bit.
    view.SortByColumn(0x0FFF, true);
    EXPECT_EQ((std::vector<int>{-1, -1, -1}), Arrows());
    EXPECT_EQ(4, view.GetRowCount());
}

} // namespace
