// The search box on the real main window: typing narrows the rows key by key, the status bar
// counts them and names the query, Escape and Enter, Ctrl+E, F5 and the kind filters keep the
// query, a sort orders what is shown, the dates follow the time-zone option, and a save writes
// what is shown.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowReading.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// Four chat messages (one with markup, one at 04:00 on 1 March in the window's zone, eight hours
// east of GMT, which is still 29 February in GMT), a call and a sent file.
bool BuildSearchProfile(const std::wstring& folder) {
    return BuildMainDb(
        folder + L"\\main.db",
        "INSERT INTO CallMembers (id, call_name, identity, dispname, call_duration, type) VALUES"
        " (11, '1-1330000300', 'erin', 'Erin', 95, 1);"
        "INSERT INTO Transfers (id, type, partner_handle, partner_dispname, starttime, filepath, filesize)"
        " VALUES (12, 2, 'erin', 'Erin', 1330000200, 'C:\\files\\plan.txt', '10');"
        "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
        " (1, 1330000000, 'alice', 'Alice', 'hello <b>bold</b> world', '#alice/$bob;1', 3),"
        " (2, 1330000100, 'bob', 'Bob', 'help me', '#alice/$bob;1', 3),"
        " (3, 1330545600, 'carol', 'Carol', 'leap day', '#carol/$bob;2', 3),"
        " (4, 1330000150, 'erin', 'Erin', 'HELLO again', '#erin/$bob;3', 3);");
}

struct MainWindowSearch : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildSearchProfile(profile.Path()));
    }
    void TearDown() override { DeleteConfigFile(); }
    std::wstring Arguments() { return L"/logsfolder \"" + profile.Path() + L"\""; }
    TestFolder profile{L"search"};
};

using RecordList = std::vector<std::wstring>;

RecordList Records(OpenWindow& w) {
    RecordList texts;
    for (int row = 0; row < w.Rows(); row++)
        texts.push_back(w.Cell(row, 0));
    return texts;
}

HWND Box(OpenWindow& w) {
    return GetDlgItem(w.main->window, IDC_SEARCH_BOX);
}

// Characters as the keyboard gives them to the box, one at a time, after its text.
void Type(OpenWindow& w, const wchar_t* text) {
    int end = GetWindowTextLengthW(Box(w));
    SendMessageW(Box(w), EM_SETSEL, static_cast<WPARAM>(end), end);
    for (const wchar_t* at = text; *at; at++) {
        SendMessageW(Box(w), WM_CHAR, *at, 1);
        w.Pump();
    }
}

void Key(OpenWindow& w, WPARAM key) {
    SendMessageW(Box(w), WM_KEYDOWN, key, 1);
    w.Pump();
}

void SetQuery(OpenWindow& w, const wchar_t* text) {
    SetWindowTextW(Box(w), text);
    w.Pump();
}

TEST_F(MainWindowSearch, TypingNarrowsTheRowsAndEscapeBringsThemBack) {
    OpenWindow w(Arguments());
    ASSERT_TRUE(Box(w));
    ASSERT_EQ(6, w.Rows());
    const std::wstring everything = w.Status();
    const struct {
        const wchar_t* typed;
        RecordList shown;
        const wchar_t* status;
    } keys[] = {
        {L"h", {L"1", L"2", L"4"}, L"3 项目(s),选定 1 ,查询: h"},
        {L"e", {L"1", L"2", L"4"}, L"3 项目(s),选定 1 ,查询: he"},
        {L"l", {L"1", L"2", L"4"}, L"3 项目(s),选定 1 ,查询: hel"},
        {L"l", {L"1", L"4"}, L"2 项目(s),选定 1 ,查询: hell"},
        {L" ", {L"1", L"4"}, L"2 项目(s),选定 1 ,查询: hell "},
        {L"-", {L"1", L"4"}, L"2 项目(s),选定 1 ,查询: hell -"},
        {L"w", {L"4"}, L"1 项目(s),选定 1 ,查询: hell -w"},
    };
    for (const auto& key : keys) {
        Type(w, key.typed);
        EXPECT_EQ(key.shown, Records(w)) << WideToUtf8(key.typed);
        EXPECT_EQ(key.status, w.Status());
    }
    // Markup is never searched; its text is.
    SetQuery(w, L"<b>");
    EXPECT_EQ(0, w.Rows());
    SetQuery(w, L"bold");
    EXPECT_EQ((RecordList{L"1"}), Records(w));
    SetQuery(w, L"type:file OR from:carol");
    EXPECT_EQ((RecordList{L"3", L"12"}), Records(w));
    // A date that is none: nothing shown, and the term named.
    SetQuery(w, L"date:2012-13");
    EXPECT_EQ(0, w.Rows());
    EXPECT_EQ(L"0 项目(s),查询出错: date:2012-13 不是日期", w.Status());

    Key(w, VK_ESCAPE);
    EXPECT_EQ(0, GetWindowTextLengthW(Box(w)));
    EXPECT_EQ(6, w.Rows());
    EXPECT_EQ(everything, w.Status());
}

