// The save dialog's type list and the save of the selected rows through the real dialog of the
// real main window: the seven formats keep their places (the stored SaveFilterIndex is the format)
// and the UTF-8 comma-delimited file comes after them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/ExportFormat.h"
#include "export/WindowActions.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// The dialog's file name box and its type list.
constexpr int kFileNameBox = 0x47C;
constexpr int kTypeList = 0x470;

TEST(SaveDialog, FilterListKeepsTheSevenFormatsAndAddsUtf8AfterThem) {
    wchar_t filters[kFilterListSize];
    int used = BuildSaveFilterList(filters);
    std::vector<std::wstring> parts;
    for (int at = 0; at < used - 1; at += static_cast<int>(parts.back().size()) + 1)
        parts.push_back(filters + at);
    const struct {
        int format;
        int description;
        const wchar_t* pattern;
    } expected[] = {
        {Text, IDS_FILTER_TEXT, L"*.txt"},
        {TabDelimited, IDS_FILTER_TAB, L"*.txt"},
        {Tabular, IDS_FILTER_TABULAR, L"*.txt"},
        {CommaDelimited, IDS_FILTER_COMMA, L"*.csv"},
        {HtmlHorizontal, IDS_FILTER_HTML_HORIZONTAL, L"*.htm;*.html"},
        {HtmlVertical, IDS_FILTER_HTML_VERTICAL, L"*.htm;*.html"},
        {Xml, IDS_FILTER_XML, L"*.xml"},
        {CommaDelimitedUtf8, IDS_FILTER_COMMA_UTF8, L"*.csv"},
    };
    ASSERT_EQ(parts.size(), 2 * std::size(expected));
    EXPECT_EQ(filters[used - 1], L'\0');
    for (const auto& e : expected) {
        // Entry n of the list (1-based) is format n.
        size_t entry = static_cast<size_t>(e.format - 1);
        EXPECT_EQ(parts[2 * entry], std::wstring(GetString(e.description)) + L" (" + e.pattern + L")");
        EXPECT_EQ(parts[2 * entry + 1], e.pattern);
    }
    EXPECT_STREQ(GetString(IDS_FILTER_COMMA_UTF8), L"\x9017\x53F7\x5206\x9694\x7684\x6587\x672C\x6587\x4EF6 (UTF-8)");
}

struct SaveDialogWindow : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildMainDb(
            profile.File(L"main.db"),
            "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
            " (1, 1330000000, 'ann', 'Ann', '\xE5\x93\x88 \xF0\x9F\x98\x82', '#ann/$1', 3),"
            " (2, 1330000100, 'bo', 'Bo', '\xE5\xA5\xBD\xEF\xBC\x8C\xE7\x9A\x84', '#bo/$2', 3);"));
    }
    void TearDown() override { DeleteConfigFile(); }

    TestFolder profile{L"save dialog"};
};

// The eighth entry writes UTF-8 with its mark, every character as it is; the choice is kept, and
// the next dialog starts on it.
TEST_F(SaveDialogWindow, Utf8CommaEntrySavesUnicodeAndIsRemembered) {
    OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"");
    ASSERT_EQ(w.Rows(), 2);
    w.Select({0, 1});
    std::wstring target = profile.File(L"saved.csv");
    {
        ModalAnswer answer([&](HWND dialog) {
            SetDlgItemTextW(dialog, kFileNameBox, target.c_str());
            SendDlgItemMessageW(dialog, kTypeList, CB_SETCURSEL, CommaDelimitedUtf8 - 1, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kTypeList, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, kTypeList)));
            PressButton(dialog, IDOK);
        });
        w.Command(IDM_SAVE_SELECTED);
        ASSERT_EQ(answer.captions.size(), 1u);
    }
    EXPECT_EQ(w.main->options->saveFilterIndex, static_cast<int>(CommaDelimitedUtf8));
    std::string bytes = ReadWholeFile(target);
    EXPECT_EQ(bytes.compare(0, 3, "\xEF\xBB\xBF"), 0);
    EXPECT_NE(bytes.find(",\xE5\x93\x88 \xF0\x9F\x98\x82,"), std::string::npos);
    EXPECT_NE(bytes.find(",\xE5\xA5\xBD\xEF\xBC\x8C\xE7\x9A\x84,"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");

    LRESULT shownType = -1;
    {
        ModalAnswer answer([&](HWND dialog) {
            shownType = SendDlgItemMessageW(dialog, kTypeList, CB_GETCURSEL, 0, 0);
            PressButton(dialog, IDCANCEL);
        });
        w.Command(IDM_SAVE_SELECTED);
    }
    EXPECT_EQ(shownType, CommaDelimitedUtf8 - 1);
}

} // namespace
