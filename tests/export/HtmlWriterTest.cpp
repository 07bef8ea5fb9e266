/*
 * Compares the UTF-16LE output of the HTML writers with literal markup, from the small text
 * helpers up to the page frame. Helpers that fill a buffer are called directly, those that write
 * to an OutputFile run inside CaptureOutput, and item rows go through WriteFirstItem. The tests of
 * headers, items and pages build an ExportTestList, whose shown columns decide which cells appear
 * and in what order. Apart from the substring checks in TitlesAreEscaped, whole outputs are
 * compared, so even a changed quote or line break in the writers fails here.
 */
#include "export/HtmlWriter.h"

#include "export/ExportFormat.h"
#include "export/LogHtmlPage.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"

#include "tests/export/ExportTestList.h"

#include <gtest/gtest.h>

TEST(HtmlWriter, ColorToHexWritesRedGreenBlue) {
    struct {
        COLORREF in;
        // A COLORREF holds red in its lowest byte, so the bytes come out reversed: 0x123456 is red
        // 56, green 34, blue 12 and gives "563412". Zero keeps all six digits, and no "#" is
        // added.
        const wchar_t* out;
    } cases[] = {{0xE0E0E0, L"E0E0E0"}, {0x0000FF, L"FF0000"}, {0x123456, L"563412"}, {0, L"000000"}};
    for (auto& c : cases) {
        wchar_t hex[kColorHexSize];
        EXPECT_STREQ(ColorToHex(c.in, hex), c.out);
    }
}

// A line feed becomes a br tag while a carriage return stays as it is, so a CR LF pair gives the
// CR followed by one tag.
TEST(HtmlWriter, EscapeAndBlankCellRule) {
    struct {
        const wchar_t* in;
        const wchar_t* escaped;
        const wchar_t* cell; // after the blank-cell rule
    } cases[] = {
        {L"a&b\nc", L"a&amp;b<br>c", L"a&amp;b<br>c"},
        {L"a\r\nb", L"a\r<br>b", L"a\r<br>b"},
        {L"<i>\"x\"</i>", L"&lt;i&gt;&quot;x&quot;&lt;/i&gt;", L"&lt;i&gt;&quot;x&quot;&lt;/i&gt;"},
        {L"20\x00B0", L"20&deg;", L"20&deg;"},
        {L"", L"", L"&nbsp;"},
        {L" x", L" x", L" x&nbsp;"},
        {L"x ", L"x ", L"x "},
        {L"\x4E2D'\t", L"\x4E2D'\t", L"\x4E2D'\t"},
    };
    for (auto& c : cases) {
        TextBuffer text;
        ASSERT_TRUE(EscapeHtml(c.in, text));
        EXPECT_STREQ(text.text, c.escaped);
        // The rule works on the already escaped buffer, so the ampersand of its nbsp entity is not
        // escaped again. It fills an empty cell and adds the entity at the end of one that starts
        // with a space; a trailing space alone changes nothing.
        ASSERT_TRUE(ApplyBlankCellRule(text));
        EXPECT_STREQ(text.text, c.cell);
        text.Free();
    }
}

TEST(HtmlWriter, WrapCellTextFollowsTheStyle) {
    struct {
        // The second value is the text colour and the third the font size, and -1 in either leaves
        // that attribute out. With both at -1 there is no font tag at all. Size and colour share
        // one tag, with the bold tag inside it. The first value, the background, never shows in
        // the wrapped text.
        CellStyle style;
        const wchar_t* out;
    } cases[] = {
        {CellStyle{}, L"v"},
        {CellStyle{0xFFFFFF, static_cast<COLORREF>(-1), -1, false}, L"v"},
        {CellStyle{0xFFFFFF, static_cast<COLORREF>(-1), -1, true}, L"<b>v</b>"},
        {CellStyle{0xFFFFFF, 0x0000FF, -1, false}, L"<font color=\"#FF0000\">v</font>"},
        {CellStyle{0xFFFFFF, static_cast<COLORREF>(-1), 3, false}, L"<font size=\"3\">v</font>"},
        {CellStyle{0xFFFFFF, 0x00FF00, 2, true}, L"<font size=\"2\" color=\"#00FF00\"><b>v</b></font>"},
    };
    for (auto& c : cases) {
        TextBuffer text;
        ASSERT_TRUE(WrapCellText(c.style, L"v", text));
        EXPECT_STREQ(text.text, c.out);
        text.Free();
    }
}

