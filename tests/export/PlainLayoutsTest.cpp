#include "export/ExportFormat.h"
#include "export/OutputFile.h"

#include "tests/export/ExportTestList.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kRuler = std::wstring(50, L'=') + L"\r\n";

std::vector<TestColumn> PlainColumns() {
    return {{L"Name", L"Name", 5, 1, nullptr},
            {L"A title longer than 18", L"Long", 3, 1, nullptr},
            {L"Note", L"Note", 20, 1, nullptr}};
}

} // namespace

TEST(PlainLayouts, OneItemInEachFormat) {
    struct {
        const char* name;
        std::initializer_list<std::wstring> cells;
        int format;
        std::wstring expected; // UTF-16 formats; CommaDelimited compares its ANSI bytes
    } cases[] = {
        {"text",
         {L"Bob", L"x", L"hi there"},
         Text,
         kRuler +
             L"Name              : Bob\r\nA title longer than 18: x\r\nNote              : hi there\r\n" +
             kRuler + L"\r\n"},
        {"text, empty cells",
         {L"", L"", L""},
         Text,
         kRuler + L"Name              : \r\nA title longer than 18: \r\nNote              : \r\n" + kRuler +
             L"\r\n"},
        {"tab", {L"Bob", L"", L"say \"hi\""}, TabDelimited, L"Bob\t\tsay \"hi\"\t\r\n"},
        // A tab or a line break in a cell would start another cell or record: quoted.
        {"tab, quoted",
         {L"a\tb", L"line\r\n\"two\"", L"lf\nonly"},
         TabDelimited,
         L"\"a\tb\"\t\"line\r\n\"\"two\"\"\"\t\"lf\nonly\"\t\r\n"},
        {"tab, carriage return alone", {L"cr\r", L"", L""}, TabDelimited, L"\"cr\r\"\t\t\t\r\n"},
        {"tab, breaks at either place of a pair of units",
         {L"abcdefg\n", L"abcdefgh\t", L"\x0001\x000B\x000C\x000E x"},
         TabDelimited,
         L"\"abcdefg\n\"\t\"abcdefgh\t\"\t\x0001\x000B\x000C\x000E x\t\r\n"},
        {"tab, empty cells still end with a tab", {L"", L"", L""}, TabDelimited, L"\t\t\t\r\n"},
        // A reader takes a cell that starts with a double quote for a quoted one: quoted too.
        {"tab, a leading double quote quoted",
         {L"\"hi\" there", L"x\"y", L"\""},
         TabDelimited,
         L"\"\"\"hi\"\" there\"\tx\"y\t\"\"\"\"\t\r\n"},
        {"tabular pads and cuts",
         {L"Bob", L"abcdef", L"\x4E2D\x6587"},
         Tabular,
         L"Bob   abc \x4E2D\x6587                   \r\n"},
        {"tabular, exactly the width and one more",
         {L"12345", L"", std::wstring(21, L'n')},
         Tabular,
         L"12345     " + std::wstring(20, L'n') + L" \r\n"},
        {"comma, bare", {L"Bob", L" spaced ", L"tab\there"}, CommaDelimited, L"Bob, spaced ,tab\there\r\n"},
        {"comma, quoted",
         {L"a,b", L"say \"hi\"", L"\"q\",x"},
         CommaDelimited,
         L"\"a,b\",\"say \"\"hi\"\"\",\"\"\"q\"\",x\"\r\n"},
        // A line break in a field would end the record for a reader: quoted like a comma.
        {"comma, line breaks quoted",
         {L"line\r\nbreak", L"lf\n", L"cr\r\"x\""},
         CommaDelimited,
         L"\"line\r\nbreak\",\"lf\n\",\"cr\r\"\"x\"\"\"\r\n"},
        {"comma, empty cells", {L"", L"", L""}, CommaDelimited, L",,\r\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool inBuffer : {false, true}) {
            ExportTestList list(PlainColumns());
            list.Add(c.cells, inBuffer);
            int result = 0;
            std::string bytes = WriteFirstItem(list, c.format, &result);
            EXPECT_EQ(result, 1);
            if (c.format == CommaDelimited)
                EXPECT_EQ(bytes, std::string(c.expected.begin(), c.expected.end()));
            else
                EXPECT_EQ(bytes, Utf16(c.expected));
        }
    }
}

