/*
 * Checks the XML export from its parts up to a whole file. MakeXmlTagName turns titles into
 * element names, EscapeXml makes values fit for element content, and the list puts header, items
 * and footer around them. The last test exports a complete file through ExportAllItems and writes
 * beside it what a parser should read back, so that the two can be compared outside this program.
 */
#include "export/XmlWriter.h"

#include "export/ExportFormat.h"
#include "export/SaveItems.h"

#include "tests/export/ExportTestList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// Blanks, slashes and backslashes become underscores, and other characters outside A to Z are kept
// as they are.
TEST(XmlWriter, TagNamesFromTitles) {
    struct {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"A/B c", L"a_b_c"},
        {L"Skype \x65E5\x5FD7", L"skype_\x65E5\x5FD7"},
        {L"Chat ID\\x", L"chat_id_x"},
        {L"\x00C9t\x00E9-Z.9", L"\x00C9t\x00E9-z.9"}, // only A to Z change case
        {L"", L""},
    };
    for (auto& c : cases) {
        // The name is built in the caller's buffer, which must hold kXmlTagSize characters.
        wchar_t tag[kXmlTagSize];
        EXPECT_STREQ(MakeXmlTagName(c.in, tag), c.out);
    }
    wchar_t tag[kXmlTagSize];
    // A title too long for a tag is cut, not refused: 300 letters give 255.
    EXPECT_EQ(std::wstring(MakeXmlTagName(std::wstring(300, L'Q').c_str(), tag)), std::wstring(255, L'q'));
}

// Line breaks become character references because a parser turns a raw CR LF into a single LF; as
// &#13;&#10; both characters survive.
TEST(XmlWriter, EscapeKeepsEveryTextReadable) {
    struct {
        const wchar_t* in;
        // In the run DBFF, D800, DC00 the first unit has no low surrogate after it and is
        // replaced, while the second still pairs with the third. One literal is split because its
        // "b" is a hex digit and would join the escape before it.
        const wchar_t* out;
    } cases[] = {
        {L"a&b\nc", L"a&amp;b&#10;c"},
        {L"a\r\nb", L"a&#13;&#10;b"},
        {L"<x y=\"1\">", L"&lt;x y=&quot;1&quot;&gt;"},
        {L"5\x00B0", L"5&#176;"},
        {L"\x4E2D ' \t", L"\x4E2D ' \t"},
        {L"", L""},
        // Characters XML 1.0 cannot hold become U+FFFD; a whole surrogate pair stays.
        {L"a\x0001"
         L"b\x001F\x0008\x000B\x000C",
         L"a\xFFFD"
         L"b\xFFFD\xFFFD\xFFFD\xFFFD"},
        {L"\xD83D\xDE00 \xD83Dx \xDE00y \xDBFF\xD800\xDC00",
         L"\xD83D\xDE00 \xFFFDx \xFFFDy \xFFFD\xD800\xDC00"},
        {L"\xFFFE\xFFFF\xFFFD\xFFFC", L"\xFFFD\xFFFD\xFFFD\xFFFC"},
        {L"end\xD800", L"end\xFFFD"},
    };
    for (auto& c : cases) {
        TextBuffer text;
        ASSERT_TRUE(EscapeXml(c.in, text));
        EXPECT_STREQ(text.text, c.out);
        // The escaped text lives in the buffer, so it is released only after the comparison.
        text.Free();
    }
}

