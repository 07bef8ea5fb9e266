/*
 * Runs whole exports through ExportAllItems and compares the resulting files byte for byte with
 * literal expectations, once for a filled list and once for an empty one. Both comparisons go
 * through one helper that exports to a temporary folder and returns the file's bytes. The expected
 * texts are built from the same language strings and site address that the program uses, so a
 * change of either does not break them. A last test times eight formats on a large list and prints
 * the figures without judging them.
 */
#include "export/SaveItems.h"

#include "export/ExportFormat.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"

#include "tests/export/ExportTestList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Returns the bytes of the exported file and, when the caller passes result, also what
// ExportAllItems returned. The folder is a local object, so the file is read back before it goes
// out of scope.
std::string Export(ExportTestList& list, int format, int* result = nullptr) {
    TestFolder folder(L"all");
    std::wstring path = folder.File(L"export.out");
    int r = ExportAllItems(list, format, path.c_str());
    if (result)
        *result = r;
    return ReadWholeFile(path);
}

// The page start as a right-to-left list has it: an outer table with dir="rtl" wraps the heading
// and the items, which is why the expected pages below close one more table at their end.
// GetString runs during static initialization here, before the first test.
const std::wstring kFrameStart =
    std::wstring(L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
                 L"<html><head><title>Test log</title></head>\r\n<body>\r\n"
                 L"<table dir=\"rtl\"><tr><td>\r\n <h3>Test log</h3>\r\n<br><h4>") +
    GetString(IDS_CREATED_WITH) + L" <a href=\"" + kWebSiteAddress +
    L"\" target=\"newwin\">Chronoquaint</a></h4><p>";

} // namespace

// Every stored item in stored order, the visible columns of the layout in display order, the
// byte-order mark for all but the ANSI comma-delimited files (EF BB BF for the UTF-8 ones), header
// and footer around the items.
TEST(ExportAllItems, WholeFiles) {
    // The comparison is exact, so the two spaces before "encoding" belong to the expected text.
    std::wstring xmlDeclaration = L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n";
    // The columns come from ThreeColumns. Tabular pads to its widths and adds a space: "Ann" in 6
    // gives three blanks plus one, while the nine characters of the first message overrun their 8
    // and get just the one. Xml takes its tags from the output name, so "Chat/Text" becomes
    // chat_text although the title is "Message". The message column has no noWrap, hence its cells
    // lack "nowrap" in the HTML.
    struct {
        int format;
        std::string expected;
    } cases[] = {
        {TabDelimited, kMark + Utf16(L"hi, \"you\"\tAnn\t\r\nx\tBo\t\r\n")},
        {CommaDelimited, "\"hi, \"\"you\"\"\",Ann\r\nx,Bo\r\n"},
        {CommaDelimitedUtf8, "\xEF\xBB\xBF\"hi, \"\"you\"\"\",Ann\r\nx,Bo\r\n"},
        {Tabular, kMark + Utf16(L"hi, \"you Ann    \r\nx        Bo     \r\n")},
        {Xml, kMark + Utf16(xmlDeclaration + L"<test_log>\r\n"
                                             L"<item>\r\n<chat_text>hi, &quot;you&quot;</chat_text>\r\n"
                                             L"<name>Ann</name>\r\n</item>\r\n"
                                             L"<item>\r\n<chat_text>x</chat_text>\r\n<name>Bo</name>\r\n"
                                             L"</item>\r\n</test_log>\r\n")},
        {HtmlHorizontal,
         kMark + Utf16(kFrameStart +
                       L"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
                       L"<th>Message\r\n<th>Name\r\n"
                       L"<tr><td bgcolor=#FFFFFF>hi, &quot;you&quot;<td bgcolor=#FFFFFF nowrap>Ann\r\n"
                       L"<tr><td bgcolor=#FFFFFF>x<td bgcolor=#FFFFFF nowrap>Bo\r\n"
                       L"</table>\r\n</table>\r\n</body></html>")},
        {HtmlVertical,
         kMark + Utf16(kFrameStart +
                       L"<table border=\"1\" cellpadding=\"5\">\r\n"
                       L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Message</b><td bgcolor=#FFFFFF>hi, "
                       L"&quot;you&quot;\r\n"
                       L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Name</b><td bgcolor=#FFFFFF nowrap>Ann\r\n"
                       L"</table><p>\r\n"
                       L"<table border=\"1\" cellpadding=\"5\">\r\n"
                       L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Message</b><td bgcolor=#FFFFFF>x\r\n"
                       L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Name</b><td bgcolor=#FFFFFF nowrap>Bo\r\n"
                       L"</table><p>\r\n"
                       L"</table>\r\n</body></html>")},
    };
    // A new list for each format keeps one export from influencing the next.
    for (auto& c : cases) {
        SCOPED_TRACE(c.format);
        ExportTestList list(ThreeColumns());
        list.pageFrame = true;
        list.rightToLeft = true;
        list.Add({L"Ann", L"9:00", L"hi, \"you\""});
        list.Add({L"Cy", L"", L"skipped"});
        list.Add({L"Bo", L"", L"x"});
        // Indexes count the stored items from 0, so this drops "Cy", the second one added. Its
        // text must not turn up in any format.
        list.excluded = {1};
        // Only the message and the name, in that order.
        list.columnLayout.entries[0] = ColumnPlacement{50, 1};
        // The width of 0 hides the "When" column; its position 2 then no longer matters. The
        // others sort by their second number: the message at 0, the name at 1.
        list.columnLayout.entries[1] = ColumnPlacement{0, 2};
        list.columnLayout.entries[2] = ColumnPlacement{80, 0};
        int result = 0;
        // Export fills in result while this comparison is evaluated, so the check of result has to
        // come after it.
        EXPECT_EQ(Export(list, c.format, &result), c.expected);
        EXPECT_EQ(result, 1);
    }
}