TEST(PlainLayouts, VisibleColumnsInDisplayOrder) {
    struct {
        std::initializer_list<int> order;
        int format;
        std::wstring expected;
    } cases[] = {
        {{2, 0}, TabDelimited, L"c\ta\t\r\n"},
        {{2, 0}, Tabular, L"c                    a     \r\n"},
        {{1}, CommaDelimited, L"b\r\n"},
        {{1, 2}, Text, kRuler + L"A title longer than 18: b\r\nNote              : c\r\n" + kRuler + L"\r\n"},
        {{}, Text, kRuler + kRuler + L"\r\n"},
        {{}, TabDelimited, L"\r\n"},
        {{}, Tabular, L"\r\n"},
        {{}, CommaDelimited, L"\r\n"},
    };
    for (auto& c : cases) {
        ExportTestList list(PlainColumns());
        list.Add({L"a", L"b", L"c"});
        list.ShowColumns(c.order);
        std::string bytes = WriteFirstItem(list, c.format);
        if (c.format == CommaDelimited)
            EXPECT_EQ(bytes, std::string(c.expected.begin(), c.expected.end()));
        else
            EXPECT_EQ(bytes, Utf16(c.expected));
    }
}

// A Chinese character has no mapping in the tests' code page 1252: "?" in comma-delimited
// files, the character itself in every UTF-16 format.
TEST(PlainLayouts, UnmappedCharacterOnlyChangesInCommaDelimited) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "the expected bytes are those of code page 1252, the test command's locale";
    ExportTestList list({{L"T", L"T", 3, 1, nullptr}});
    list.Add({L"\x4E2D\x00E9"});
    EXPECT_EQ(WriteFirstItem(list, CommaDelimited), "?\xE9\r\n");
    EXPECT_EQ(WriteFirstItem(list, TabDelimited), Utf16(L"\x4E2D\x00E9\t\r\n"));
    EXPECT_EQ(WriteFirstItem(list, Tabular), Utf16(L"\x4E2D\x00E9  \r\n"));
}

// The system's best fit under code page 1252 turns the full-width comma into "," and U+FF02,
// U+02BA and U+030E into a double quote: the field is quoted, and those quotes doubled, as the
// bytes have it. A quote that the best fit makes takes its room in a cut field too.
TEST(PlainLayouts, CommaFieldsAreQuotedOnTheConvertedBytes) {
    if (GetACP() != 1252)
        GTEST_SKIP() << "the expected bytes are those of code page 1252, the test command's locale";
    struct {
        std::initializer_list<std::wstring> cells;
        std::string bytes;
    } cases[] = {
        {{L"\x597D\xFF0C\x7684", L"a\xFF02" L"b", L"\x02BA\x030E"}, "\"?,?\",\"a\"\"b\",\"\"\"\"\"\"\r\n"},
        {{L"\xFF0C", L"\xFF02\xFF0C\"", L"plain \x00E9"}, "\",\",\"\"\",\"\"\",plain \xE9\r\n"},
        {{std::wstring(8190, L'x') + L"\xFF02", L"", L""}, "\"" + std::string(8188, 'x') + "\",,\r\n"},
        {{std::wstring(8189, L'x') + L"\xFF0C", L"", L""}, "\"" + std::string(8189, 'x') + "\",,\r\n"},
    };
    for (auto& c : cases) {
        ExportTestList list(PlainColumns());
        list.Add(c.cells);
        EXPECT_EQ(WriteFirstItem(list, CommaDelimited), c.bytes);
    }
}