TEST_F(MainWindowSearch, FocusKeysReloadFiltersSortAndDatesKeepTheQuery) {
    OpenWindow w(Arguments());
    w.Command(IDM_FOCUS_SEARCH, 1);
    EXPECT_EQ(Box(w), GetFocus());
    Type(w, L"e");
    Key(w, VK_RETURN);
    EXPECT_EQ(w.List(), GetFocus());
    RecordList withE = {L"1", L"2", L"3", L"4", L"11", L"12"}; // help me, leap day, Erin
    EXPECT_EQ(withE, Records(w));

    SetQuery(w, L"hel");
    w.Command(IDM_REFRESH);
    EXPECT_EQ((RecordList{L"1", L"2", L"4"}), Records(w));
    EXPECT_EQ(L"3 项目(s),选定 1 ,查询: hel", w.Status());
    // The kind filters narrow what the query sees.
    w.Command(IDM_SHOW_CHAT_MESSAGES);
    EXPECT_EQ(0, w.Rows());
    w.Command(IDM_SHOW_CHAT_MESSAGES);
    EXPECT_EQ((RecordList{L"1", L"2", L"4"}), Records(w));

    // A click on the sorted column orders what is shown; the next key keeps that order.
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = w.List();
    click.hdr.idFrom = IDC_LOG_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    SendMessageW(w.main->window, WM_NOTIFY, IDC_LOG_LIST, reinterpret_cast<LPARAM>(&click));
    w.Pump();
    EXPECT_EQ((RecordList{L"4", L"2", L"1"}), Records(w));
    Type(w, L"l");
    EXPECT_EQ((RecordList{L"4", L"1"}), Records(w));
    SetQuery(w, L"");
    EXPECT_EQ((RecordList{L"12", L"11", L"4", L"3", L"2", L"1"}), Records(w));

    // 04:00 on 1 March here is 20:00 on 29 February in GMT.
    SetQuery(w, L"date:2012-03");
    EXPECT_EQ((RecordList{L"3"}), Records(w));
    w.Command(IDM_SHOW_TIME_IN_GMT);
    EXPECT_EQ(0, w.Rows());
    SetQuery(w, L"date:2012-02-29");
    EXPECT_EQ((RecordList{L"3"}), Records(w));
    w.Command(IDM_SHOW_TIME_IN_GMT);
    EXPECT_EQ(0, w.Rows());
}

TEST_F(MainWindowSearch, SaveWritesWhatIsShown) {
    OpenWindow w(Arguments());
    SetQuery(w, L"hello OR plan");
    ASSERT_EQ((RecordList{L"1", L"4", L"12"}), Records(w));
    w.Command(IDM_SELECT_ALL);
    std::wstring target = profile.File(L"shown.txt");
    {
        ModalAnswer answer([&](HWND dialog) {
            if (GetDlgItem(dialog, 0x47C)) {
                SetDlgItemTextW(dialog, 0x47C, target.c_str());
                SendDlgItemMessageW(dialog, 0x470, CB_SETCURSEL, 0, 0); // plain text
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, 0x470)));
            }
            PressButton(dialog, IDOK);
        });
        w.Command(IDM_SAVE_SELECTED);
    }
    std::string bytes = ReadWholeFile(target);
    ASSERT_GE(bytes.size(), 2u);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    for (const wchar_t* shown : {L"hello <b>bold</b> world", L"HELLO again", L"plan.txt"})
        EXPECT_NE(text.find(shown), std::wstring::npos) << WideToUtf8(shown);
    for (const wchar_t* hidden : {L"help me", L"leap day"})
        EXPECT_EQ(text.find(hidden), std::wstring::npos) << WideToUtf8(hidden);
}

} // namespace