TEST(HtmlWriter, PageHeadAndColumnHeader) {
    // The page head writes the title as it gets it, so "T<" stays raw and escaping is left to the
    // caller. The third text goes into the head before the title and the fourth after the body
    // tag; the space before h3 is there even when that text is empty.
    EXPECT_EQ(CaptureOutput([](OutputFile& f) { WriteHtmlPageHead(f, L"T<", L"", L""); }),
              Utf16(L"<html><head><title>T<</title></head>\r\n<body>\r\n <h3>T<</h3>\r\n"));
    EXPECT_EQ(CaptureOutput([](OutputFile& f) { WriteHtmlPageHead(f, L"T", L"M", L"R"); }),
              Utf16(L"<html><head>M<title>T</title></head>\r\n<body>\r\nR <h3>T</h3>\r\n"));

    ExportTestList list(
        {{L"A", L"A", 1, 1, nullptr}, {L"B&", L"B", 1, 1, L"30"}, {L"C", L"C", 1, 0, nullptr}});
    // Store column 2 comes first, so the header reads C, then B. Only B has an HTML width and gets
    // the attribute.
    list.ShowColumns({2, 1});
    EXPECT_EQ(CaptureOutput([&](OutputFile& f) {
                  WriteHtmlColumnHeader(f, list.columnDefs, list.visibleColumns, list.visibleColumnCount,
                                        0xE0E0E0, static_cast<COLORREF>(-1));
              }),
              Utf16(L"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n"
                    L"<th>C\r\n<th width=\"30\">B&amp;\r\n"));
    // A count of 1 stops after C although two columns are shown. A background of -1 drops the
    // bgcolor attribute, and a text colour puts the title in a font tag.
    EXPECT_EQ(
        CaptureOutput([&](OutputFile& f) {
            WriteHtmlColumnHeader(f, list.columnDefs, list.visibleColumns, 1, static_cast<COLORREF>(-1),
                                  0x0000FF);
        }),
        Utf16(L"<table border=\"1\" cellpadding=\"5\"><tr>\r\n<th><font color=\"#FF0000\">C</font>\r\n"));
}

TEST(HtmlWriter, ItemsInBothLayouts) {
    ExportTestList list(ThreeColumns());
    list.Add({L"Ann", L"", L"a&b\nc"});
    list.ShowColumns({2, 0, 1});
    // The message column is the one that may wrap, so its cell lacks nowrap in both layouts.
    EXPECT_EQ(WriteFirstItem(list, HtmlHorizontal),
              Utf16(L"<tr><td bgcolor=#FFFFFF>a&amp;b<br>c<td bgcolor=#FFFFFF nowrap>Ann"
                    L"<td bgcolor=#FFFFFF nowrap>&nbsp;\r\n"));
    EXPECT_EQ(WriteFirstItem(list, HtmlVertical),
              Utf16(L"<table border=\"1\" cellpadding=\"5\">\r\n"
                    L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Message</b><td bgcolor=#FFFFFF>a&amp;b<br>c\r\n"
                    L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>Name</b><td bgcolor=#FFFFFF nowrap>Ann\r\n"
                    L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>When</b><td bgcolor=#FFFFFF nowrap>&nbsp;\r\n"
                    L"</table><p>\r\n"));

    // Without visible columns the row or table is still opened and closed, so the markup around
    // the items stays balanced.
    list.ShowColumns({});
    EXPECT_EQ(WriteFirstItem(list, HtmlHorizontal), Utf16(L"<tr>\r\n"));
    EXPECT_EQ(WriteFirstItem(list, HtmlVertical),
              Utf16(L"<table border=\"1\" cellpadding=\"5\">\r\n</table><p>\r\n"));
}

// A cut line ends at 8191 characters, or earlier where the cut would split an entity, a tag or a
// surrogate pair.
TEST(HtmlWriter, CellLinesAreCutAt8191) {
    const std::wstring start = L"<td bgcolor=#FFFFFF nowrap>"; // 27 characters
    std::wstring entities;
    for (int i = 0; i < 3000; i++)
        entities += L"&amp;";
    const std::wstring pair = L"\xD83D\xDE00";
    // The limit counts the cell tag but not the "<tr>" before it or the line end after it, which
    // leaves 8191 - 27 = 8164 characters for the text. Four x and 1632 entities of 5 characters
    // fill that exactly. Without the x, 1632 entities end at 8187 and the 4 characters left cannot
    // hold another. After 8162 x only 2 remain: too few for the br tag, but just enough for a
    // surrogate pair.
    struct {
        const char* what;
        std::wstring cell;
        std::wstring line; // what is written of the cell's line
    } cases[] = {
        {"ends on a whole entity", std::wstring(4, L'x') + std::wstring(3000, L'&'),
         start + std::wstring(4, L'x') + entities.substr(0, 8160)},
        {"would end inside an entity", std::wstring(3000, L'&'), start + entities.substr(0, 8160)},
        {"would end inside a line break tag", std::wstring(8162, L'x') + L"\nmore",
         start + std::wstring(8162, L'x')},
        {"would end inside a pair", std::wstring(8163, L'x') + pair, start + std::wstring(8163, L'x')},
        {"the pair fits", std::wstring(8162, L'x') + pair + L"y", start + std::wstring(8162, L'x') + pair},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExportTestList list({{L"T", L"T", 1, 1, nullptr}});
        list.Add({c.cell});
        EXPECT_EQ(WriteFirstItem(list, HtmlHorizontal), Utf16(L"<tr>" + c.line + L"\r\n"));
    }
}