TEST(XmlWriter, HeaderItemAndFooter) {
    ExportTestList list(ThreeColumns());
    list.Add({L"Ann", L"", L"x<y"});
    // Elements follow the displayed order, here column 2, then 0, then 1. The empty value in
    // column 1 still gets its pair of tags.
    list.ShowColumns({2, 0, 1});
    EXPECT_EQ(CaptureOutput([&](OutputFile& f) { EXPECT_EQ(list.WriteXmlHeader(f), 1); }),
              Utf16(L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n<test_log>\r\n"));
    EXPECT_EQ(CaptureOutput([&](OutputFile& f) { EXPECT_EQ(list.WriteXmlFooter(f), 1); }),
              Utf16(L"</test_log>\r\n"));
    EXPECT_EQ(WriteFirstItem(list, Xml),
              Utf16(L"<item>\r\n<chat_text>x&lt;y</chat_text>\r\n<name>Ann</name>\r\n"
                    L"<action_time></action_time>\r\n</item>\r\n"));
    // With no column shown, an item keeps its own tags with nothing between them.
    list.ShowColumns({});
    EXPECT_EQ(WriteFirstItem(list, Xml), Utf16(L"<item>\r\n</item>\r\n"));
}

// An element is never cut: a long value keeps its end tag.
TEST(XmlWriter, LongValuesStayWhole) {
    ExportTestList list({{L"T", L"T", 1, 1, nullptr}});
    // Each "&" grows to five characters, so the element holds 45000, far beyond the 8191 at which
    // WriteFormattedLine cuts.
    std::wstring value(9000, L'&');
    list.Add({value});
    std::wstring escaped;
    for (int i = 0; i < 9000; i++)
        escaped += L"&amp;";
    EXPECT_EQ(WriteFirstItem(list, Xml), Utf16(L"<item>\r\n<t>" + escaped + L"</t>\r\n</item>\r\n"));
}

// Writes an XML export with Chinese texts and markup characters, and beside it what a parser
// must read from it: the root tag, then per item one line per element (tag and text, UTF-8 in
// hex). With CQ_XML_SAMPLE set (a host path) the files go there for the parsers' check.
TEST(XmlFile, WritesSampleForParsers) {
    ExportTestList list({{L"\x8BB0\x5F55\x53F7", L"\x8BB0\x5F55\x53F7", 1, 1, nullptr},
                         {L"Chat Message", L"Chat Message", 1, 1, nullptr},
                         {L"A/B c", L"A/B c", 1, 1, nullptr},
                         {L"\x6587\x4EF6\x540D", L"\x6587\x4EF6\x540D", 1, 1, nullptr}});
    // The root name goes through the same conversion as the titles: the blank becomes an
    // underscore and the "S" is lowered.
    list.xmlRoot = L"Skype \x65E5\x5FD7";
    std::vector<std::vector<std::wstring>> rows = {
        {L"1", L"\x4F60\x597D <b>&amp;</b> \"q\" 'a' 20\x00B0", L"", L"\x62A5\x544A.txt"},
        {L"2", L"line one\r\nline two\nline three", L" lead", L"a<b>c&d"},
        {L"3", L"\xD83D\xDE00 smile > \x4E2D\x6587", L"\t", L""},
        {L"4", L"bell\x0007 esc\x001B nul-ish\x0001 vt\x000B", L"lone \xD800 and \xDFFF", L"\xFFFE\xFFFF"},
    };
    // The list must get the raw texts first, because the last row is replaced afterwards by what a
    // parser reads from it.
    for (auto& r : rows)
        list.Add({r[0], r[1], r[2], r[3]});
    // What a parser reads: the characters XML cannot hold as U+FFFD.
    rows[3] = {L"4", L"bell\xFFFD esc\xFFFD nul-ish\xFFFD vt\xFFFD", L"lone \xFFFD and \xFFFD",
               L"\xFFFD\xFFFD"};

    TestFolder folder(L"xml");
    std::wstring xmlPath = folder.File(L"sample.xml");
    std::wstring expectedPath = folder.File(L"sample.expected");
    if (const char* sample = std::getenv("CQ_XML_SAMPLE")) {
        xmlPath = HostPathToWindows(sample);
        expectedPath = xmlPath + L".expected";
    }
    ASSERT_EQ(ExportAllItems(list, Xml, xmlPath.c_str()), 1);

    // Hex keeps each element on one line of the expected file even when its value holds line
    // breaks, tabs or a leading blank.
    std::string expected = "root " + Hex(L"skype_\x65E5\x5FD7") + "\n";
    // The element names that the four titles must become, in column order.
    const wchar_t* tags[] = {L"\x8BB0\x5F55\x53F7", L"chat_message", L"a_b_c", L"\x6587\x4EF6\x540D"};
    for (auto& r : rows) {
        expected += "item\n";
        for (int i = 0; i < 4; i++)
            expected += Hex(tags[i]) + " " + Hex(r[static_cast<size_t>(i)]) + "\n";
    }
    ASSERT_TRUE(WriteWholeFile(expectedPath, expected));

    // Only the mark and the declaration are compared here; the items are described by the expected
    // file.
    std::string bytes = ReadWholeFile(xmlPath);
    ASSERT_EQ(bytes.substr(0, 2), kMark);
    std::string declaration = Utf16(L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n");
    EXPECT_EQ(bytes.substr(2, declaration.size()), declaration);
}