// No layout is set here, so all three columns stay visible in their defined order. The horizontal
// page still writes its heading row, while the vertical one repeats the titles with each item and
// so shows none. Plain text and delimited files carry no titles, which leaves the mark alone, or
// an empty file for the ANSI format.
TEST(ExportAllItems, EmptyListGivesMarkHeaderAndFooter) {
    std::wstring credit = std::wstring(L"<br><h4>") + GetString(IDS_CREATED_WITH) + L" <a href=\"" +
                          kWebSiteAddress + L"\" target=\"newwin\">Chronoquaint</a></h4><p>";
    // This test leaves rightToLeft alone, so the heading follows the body tag directly, without
    // the outer table of kFrameStart.
    std::wstring frameStart =
        L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n"
        L"<html><head><title>Test log</title></head>\r\n<body>\r\n <h3>Test log</h3>\r\n" +
        credit;
    struct {
        int format;
        std::string expected;
    } cases[] = {
        {Text, kMark},
        {CommaDelimited, ""},
        {CommaDelimitedUtf8, "\xEF\xBB\xBF"},
        {Xml,
         kMark + Utf16(L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n<test_log>\r\n</test_log>\r\n")},
        {HtmlHorizontal,
         kMark +
             Utf16(frameStart + L"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
                                L"<th>Name\r\n<th>When\r\n<th>Message\r\n</table>\r\n\r\n</body></html>")},
        {HtmlVertical, kMark + Utf16(frameStart + L"\r\n</body></html>")},
    };
    for (auto& c : cases) {
        ExportTestList list(ThreeColumns());
        list.pageFrame = true;
        EXPECT_EQ(Export(list, c.format), c.expected);
    }
}

// Shows the speed of whole exports: the writers append into the output file's block and the
// system sees one write per megabyte.
TEST(ExportSpeed, PrintsFigures) {
    constexpr int kRows = 100000;
    ExportTestList list({{L"Record", L"Record", 20, 1, nullptr},
                         {L"Action Time", L"Action Time", 20, 1, nullptr},
                         {L"User Name", L"User Name", 20, 1, nullptr},
                         {L"Chat Message", L"Chat Message", 120, 1, nullptr}});
    // The rows keep bare pointers into these strings. The vector gets its full size at once and is
    // never resized, because moving the strings would leave the pointers of earlier rows dangling.
    std::vector<std::wstring> numbers(kRows);
    for (int i = 0; i < kRows; i++) {
        numbers[static_cast<size_t>(i)] = std::to_wstring(i);
        ExportRow row;
        row.cells[0] = numbers[static_cast<size_t>(i)].c_str();
        row.cells[1] = L"2024/3/5 14:07:09";
        row.cells[2] = L"user.name";
        row.cells[3] = L"A chat message of ordinary length, with \"quotes\" & <markup>";
        list.AddItem(&row);
    }
    TestFolder folder(L"speed");
    std::wstring path = folder.File(L"speed.out");
    for (int format :
         {Text, TabDelimited, Tabular, CommaDelimited, HtmlHorizontal, HtmlVertical, Xml, CommaDelimitedUtf8}) {
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        // Only a failed export ends the test. No speed limit is checked, so a slow machine does
        // not make it fail.
        ASSERT_EQ(ExportAllItems(list, format, path.c_str()), 1);
        QueryPerformanceCounter(&end);
        // Ticks divided by ticks per second: 2,500,000 ticks at a frequency of 10,000,000 are 0.25
        // s.
        double seconds = static_cast<double>(end.QuadPart - start.QuadPart) / frequency.QuadPart;
        // The file is read back after the clock has stopped, so reading does not count towards the
        // time.
        double megabytes = ReadWholeFile(path).size() / 1048576.0;
        std::printf("export format %d: %d rows, %.1f MB in %.3f s (%.0f rows/s, %.1f MB/s)\n", format, kRows,
                    megabytes, seconds, kRows / seconds, megabytes / seconds);
    }
}