// Titles come from the string table or the translation file: escaped like cell texts.
TEST(HtmlWriter, TitlesAreEscaped) {
    ExportTestList list({{L"A<b>&c", L"A", 1, 1, nullptr}});
    list.Add({L"v"});
    list.ShowColumns({0});
    list.reportTitle = L"Log <of> A&B";
    EXPECT_EQ(
        WriteFirstItem(list, HtmlVertical),
        Utf16(L"<table border=\"1\" cellpadding=\"5\">\r\n"
              L"<tr><td bgcolor=\"E0E0E0\" nowrap><b>A&lt;b&gt;&amp;c</b><td bgcolor=#FFFFFF nowrap>v\r\n"
              L"</table><p>\r\n"));
    // WriteLogPageStart escapes the report title before it reaches the page head, which would
    // write it raw, so both the title tag and the heading are checked.
    std::string start =
        CaptureOutput([&](OutputFile& f) { WriteLogPageStart(list, f, HtmlHorizontal, L"", false); });
    EXPECT_NE(start.find(Utf16(L"<title>Log &lt;of&gt; A&amp;B</title>")), std::string::npos);
    EXPECT_NE(start.find(Utf16(L"<h3>Log &lt;of&gt; A&amp;B</h3>")), std::string::npos);
    EXPECT_NE(start.find(Utf16(L"<th>A&lt;b&gt;&amp;c\r\n")), std::string::npos);
}

// The page frame around the items, with and without the language file's charset and direction.
TEST(HtmlWriter, LogPageFrame) {
    ExportTestList list(ThreeColumns());
    list.ShowColumns({1, 0});
    std::wstring doctype = L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n";
    std::wstring credit = std::wstring(L"<br><h4>") + GetString(IDS_CREATED_WITH) + L" <a href=\"" +
                          kWebSiteAddress + L"\" target=\"newwin\">Chronoquaint</a></h4><p>";
    std::wstring header =
        L"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n<th>When\r\n<th>Name\r\n";
    std::wstring plainHead =
        L"<html><head><title>Test log</title></head>\r\n<body>\r\n <h3>Test log</h3>\r\n";
    std::wstring fullHead = L"<html><head><meta http-equiv='content-type' content='text/html;charset=big5'>"
                            L"<title>Test log</title></head>\r\n<body>\r\n"
                            L"<table dir=\"rtl\"><tr><td>\r\n <h3>Test log</h3>\r\n";
    // A null charset and an empty one both leave out the meta tag. Right-to-left wraps the page in
    // an outer table, which the page end has to close. The horizontal layout opens its item table
    // in the page start and closes it in the page end, while vertical items bring their own
    // tables; both calls therefore need the same format and direction.
    struct {
        int format;
        const wchar_t* charset;
        bool rtl;
        std::wstring start;
        std::wstring end;
    } cases[] = {
        {HtmlHorizontal, L"", false, doctype + plainHead + credit + header,
         L"</table>\r\n\r\n</body></html>"},
        {HtmlVertical, nullptr, false, doctype + plainHead + credit, L"\r\n</body></html>"},
        {HtmlHorizontal, L"big5", true, doctype + fullHead + credit + header,
         L"</table>\r\n</table>\r\n</body></html>"},
        {HtmlVertical, L"big5", true, doctype + fullHead + credit, L"</table>\r\n</body></html>"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(
            CaptureOutput([&](OutputFile& f) { WriteLogPageStart(list, f, c.format, c.charset, c.rtl); }),
            Utf16(c.start));
        EXPECT_EQ(CaptureOutput([&](OutputFile& f) { WriteLogPageEnd(f, c.format, c.rtl); }), Utf16(c.end));
    }
}
