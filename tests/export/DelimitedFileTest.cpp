// Comma- and tab-delimited exports whose cells hold line breaks, tabs, commas and double quotes,
// characters that the ANSI code page turns into commas and double quotes or cannot hold at all,
// written for a real reader (Python's csv module, check-delimited.sh) beside what it must read.
#include "export/ExportFormat.h"
#include "export/SaveItems.h"

#include "tests/export/ExportTestList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// With CQ_DELIMITED_SAMPLE set (a host folder) the files go there for the reader's check:
// sample.csv (ANSI), sample-utf8.csv, sample.tab, sample.expected (per record a line "record",
// then one line per cell with its text as UTF-8 in hex, "-" for an empty one), sample-ansi.expected
// (the same with each cell as the code page converts it alone) and sample.acp (the code page).
namespace {

// The bytes that the system's conversion gives for the cell alone, in hex; "-" for none.
std::string AnsiHex(const std::wstring& cell) {
    std::string bytes(cell.size() * 4 + 1, '\0');
    int n = WideCharToMultiByte(CP_ACP, 0, cell.c_str(), static_cast<int>(cell.size()), &bytes[0],
                                static_cast<int>(bytes.size()), nullptr, nullptr);
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < n; i++) {
        unsigned char b = static_cast<unsigned char>(bytes[static_cast<size_t>(i)]);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex.empty() ? "-" : hex;
}

} // namespace

TEST(DelimitedFile, WritesSamplesForCsvReader) {
    ExportTestList list({{L"Id", L"Id", 4, 1, nullptr},
                         {L"Message", L"Message", 20, 1, nullptr},
                         {L"Name", L"Name", 8, 1, nullptr}});
    std::vector<std::vector<std::wstring>> rows = {
        {L"1", L"first line\r\nsecond line\r\nthird", L"Ann"},
        {L"2", L"lf only\nand \"quoted\" words", L"a\tb"},
        {L"3", L"plain", L"comma, inside"},
        {L"4", L"cr\ronly", L""},
        {L"5", L"say \"hi\" mid-cell", L"x"},
        // Under code page 1252 the best fit writes "," for U+FF0C and a double quote for U+FF02,
        // U+02BA and U+030E; the emoji has no mapping in any ANSI code page.
        {L"6", L"\x597D\xFF0C\x7684", L"\xFF02quoted\xFF02 \x02BA\x030E"},
        {L"7", L"\x54C8\x54C8\x54C8 \xD83D\xDE02\xD83D\xDE02", L"a\xFF0C" L"b,c"},
        {L"8", L"\"starts with a quote", L"\"\""},
    };
    for (auto& r : rows)
        list.Add({r[0], r[1], r[2]});

    TestFolder folder(L"delimited");
    std::wstring base = folder.Path();
    if (const char* sample = std::getenv("CQ_DELIMITED_SAMPLE"))
        base = HostPathToWindows(sample);
    ASSERT_EQ(ExportAllItems(list, CommaDelimited, (base + L"\\sample.csv").c_str()), 1);
    ASSERT_EQ(ExportAllItems(list, CommaDelimitedUtf8, (base + L"\\sample-utf8.csv").c_str()), 1);
    ASSERT_EQ(ExportAllItems(list, TabDelimited, (base + L"\\sample.tab").c_str()), 1);
    std::string expected;
    std::string ansiExpected;
    for (auto& r : rows) {
        expected += "record\n";
        ansiExpected += "record\n";
        for (auto& cell : r) {
            expected += Hex(cell) + "\n";
            ansiExpected += AnsiHex(cell) + "\n";
        }
    }
    ASSERT_TRUE(WriteWholeFile(base + L"\\sample.expected", expected));
    ASSERT_TRUE(WriteWholeFile(base + L"\\sample-ansi.expected", ansiExpected));
    ASSERT_TRUE(WriteWholeFile(base + L"\\sample.acp", std::to_string(GetACP())));
    if (const char* acp = std::getenv("CQ_EXPECT_ACP")) {
        EXPECT_EQ(std::to_string(GetACP()), acp);
    }
}
