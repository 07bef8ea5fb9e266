// The writers with the program's own list: the log columns' built-in titles as XML tags, the
// translated titles in the HTML header and the log list's page frame.
#include "export/SaveItems.h"

#include "export/ExportFormat.h"
#include "export/WebSite.h"
#include "export/XmlWriter.h"
#include "lang/LanguageFile.h"
#include "logs/LogListView.h"
#include "res/resource.h"

#include "tests/export/ExportTestList.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

// The program's log list with one chat message in it, delivered through the list's sink. The item
// is cleared first so that the fields not set here have defined values. The message holds an
// ampersand and a line feed, which each format treats differently.
struct LoadedLogList {
    LoadedLogList() {
        list.InitializeLogList(nullptr, 1);
        LogItem item;
        ClearLogItem(item);
        item.id = 7;
        item.actionType = ChatMessage;
        item.userName = "ann";
        item.displayName = "Ann \xE5\xBC\xA0"; // Ann 张
        item.chatId = "#ann/$bo;1";
        item.chatMessage = "a&b\nc";
        list.sink.ReceiveItem(item);
    }

    // Returns the whole file, including the byte order mark that the captured writes of the other
    // tests do not have. The result is checked with EXPECT because ASSERT needs a function
    // returning void.
    std::string Export(int format) {
        TestFolder folder(L"log");
        std::wstring path = folder.File(L"log.out");
        EXPECT_EQ(ExportAllItems(list, format, path.c_str()), 1);
        return ReadWholeFile(path);
    }

    // Returns a copy, since the cell text may lie in the local buffer.
    std::wstring Cell(int column) {
        wchar_t buffer[kTextBufferSize];
        return list.GetItemAt(0)->GetCellText(column, buffer);
    }

    LogListView list;
};

} // namespace

TEST(LogListExport, XmlTagsComeFromTheBuiltInTitles) {
    LoadedLogList log;
    ASSERT_EQ(log.list.itemCount, 1);
    // In column order, so that tags[n] encloses Cell(n).
    const wchar_t* tags[] = {
        L"\x8BB0\x5F55\x53F7",       L"\x64CD\x4F5C\x7C7B\x578B", L"\x64CD\x4F5C\x65F6\x95F4",
        L"\x7528\x6237\x59D3\x540D", L"\x663E\x793A\x540D\x79F0", L"\x957F\x5EA6",
        L"\x804A\x5929\x4FE1\x606F", L"\x804A\x5929id",           L"\x6587\x4EF6\x540D"};
    std::wstring expected =
        L"<?xml version=\"1.0\"  encoding=\"UTF-16\" ?>\r\n<skype_\x65E5\x5FD7>\r\n<item>\r\n";
    for (int column = 0; column < 9; column++) {
        TextBuffer escaped;
        // The expected cells come from the list itself and go through EscapeXml, so this test
        // covers the tags and their order, not how a cell is formatted or escaped.
        ASSERT_TRUE(EscapeXml(log.Cell(column).c_str(), escaped));
        expected += std::wstring(L"<") + tags[column] + L">" + escaped.text + L"</" + tags[column] + L">\r\n";
        escaped.Free();
    }
    expected += L"</item>\r\n</skype_\x65E5\x5FD7>\r\n";
    EXPECT_EQ(log.Export(Xml), kMark + Utf16(expected));
    // Confirms that column 6 is the raw message; the HTML test relies on that index.
    EXPECT_EQ(log.Cell(6), L"a&b\nc");
}

TEST(LogListExport, HtmlPageWithTheTranslatedTitles) {
    LoadedLogList log;
    std::wstring title = GetString(IDS_REPORT_TITLE);
    // An empty title would let the comparison below pass on a page without one.
    ASSERT_FALSE(title.empty());
    std::wstring expected = std::wstring(L"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\r\n") +
                            L"<html><head><title>" + title + L"</title></head>\r\n<body>\r\n <h3>" + title +
                            L"</h3>\r\n<br><h4>" + GetString(IDS_CREATED_WITH) + L" <a href=\"" +
                            kWebSiteAddress + L"\" target=\"newwin\">Chronoquaint</a></h4><p>" +
                            L"<table border=\"1\" cellpadding=\"5\"><tr bgcolor=\"E0E0E0\">\r\n";
    // The column title strings have consecutive ids in column order, so the first id plus the
    // index finds each one.
    for (int column = 0; column < 9; column++)
        expected += std::wstring(L"<th>") + GetString(IDS_COLUMN_RECORD_NUMBER + column) + L"\r\n";
    expected += L"<tr>";
    for (int column = 0; column < 9; column++) {
        // Only the message has characters to escape, so its markup is spelled out. Other cells are
        // taken as they are, with empty ones replaced by the blank-cell entity.
        std::wstring cell = column == 6 ? L"a&amp;b<br>c" : log.Cell(column);
        if (cell.empty())
            cell = L"&nbsp;";
        expected += L"<td bgcolor=#FFFFFF nowrap>" + cell;
    }
    expected += L"\r\n</table>\r\n\r\n</body></html>";
    EXPECT_EQ(log.Export(HtmlHorizontal), kMark + Utf16(expected));
}

TEST(LogListExport, TextTitlesArePaddedTo18) {
    LoadedLogList log;
    std::wstring ruler = std::wstring(50, L'=') + L"\r\n";
    std::wstring expected = ruler;
    for (int column = 0; column < 9; column++) {
        std::wstring title = GetString(IDS_COLUMN_RECORD_NUMBER + column);
        ASSERT_FALSE(title.empty());
        // Pads with spaces up to 18 and never shortens: a title of 4 characters gets 14 spaces
        // before the colon, a longer one is kept whole.
        title.resize(title.size() < 18 ? 18 : title.size(), L' ');
        // The message's line feed goes into the text file unchanged, so that cell spans two lines.
        expected += title + L": " + log.Cell(column) + L"\r\n";
    }
    expected += ruler + L"\r\n";
    EXPECT_EQ(log.Export(Text), kMark + Utf16(expected));
}
