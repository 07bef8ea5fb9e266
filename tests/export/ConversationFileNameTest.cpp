// The file names of the one-file-per-conversation export: what a display name and an id become,
// and two conversations of one name never sharing a file.
#include <gtest/gtest.h>

#include <string>

#include "export/ConversationFileName.h"
#include "tests/support/TestFolder.h"

namespace {

TEST(ConversationBaseName, IsAFileNameEveryVolumeTakes) {
    const std::wstring longName(150, L'x');
    // 99 letters, then an emoji whose pair the 100-character cut would split.
    const std::wstring pairAtCut = std::wstring(99, L'a') + L"\U0001F600" + L"tail";
    const std::wstring cjk(100, L'\u5F20');
    const std::wstring latin = std::wstring(200, L'a') + L"\u5F20";
    // 59 * 3 + 4 + 19 * 3 = 238 bytes; one more character passes 239.
    const std::wstring mixed = std::wstring(59, L'\u5F20') + L"\U0001F600" + std::wstring(40, L'\u5F20');
    std::wstring emojis;
    for (int i = 0; i < 60; i++)
        emojis += L"\U0001F600";
    struct Case {
        const wchar_t* display;
        const wchar_t* id;
        int limit;
        std::wstring expected;
    } cases[] = {
        {L"Alice Liu", L"alice.liu", 100, L"Alice Liu (alice.liu)"},
        {L"", L"#alice/$bob;1f2e", 100, L"#alice_$bob;1f2e"},
        {L"bob", L"bob", 100, L"bob"}, // the same text once
        {L"Shown Only", L"", 100, L"Shown Only"},
        {L"", L"", 100, L"_"}, // nothing at all
        {nullptr, nullptr, 100, L"_"},
        {L"..\\..\\x", L"", 100, L".._.._x"}, // no way out of the folder
        {L"a:b*?\"<>|", L"", 100, L"a_b______"},
        {L"tab\there\r\nnew", L"", 100, L"tab_here__new"},
        {L"trailing. . ", L"", 100, L"trailing"}, // the system would drop them
        {L"...", L"", 100, L"_"},
        {L"CON", L"", 100, L"_CON"}, // device names, in any case, with an extension
        {L"con", L"", 100, L"_con"},
        {L"nul.txt", L"", 100, L"_nul.txt"},
        {L"COM1", L"", 100, L"_COM1"},
        {L"lpt9 .x", L"", 100, L"_lpt9 .x"},
        {L"COM\u00B9", L"", 100, L"_COM\u00B9"},
        {L"CONOUT$", L"", 100, L"_CONOUT$"},
        {L"COM0", L"", 100, L"COM0"}, // not a device
        {L"CONSOLE", L"", 100, L"CONSOLE"},
        {L"COM10", L"", 100, L"COM10"},
        {L"张三", L"live:zhangsan", 100, L"张三 (live_zhangsan)"},
        {longName.c_str(), L"", 100, std::wstring(100, L'x')},
        {longName.c_str(), L"", 40, std::wstring(40, L'x')},
        {pairAtCut.c_str(), L"", 100, std::wstring(99, L'a')},
        {L"cut here. and more", L"", 9, L"cut here"}, // cut, then its dot dropped
        // 239 bytes of UTF-8 at most, so that " (9999999)" and ".html" still fit 255.
        {cjk.c_str(), L"", 100, std::wstring(79, L'\u5F20')},
        {latin.c_str(), L"", 100, std::wstring(100, L'a')},
        {mixed.c_str(), L"", 100, std::wstring(59, L'\u5F20') + L"\U0001F600" + std::wstring(19, L'\u5F20')},
        {emojis.c_str(), L"", 100, emojis.substr(0, 2 * 50)}, // 50 pairs: 200 bytes, 100 units
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.display ? c.display : L"(null)") + " / " +
                     WideToUtf8(c.id ? c.id : L"(null)"));
        wchar_t base[kConversationFileBaseSize];
        MakeConversationBaseName(c.display, c.id, c.limit, base);
        EXPECT_EQ(c.expected, std::wstring(base));
    }
}

TEST(ConversationFileNames, SameNameInAnyCaseGetsANumber) {
    FileNameSet names;
    ASSERT_TRUE(ReserveFileName(names, L"index.html"));
    EXPECT_FALSE(ReserveFileName(names, L"INDEX.html"));
    struct Case {
        const wchar_t* base;
        const wchar_t* expected;
    } cases[] = {
        {L"Bob", L"Bob.html"},
        {L"bob", L"bob (2).html"},
        {L"BOB", L"BOB (3).html"},
        {L"index", L"index (2).html"}, // the index page keeps its name
        {L"Bob (2)", L"Bob (2) (2).html"},
        {L"Alice", L"Alice.html"},
    };
    for (const Case& c : cases) {
        wchar_t name[kConversationFileSize];
        ASSERT_TRUE(ClaimFileName(names, c.base, L".html", name));
        EXPECT_EQ(std::wstring(c.expected), name);
    }
    FreeFileNames(names);
}

// Enough names to make the table grow several times: each stays findable.
TEST(ConversationFileNames, ManyNamesStayDistinct) {
    FileNameSet names;
    for (int i = 0; i < 5000; i++) {
        wchar_t name[kConversationFileSize];
        ASSERT_TRUE(ClaimFileName(names, (i % 2) ? L"same" : L"SAME", L".txt", name));
    }
    EXPECT_EQ(5000, names.upperNames.count);
    EXPECT_FALSE(ReserveFileName(names, L"same (5000).txt"));
    EXPECT_TRUE(ReserveFileName(names, L"same (5001).txt"));
    // A name taken by hand is passed over by the numbering.
    wchar_t next[kConversationFileSize];
    ASSERT_TRUE(ClaimFileName(names, L"Same", L".txt", next));
    EXPECT_STREQ(L"Same (5002).txt", next);
    FreeFileNames(names);
}

} // namespace
