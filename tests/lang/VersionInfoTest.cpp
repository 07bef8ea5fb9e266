// ReadVersionInfo on version resources of several shapes: which string table it reads, the
// trimming of blanks, the cut, and files without a version resource.
#include "VersionBlockBuilder.h"

#include "lang/LanguageFile.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

// A pair is turned into a table key of eight upper-case hex digits, language before code page:
// 0x0804 and 0x04B0 give 080404B0. In the first case the order of the pairs decides, not the order
// of the tables, for 040904E4 stands first in the block.
TEST(ReadVersionInfo, ChoosesTheStringTableByItsKeyRules) {
    const std::wstring kLong(300, L'7');
    struct Case {
        const char* name;
        VersionResource resource;
        // Null marks the case whose expected text is worked out below: the first 254 of the 300
        // characters of kLong.
        const wchar_t* version;
    } cases[] = {
        {"first translation pair, language first in upper-case hex",
         {{{L"040904E4", {{L"FileVersion", L"wrong table"}}}, {L"080404B0", {{L"FileVersion", L"2.5.0.1"}}}},
          {{0x0804, 0x04B0}, {0x0409, 0x04E4}}},
         L"2.5.0.1"},
        {"no translation list reads 040904E4",
         {{{L"080404B0", {{L"FileVersion", L"wrong table"}}}, {L"040904E4", {{L"FileVersion", L"3.0"}}}}, {}},
         L"3.0"},
        {"a pair without its table falls back to 040904E4",
         {{{L"040904E4", {{L"FileVersion", L"4.1"}}}}, {{0x0407, 0x04B0}}},
         L"4.1"},
        {"blanks around the text go, tabs stay",
         {{{L"080404B0", {{L"FileVersion", L"  \t5.0 beta\t  "}}}}, {{0x0804, 0x04B0}}},
         L"\t5.0 beta\t"},
        {"a table without FileVersion gives the empty text",
         {{{L"080404B0", {{L"ProductName", L"Chronoquaint"}}}}, {{0x0804, 0x04B0}}},
         L""},
        {"at most 254 characters are taken", {{{L"040904E4", {{L"FileVersion", kLong}}}}, {}}, nullptr},
    };
    TestFolder folder(L"version");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring path = folder.File((L"v" + std::to_wstring(n++) + L".exe").c_str());
        ASSERT_TRUE(WriteProgramWithVersion(path, BuildVersionBlock(c.resource)));
        // The old text shows that the output is written even when the answer is empty: a table
        // without FileVersion still counts as success and clears the buffer.
        wchar_t version[kVersionTextSize] = L"left over";
        ASSERT_TRUE(ReadVersionInfo(path.c_str(), version, kVersionTextSize));
        EXPECT_EQ(c.version ? std::wstring(c.version) : kLong.substr(0, 254), std::wstring(version));
    }
}

TEST(ReadVersionInfo, FileWithoutAVersionResourceLeavesTheOutput) {
    TestFolder folder(L"noversion");
    std::wstring program = folder.File(L"bare.exe");
    ASSERT_TRUE(WriteProgramWithVersion(program, ""));
    std::wstring text = folder.File(L"plain.txt");
    ASSERT_TRUE(WriteWholeFile(text, "not a program"));
    // Three ways to fail: a program stripped of its resources, a file that is no program, and a
    // path with nothing behind it. Each must return false with the buffer untouched, so a caller
    // can preset a fallback text.
    for (const std::wstring& path : {program, text, folder.File(L"missing.exe")}) {
        wchar_t version[kVersionTextSize] = L"left over";
        EXPECT_FALSE(ReadVersionInfo(path.c_str(), version, kVersionTextSize));
        EXPECT_STREQ(L"left over", version);
    }
}
