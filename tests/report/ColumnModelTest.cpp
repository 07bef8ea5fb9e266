// The column model without a list control, as in the command-line export: the view's own
// layout decides which columns are written and in which order.
#include <gtest/gtest.h>

#include <vector>

#include "TestReportList.h"

namespace {

// ComputeVisibleColumns refills the view's array and count, so it runs before they are read. The
// result is a copy that stays valid after the view is gone.
std::vector<int> VisibleColumns(ReportListView& view) {
    view.ComputeVisibleColumns();
    return std::vector<int>(view.visibleColumns, view.visibleColumns + view.visibleColumnCount);
}

TEST(ColumnModelWithoutControl, InitialLayoutShowsEveryColumnInIndexOrder) {
    TestReportList view;
    view.Initialize(nullptr, 0);
    ASSERT_EQ(3, view.columnLayout.count);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(100, view.columnLayout.entries[i].width);
        EXPECT_EQ(i, view.columnLayout.entries[i].position);
    }
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), VisibleColumns(view));
}

// Entries are {width, position}. In the first case column 1 stands at position 0, column 2 at 1
// and column 0 at 2, which gives {1, 2, 0}. In the last, 9 becomes 2 and -3 becomes 0, with the
// same outcome.
TEST(ColumnModelWithoutControl, StoredLayoutDecidesColumnsAndOrder) {
    struct {
        ColumnPlacement entries[3];
        std::vector<int> visible;
    } cases[] = {
        {{{50, 2}, {60, 0}, {70, 1}}, {1, 2, 0}},
        {{{50, 0}, {0, 1}, {70, 2}}, {0, 2}},      // width 0 hides
        {{{-5, 0}, {60, 1}, {70, 2}}, {1, 2}},     // so does a negative width
        {{{0, 0}, {0, 1}, {0, 2}}, {}},            // every column hidden
        {{{50, 1}, {60, 1}, {70, 0}}, {2, 0, 1}},  // a shared position: lower index first
        {{{50, 9}, {60, -3}, {70, 1}}, {1, 2, 0}}, // positions clamped into 0 .. 2
    };
    for (const auto& c : cases) {
        TestReportList view;
        view.Initialize(nullptr, 0);
        // Written after Initialize, which fills the entries with its own default widths and
        // positions.
        for (int i = 0; i < 3; i++)
            view.columnLayout.entries[i] = c.entries[i];
        EXPECT_EQ(c.visible, VisibleColumns(view));
    }
}

// Unlike the visible list, a placement is handed out as stored: position 7 is not clamped to 2,
// and the negative width is not turned into 0.
TEST(ColumnModelWithoutControl, PlacementComesFromTheLayout) {
    TestReportList view;
    view.Initialize(nullptr, 0);
    view.columnLayout.entries[1] = ColumnPlacement{-2, 7};
    int position = 0;
    int width = 0;
    ASSERT_TRUE(view.GetColumnPlacement(1, position, width));
    EXPECT_EQ(7, position);
    EXPECT_EQ(-2, width); // widened with its sign
    // Valid indexes run from 0 to 2, so 3 and -1 are the nearest ones on either side that must
    // fail.
    EXPECT_FALSE(view.GetColumnPlacement(3, position, width));
    EXPECT_FALSE(view.GetColumnPlacement(-1, position, width));
}

TEST(ColumnModelWithoutControl, InitializeCopiesTheColumnTable) {
    TestReportList view;
    view.Initialize(nullptr, 1);
    ASSERT_EQ(3, view.columnCount);
    EXPECT_EQ(160, view.columnDefs[2].defaultWidth);
    EXPECT_EQ(30, view.columnDefs[2].tabularWidth);
    // Compared for equality, so an additional mask bit fails as well as a lacking one.
    EXPECT_EQ(LVCF_WIDTH | LVCF_TEXT, view.columnDefs[0].listColumnMask);
    EXPECT_NE(nullptr, view.columnDefs[1].title);
    EXPECT_NE(nullptr, view.columnDefs[1].outputName);
    EXPECT_EQ(0, view.ascendingArrowImage);
    EXPECT_EQ(1, view.descendingArrowImage);
    EXPECT_EQ(32, view.itemGrowStep);
    EXPECT_EQ(50, view.progressInterval);
    // Strictly greater: a buffer of exactly kTextBufferSize would fail.
    for (const TextBuffer& buffer : view.textBuffers)
        EXPECT_GT(buffer.capacity, kTextBufferSize);
}

} // namespace
