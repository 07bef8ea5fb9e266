// Whether a record matches a find request, for the base list (column 0 only) and a list that
// searches every column.
#include <gtest/gtest.h>

#include "TestReportList.h"
#include "common/BoundedText.h"

namespace {

struct AllColumnsList : TestReportList {
    bool IsColumnSearchable(int) override { return true; }
};

bool Matches(ReportListView& view, const wchar_t* text, DWORD flags, TestRow row) {
    CopyText(view.findText, text);
    FINDREPLACEW request = {};
    request.Flags = flags;
    request.lpstrFindWhat = view.findText;
    return view.MatchesFind(&row, &request);
}

TEST(ReportFind, OptionsOfTheFindDialog) {
    const TestRow row = MakeRow(1234, L"Alice Smith", L"Meeting at NOON");
    struct {
        const wchar_t* text;
        DWORD flags;
        bool all;  // every column searchable
        bool base; // column 0 only
    } cases[] = {
        {L"23", FR_DOWN, true, true},
        {L"alice", FR_DOWN, true, false},
        {L"alice", FR_DOWN | FR_MATCHCASE, false, false},
        {L"Alice", FR_DOWN | FR_MATCHCASE, true, false},
        {L"alice smith", FR_WHOLEWORD, true, false}, // the whole cell
        {L"Alice", FR_WHOLEWORD, false, false},      // a word inside a cell is not enough
        {L"ALICE SMITH", FR_WHOLEWORD | FR_MATCHCASE, false, false},
        {L"1234", FR_WHOLEWORD, true, true},
        {L"noon", 0, true, false}, // direction up matches the same
        {L"Smith!", 0, false, false},
    };
    for (const auto& c : cases) {
        AllColumnsList all;
        all.Initialize(nullptr, 0);
        TestReportList base;
        base.Initialize(nullptr, 0);
        EXPECT_EQ(c.all, Matches(all, c.text, c.flags, row)) << c.text;
        EXPECT_EQ(c.base, Matches(base, c.text, c.flags, row)) << c.text;
    }
}

} // namespace
