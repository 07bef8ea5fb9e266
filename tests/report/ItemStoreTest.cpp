// The item store: records are copied in by value and survive the store's growth.
#include <gtest/gtest.h>

#include "TestReportList.h"

namespace {

TEST(ItemStore, RecordsSurviveGrowthAndKeepTheirOrder) {
    TestReportList view;
    view.Initialize(nullptr, 0);
    view.itemGrowStep = 7; // many growths
    for (int i = 0; i < 100; i++) {
        TestRow row = MakeRow(i * 3, L"n");
        row.image = 5;
        ReportItem* stored = view.AddItem(&row);
        ASSERT_EQ(stored, view.GetItemAt(i));
    }
    ASSERT_EQ(100, view.itemCount);
    EXPECT_EQ(0, view.itemCapacity % 7);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(i * 3, view.Row(i)->number);
        EXPECT_EQ(-1, view.Row(i)->image); // reset when added
        wchar_t buffer[kTextBufferSize];
        EXPECT_STREQ(L"n", view.Row(i)->GetCellText(1, buffer)); // the copy keeps its row type
    }
}

TEST(ItemStore, ReleaseCallsEveryRecordAndEmptiesTheStore) {
    static int released;
    struct CountedRow : TestRow {
        void Release() override { released++; }
    };
    struct CountedList : TestReportList {
        int GetRecordSize() override { return sizeof(CountedRow); }
    };
    released = 0;
    CountedList view;
    view.Initialize(nullptr, 0);
    for (int i = 0; i < 5; i++) {
        CountedRow row;
        view.AddItem(&row);
    }
    view.ReleaseItems();
    EXPECT_EQ(5, released);
    EXPECT_EQ(nullptr, view.items);
    EXPECT_EQ(0, view.itemCount);
}

} // namespace
