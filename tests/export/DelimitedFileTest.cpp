// Comma- and tab-delimited exports whose cells hold line breaks, tabs, commas and double quotes,
// written for a real reader (Python's csv module, check-delimited.sh) beside what it must read.
#include "export/ExportFormat.h"
#include "export/SaveItems.h"

#include "tests/export/ExportTestList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

// With CQ_DELIMITED_SAMPLE set (a host folder) the files go there for the reader's check:
// sample.csv, sample.tab and sample.expected (per record a line "record", then one line per cell
// with its text as UTF-8 in hex, "-" for an empty one).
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
    };
    for (auto& r : rows)
        list.Add({r[0], r[1], r[2]});

    TestFolder folder(L"delimited");
    std::wstring base = folder.Path();
    if (const char* sample = std::getenv("CQ_DELIMITED_SAMPLE"))
        base = HostPathToWindows(sample);
    ASSERT_EQ(ExportAllItems(list, CommaDelimited, (base + L"\\sample.csv").c_str()), 1);
    ASSERT_EQ(ExportAllItems(list, TabDelimited, (base + L"\\sample.tab").c_str()), 1);
    std::string expected;
    for (auto& r : rows) {
        expected += "record\n";
        for (auto& cell : r)
            expected += Hex(cell) + "\n";
    }
    ASSERT_TRUE(WriteWholeFile(base + L"\\sample.expected", expected));
}
