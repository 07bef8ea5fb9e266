#include "report/TextCompare.h"

#include <gtest/gtest.h>

namespace {

int Sign(int value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

TEST(TextCompare, FoldsOnlyAsciiLetters) {
    struct {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"abc", L"ABC", 0},
        {L"alpha", L"Zeta", -1},
        {L"Zeta", L"alpha", 1},
        {L"ab", L"abc", -1}, // the text that ends first is smaller
        {L"", L"", 0},
        {L"10", L"9", -1},          // texts, not numbers
        {L"\u00c9", L"\u00e9", -1}, // non-ASCII letters compare by code unit
        {L"_", L"A", -1},           // A folds down to a, which lies above '_' (folding up would give 1)
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.sign, Sign(CompareAsciiNoCase(c.a, c.b))) << c.a << L" vs " << c.b;
}

TEST(TextCompare, WholeTextAndContainedText) {
    struct {
        const wchar_t* text;
        const wchar_t* search;
        bool matchCase;
        bool equals;
        bool contains;
    } cases[] = {
        {L"Hello World", L"hello world", false, true, true},
        {L"Hello World", L"hello world", true, false, false},
        {L"Hello World", L"lo wo", false, false, true},
        {L"Hello World", L"LO WO", true, false, false},
        {L"Hello World", L"World!", false, false, false},
        {L"\u00c4rger", L"\u00e4rger", false, false, false}, // no folding beyond A-Z
        {L"abc", L"", false, false, true},
        {L"", L"", false, true, true},
        {L"aaab", L"aab", true, false, true}, // a partial match restarts at the next unit
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.equals, TextEquals(c.text, c.search, c.matchCase)) << c.text << L" / " << c.search;
        EXPECT_EQ(c.contains, TextContains(c.text, c.search, c.matchCase)) << c.text << L" / " << c.search;
    }
}

} // namespace
