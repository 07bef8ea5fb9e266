/*
 * Checks how a command line is cut into arguments and how switches are then looked up by position.
 * Each test parses a literal line into an ArgumentList, queries it by index or text, and ends with
 * Free.
 */
#include "app/ArgumentList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> Split(const wchar_t* line) {
    ArgumentList list;
    ParseArguments(list, line);
    std::vector<std::wstring> out;
    for (int i = 0; i < list.count; ++i)
        out.push_back(list.GetArgument(i));
    // The strings in out are copies, so they stay valid after the list is freed.
    list.Free();
    return out;
}

} // namespace

// Quotes join text and vanish, even inside a word: ab"c d"ef gives abc def. An empty quoted
// argument counts in the middle of a line but is dropped at its end, and only the space separates,
// not the tab.
TEST(ParseArguments, SplitsOnBlanksAndQuotes) {
    struct Case {
        const wchar_t* line;
        std::vector<std::wstring> arguments;
    } cases[] = {
        {L"", {}},
        {L"   ", {}},
        {L"/stext out.txt", {L"/stext", L"out.txt"}},
        {L"one  two", {L"one", L"two"}},
        {L"  lead trail  ", {L"lead", L"trail"}},
        {L"a \"\" b", {L"a", L"", L"b"}},
        {L"a \"\"", {L"a"}},
        {L"\"\"", {}},
        {L"\" /stext\" x", {L"/stext", L"x"}},
        {L"\"   \" x", {L"", L"x"}},
        {L"one\ttwo", {L"one\ttwo"}},
        {L"/logsfolder \"C:\\My Logs\\skype\"", {L"/logsfolder", L"C:\\My Logs\\skype"}},
        {L"ab\"c d\"ef", {L"abc def"}},
        {L"ab\" c\"", {L"ab c"}},
        {L"\"unclosed text", {L"unclosed text"}},
        {L"\"x\"\"y\"", {L"xy"}},
        {L"\x6587\x4EF6 \"\xD83D\xDE00 z\"", {L"\x6587\x4EF6", L"\xD83D\xDE00 z"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.arguments, Split(c.line))
            << "line: [" << testing::PrintToString(std::wstring(c.line)) << "]";
}

TEST(ArgumentList, FindsWholeSwitchesIgnoringCaseAndReadsTheNextArgument) {
    ArgumentList list;
    ParseArguments(list, L"/STEXT out.txt /NoSaveLoad /sxml");
    struct Case {
        const wchar_t* text;
        int position;
        const wchar_t* next;
    } cases[] = {
        {L"/stext", 0, L"out.txt"}, {L"/nosaveload", 2, L"/sxml"}, {L"/sxml", 3, L""},
        {L"/stex", -1, nullptr},    {L"stext", -1, nullptr},       {L"/stext2", -1, nullptr},
    };
    for (const auto& c : cases) {
        int position = list.FindArgument(c.text);
        EXPECT_EQ(c.position, position) << testing::PrintToString(std::wstring(c.text));
        // A switch that is not found gives -1, and -1 + 1 would read argument 0, so these cases
        // skip the check.
        if (c.next) {
            EXPECT_STREQ(c.next, list.GetArgument(position + 1));
        }
    }
    // The four arguments have indexes 0 to 3; just outside either end the result is an empty
    // string, not null.
    EXPECT_STREQ(L"", list.GetArgument(-1));
    EXPECT_STREQ(L"", list.GetArgument(4));
    list.Free();
    EXPECT_EQ(0, list.count);
    EXPECT_EQ(-1, list.FindArgument(L"/stext"));
}

TEST(ArgumentList, FindsTheFirstOfRepeatedSwitches) {
    ArgumentList list;
    ParseArguments(list, L"/logsfolder a /LOGSFOLDER b");
    EXPECT_EQ(0, list.FindArgument(L"/logsfolder"));
    // No Free comes between the two parses; the count must be 1, not 4 + 1.
    ParseArguments(list, L"x");
    EXPECT_EQ(1, list.count) << "parsing again starts a new list";
    list.Free();
}