// The UTF-8 form writes every character as it is (emoji, the full-width comma, a long message
// whole), with the same quoting, separators and line end as the ANSI form.
TEST(PlainLayouts, CommaDelimitedUtf8KeepsEveryCharacter) {
    const std::wstring pair = L"\xD83D\xDE02"; // U+1F602, F0 9F 98 82
    struct {
        const char* name;
        std::initializer_list<std::wstring> cells;
        std::string bytes;
    } cases[] = {
        {"emoji and Chinese, bare",
         {L"\x54C8\x54C8 " + pair + pair, L"", L"x"},
         "\xE5\x93\x88\xE5\x93\x88 \xF0\x9F\x98\x82\xF0\x9F\x98\x82,,x\r\n"},
        {"full-width comma and quote stay themselves and bare",
         {L"\x597D\xFF0C\x7684", L"\xFF02", L"\x02BA"},
         "\xE5\xA5\xBD\xEF\xBC\x8C\xE7\x9A\x84,\xEF\xBC\x82,\xCA\xBA\r\n"},
        {"quoted as the ANSI form",
         {L"a,b", L"say \"hi\" " + pair, L"line\r\nbreak"},
         "\"a,b\",\"say \"\"hi\"\" \xF0\x9F\x98\x82\",\"line\r\nbreak\"\r\n"},
        {"a surrogate without its partner", {L"a\xD83D" L"b", L"\xDE02", L""}, "a\xEF\xBF\xBD" "b,\xEF\xBF\xBD,\r\n"},
        {"long cells whole, a pair across the conversion's chunks",
         {L"," + std::wstring(9000, L'x'), std::wstring(2047, L'a') + pair + L"z", L""},
         "\"," + std::string(9000, 'x') + "\"," + std::string(2047, 'a') + "\xF0\x9F\x98\x82z,\r\n"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExportTestList list(PlainColumns());
        list.Add(c.cells);
        int result = 0;
        EXPECT_EQ(WriteFirstItem(list, CommaDelimitedUtf8, &result), c.bytes);
        EXPECT_EQ(result, 1);
    }
}

TEST(PlainLayouts, ComposedLinesAndAnsiPiecesAreCutAt8191) {
    std::wstring longCell(9000, L'x');
    ExportTestList list({{L"Title", L"T", 9000, 1, nullptr}});
    list.Add({longCell});
    std::wstring textLine = L"Title             : " + longCell;
    EXPECT_EQ(WriteFirstItem(list, Text), Utf16(kRuler + textLine.substr(0, 8191) + kRuler + L"\r\n"));
    EXPECT_EQ(WriteFirstItem(list, Tabular), Utf16(longCell.substr(0, 8191) + L"\r\n"));
    EXPECT_EQ(WriteFirstItem(list, TabDelimited), Utf16(longCell + L"\t\r\n")); // not composed: whole
    EXPECT_EQ(WriteFirstItem(list, CommaDelimited), std::string(8191, 'x') + "\r\n");

    // A cut quoted field keeps its closing quote, and never ends between a doubled quote.
    ExportTestList quoted({{L"Title", L"T", 20, 1, nullptr}});
    quoted.Add({L"," + longCell});
    quoted.Add({std::wstring(8187, L'x') + L"\"" + longCell});
    quoted.Add({std::wstring(8188, L'x') + L"\"" + longCell});
    EXPECT_EQ(WriteFirstItem(quoted, CommaDelimited), "\"," + std::string(8188, 'x') + "\"\r\n");
    std::string bytes = CaptureOutput([&](OutputFile& f) {
        for (int i = 1; i < 3; i++)
            quoted.WriteItem(f, quoted.GetItemAt(i), CommaDelimited);
    });
    EXPECT_EQ(bytes,
              "\"" + std::string(8187, 'x') + "\"\"" + "\"\r\n" + "\"" + std::string(8188, 'x') + "\"\r\n");
    // Nothing but double quotes: half the piece, each of them doubled.
    ExportTestList quotes({{L"Title", L"T", 20, 1, nullptr}});
    quotes.Add({std::wstring(9000, L'"')});
    EXPECT_EQ(WriteFirstItem(quotes, CommaDelimited), "\"" + std::string(8188, '"') + "\"\r\n");
}

// A cut never splits a surrogate pair: the line, or the tabular cell, ends before it.
TEST(PlainLayouts, CutsKeepSurrogatePairsWhole) {
    const std::wstring pair = L"\xD83D\xDE00";
    std::wstring prefix = L"Title             : ";
    ExportTestList text({{L"Title", L"T", 9000, 1, nullptr}});
    text.Add({std::wstring(8191 - prefix.size() - 1, L'a') + pair + L"zz"});
    EXPECT_EQ(WriteFirstItem(text, Text),
              Utf16(kRuler + prefix + std::wstring(8191 - prefix.size() - 1, L'a') + kRuler + L"\r\n"));

    ExportTestList tabular({{L"T", L"T", 5, 1, nullptr}});
    struct {
        std::wstring cell;
        std::wstring written;
    } cases[] = {
        {L"abcd" + pair, L"abcd  "},                  // the pair would straddle the width: a space instead
        {L"abc" + pair + L"x", L"abc" + pair + L" "}, // the pair fits
        {L"abcd\xD83D", L"abcd\xD83D "},              // a lone half stays as the text has it
    };
    for (auto& c : cases) {
        ExportTestList list({{L"T", L"T", 5, 1, nullptr}});
        list.Add({c.cell});
        EXPECT_EQ(WriteFirstItem(list, Tabular), Utf16(c.written + L"\r\n"));
    }
}

TEST(PlainLayouts, UnknownFormatWritesNothingAndFails) {
    ExportTestList list(PlainColumns());
    list.Add({L"a", L"b", L"c"});
    for (int format : {0, 9, -1}) {
        int result = 1;
        EXPECT_EQ(WriteFirstItem(list, format, &result), "");
        EXPECT_EQ(result, 0);
    }
}
