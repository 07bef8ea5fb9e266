// The column model against a real list control: applying and capturing layouts, the visible
// columns in header order, and auto-size.
#include <gtest/gtest.h>

#include <vector>

#include "ListWindow.h"
#include "TestReportList.h"

// Stands outside the unnamed namespace so that argument-dependent lookup finds it when std::vector
// compares its elements.
static bool operator==(const ColumnPlacement& a, const ColumnPlacement& b) {
    return a.width == b.width && a.position == b.position;
}

namespace {

struct ColumnModelWindow : ::testing::Test {
    void SetUp() override {
        // The view gets its column table from Initialize before InsertColumns is handed the view
        // to create the control's columns.
        view.Initialize(window.list, 1);
        window.Forward(view);
        window.InsertColumns(view); // widths 80, 120, 160 in index order
    }
    // Reads the layout back from the control. The entries are copied into the vector before
    // FreeColumnLayout releases them.
    std::vector<ColumnPlacement> Captured() {
        ColumnLayout layout;
        CreateColumnLayout(layout, window.list, 3);
        view.CaptureColumnLayout(layout);
        std::vector<ColumnPlacement> result(layout.entries, layout.entries + layout.count);
        FreeColumnLayout(layout);
        return result;
    }
    // The layout borrows the storage of the by-value vector, so it holds only for this call and
    // must not go to FreeColumnLayout.
    void Apply(std::vector<ColumnPlacement> entries) {
        ColumnLayout layout;
        layout.entries = entries.data();
        layout.count = static_cast<int>(entries.size());
        layout.control = window.list;
        view.ApplyColumnLayout(layout);
    }
    std::vector<int> Visible() {
        view.ComputeVisibleColumns();
        return std::vector<int>(view.visibleColumns, view.visibleColumns + view.visibleColumnCount);
    }

    // Members are destroyed in reverse order, so the view outlives the window that forwards
    // messages to it.
    TestReportList view;
    ListWindow window;
};

TEST_F(ColumnModelWindow, ApplyingLayouts) {
    const std::vector<ColumnPlacement> inserted = {{80, 0}, {120, 1}, {160, 2}};
    struct {
        const char* what;
        // In the damaged case 2000 and -1 are refused one by one: columns 0 and 1 keep 80 and 120
        // but still move to positions 1 and 0, while 1999 is accepted.
        std::vector<ColumnPlacement> stored;
        std::vector<ColumnPlacement> result;
    } cases[] = {
        {"moved and resized", {{50, 2}, {60, 0}, {70, 1}}, {{50, 2}, {60, 0}, {70, 1}}},
        {"all zero is ignored", {{0, 0}, {0, 0}, {0, 0}}, inserted},
        {"two at position 0 is ignored", {{90, 0}, {90, 0}, {90, 1}}, inserted},
        {"damaged widths keep the width", {{2000, 1}, {-1, 0}, {1999, 2}}, {{80, 1}, {120, 0}, {1999, 2}}},
        {"width 0 hides", {{0, 0}, {60, 1}, {70, 2}}, {{0, 0}, {60, 1}, {70, 2}}},
    };
    for (const auto& c : cases) {
        // Starting again from the inserted layout lets an ignored one show up as no change,
        // instead of leaving the previous case's result.
        Apply(inserted);
        Apply(c.stored);
        EXPECT_EQ(c.result, Captured()) << c.what;
    }
}

TEST_F(ColumnModelWindow, VisibleColumnsFollowTheHeaderOrderAndSkipHiddenOnes) {
    Apply({{50, 1}, {0, 2}, {70, 0}});
    EXPECT_EQ((std::vector<int>{2, 0}), Visible());
    // Zero widths with distinct positions do take effect, unlike the all-zero layout above, whose
    // positions collide.
    Apply({{0, 0}, {0, 1}, {0, 2}});
    EXPECT_EQ((std::vector<int>{}), Visible());
}

TEST_F(ColumnModelWindow, PlacementReadsTheControl) {
    Apply({{55, 1}, {66, 0}, {77, 2}});
    // Starting at -1 makes an output that was not written differ from the expected values.
    int position = -1;
    int width = -1;
    ASSERT_TRUE(view.GetColumnPlacement(0, position, width));
    EXPECT_EQ(1, position);
    EXPECT_EQ(55, width);
    EXPECT_FALSE(view.GetColumnPlacement(3, position, width)); // no such column in the control
}

TEST_F(ColumnModelWindow, AutoSizeLeavesHiddenColumnsHidden) {
    TestRow row = MakeRow(1, L"a rather long name that needs room", L"");
    view.AddItem(&row);
    // The row must be in the list before the fit, since column 1 grows past 10 only through its
    // long name.
    view.Refresh(false);
    Apply({{10, 0}, {10, 1}, {0, 2}});
    view.AutoSizeColumns();
    std::vector<ColumnPlacement> after = Captured();
    EXPECT_GT(after[1].width, 10);
    // A fit applied to this column too would give it a width and bring it back into view.
    EXPECT_EQ(0, after[2].width);
}

} // namespace
