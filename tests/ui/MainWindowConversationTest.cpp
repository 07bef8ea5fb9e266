// One conversation at a time on the real main window: the rows of a chat and of a call's user
// name, the status text that names it, the command states, and that a reload, the kind filters,
// sorting, Find and the save keep to what is shown until every conversation is shown again.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/BoundedText.h"
#include "report/FindDialog.h"
#include "res/resource.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowReading.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// Two chats of alice's, one of carol's and one that erin writes in; erin's two calls and her
// transfer, dave's transfer, and a call without a user name.
bool BuildConversationProfile(const std::wstring& folder) {
    return BuildMainDb(
        folder + L"\\main.db",
        "INSERT INTO CallMembers (id, call_name, identity, dispname, call_duration, type) VALUES"
        " (11, '1-1330000300', 'erin', 'Erin', 95, 1),"
        " (13, '1-1330000400', 'erin', 'Erin', 30, 2),"
        " (14, '1-1330000500', '', '', 10, 1);"
        "INSERT INTO Transfers (id, type, partner_handle, partner_dispname, starttime, filepath, filesize)"
        " VALUES (12, 2, 'erin', 'Erin', 1330000200, 'C:\\files\\plan.txt', '10'),"
        " (15, 1, 'dave', 'Dave', 1330000250, 'C:\\files\\photo.jpg', '20');"
        "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
        " (1, 1330000000, 'alice', 'Alice', 'hello', '#alice/$bob;1', 3),"
        " (2, 1330000100, 'bob', 'Bob', 'second', '#alice/$bob;1', 3),"
        " (3, 1330000050, 'carol', 'Carol', 'third', '#carol/$bob;2', 3),"
        " (4, 1330000150, 'alice', 'Alice', 'fourth', '#alice/$bob;1', 3),"
        " (5, 1330000160, 'erin', 'Erin', 'chat with erin', '#erin/$bob;3', 3);");
}

struct MainWindowConversation : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildConversationProfile(profile.Path()));
    }
    void TearDown() override { DeleteConfigFile(); }
    std::wstring Arguments() { return L"/logsfolder \"" + profile.Path() + L"\""; }

    TestFolder profile{L"conversation"};
};

// The record numbers of the rows, top to bottom.
std::vector<std::wstring> Records(OpenWindow& w) {
    std::vector<std::wstring> texts;
    for (int row = 0; row < w.Rows(); row++)
        texts.push_back(w.Cell(row, 0));
    return texts;
}

int RowOfRecord(OpenWindow& w, const wchar_t* record) {
    for (int row = 0; row < w.Rows(); row++) {
        if (w.Cell(row, 0) == record)
            return row;
    }
    return -1;
}

using RecordList = std::vector<std::wstring>;
const RecordList kEveryRecord = {L"1", L"2", L"3", L"4", L"5", L"11", L"12", L"13", L"14", L"15"};

TEST_F(MainWindowConversation, ShowsTheConversationOfThePickedRowAndEverythingAgain) {
    struct {
        const char* what;
        const wchar_t* picked;
        RecordList shown;
        const wchar_t* status;
    } cases[] = {
        // The picked row is the one selected, in the conversation and back among every row.
        {"a chat, by its chat id", L"2", {L"1", L"2", L"4"}, L"只显示会话 Alice: 3 项目(s),选定 1 "},
        {"a call, by the user name", L"13", {L"11", L"12", L"13"}, L"只显示会话 Erin: 3 项目(s),选定 1 "},
        {"a transfer, by the user name", L"15", {L"15"}, L"只显示会话 Dave: 1 项目(s),选定 1 "},
    };
    OpenWindow w(Arguments());
    HMENU popup = GetSubMenu(w.main->popupMenu, 0);
    ASSERT_EQ(Records(w), kEveryRecord);
    for (const auto& c : cases) {
        w.Select({RowOfRecord(w, c.picked)});
        w.main->UpdateCommandStates(popup);
        for (HMENU menu : {w.main->mainMenu, popup}) {
            EXPECT_FALSE(w.MenuGrayed(menu, IDM_SHOW_CONVERSATION)) << c.what;
            EXPECT_TRUE(w.MenuGrayed(menu, IDM_SHOW_ALL_CONVERSATIONS)) << c.what;
        }

        w.Command(IDM_SHOW_CONVERSATION);
        EXPECT_EQ(Records(w), c.shown) << c.what;
        EXPECT_EQ(w.Status(), c.status) << c.what;
        EXPECT_TRUE(w.main->list.IsRowSelected(RowOfRecord(w, c.picked))) << c.what;
        w.main->UpdateCommandStates(popup);
        for (HMENU menu : {w.main->mainMenu, popup})
            EXPECT_FALSE(w.MenuGrayed(menu, IDM_SHOW_ALL_CONVERSATIONS)) << c.what;

        w.Command(IDM_SHOW_ALL_CONVERSATIONS);
        EXPECT_EQ(Records(w), kEveryRecord) << c.what;
        EXPECT_EQ(w.Status(), L"10 项目(s),选定 1 ") << c.what;
        EXPECT_TRUE(w.main->list.IsRowSelected(RowOfRecord(w, c.picked))) << c.what;
        w.main->UpdateCommandStates(popup);
        EXPECT_TRUE(w.MenuGrayed(w.main->mainMenu, IDM_SHOW_ALL_CONVERSATIONS)) << c.what;
    }
}

// The records of the selected rows, top to bottom, and the focused row's record.
RecordList SelectedRecords(OpenWindow& w) {
    RecordList texts;
    for (int row = 0; row < w.Rows(); row++) {
        if (w.main->list.IsRowSelected(row))
            texts.push_back(w.Cell(row, 0));
    }
    return texts;
}

std::wstring FocusedRecord(OpenWindow& w) {
    int row = w.main->list.GetFocusedRow();
    return row >= 0 ? w.Cell(row, 0) : L"";
}

// The rows that stay keep their selection, however it was made; the rows that leave take theirs
// with them, and do not bring it back when every conversation is shown again.
TEST_F(MainWindowConversation, TheRowsThatStayKeepTheirSelection) {
    struct {
        const char* what;
        RecordList selected; // empty: every row, with Select All
        const wchar_t* focused;
        RecordList shown;
        RecordList selectedShown;
        const wchar_t* status;
    } cases[] = {
        {"three rows of a chat and a call, a chat row focused",
         {L"1", L"2", L"4", L"11"},
         L"2",
         {L"1", L"2", L"4"},
         {L"1", L"2", L"4"},
         L"只显示会话 Alice: 3 项目(s),选定 3 "},
        {"rows of two chats and two calls, a call focused",
         {L"1", L"2", L"11", L"13"},
         L"11",
         {L"11", L"12", L"13"},
         {L"11", L"13"},
         L"只显示会话 Erin: 3 项目(s),选定 2 "},
        {"the focused row not selected: the first selected one is picked",
         {L"3", L"5"},
         L"1",
         {L"3"},
         {L"3"},
         L"只显示会话 Carol: 1 项目(s),选定 1 "},
        {"every row, by Select All",
         {},
         L"4",
         {L"1", L"2", L"4"},
         {L"1", L"2", L"4"},
         L"只显示会话 Alice: 3 项目(s),选定 3 "},
    };
    OpenWindow w(Arguments());
    ASSERT_EQ(Records(w), kEveryRecord);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.Select({});
        if (c.selected.empty())
            w.Command(IDM_SELECT_ALL);
        for (const std::wstring& record : c.selected)
            w.main->list.SetRowState(RowOfRecord(w, record.c_str()), LVIS_SELECTED, LVIS_SELECTED);
        w.main->list.SetRowState(RowOfRecord(w, c.focused), LVIS_FOCUSED, LVIS_FOCUSED);
        w.Pump();

        w.Command(IDM_SHOW_CONVERSATION);
        EXPECT_EQ(Records(w), c.shown);
        EXPECT_EQ(SelectedRecords(w), c.selectedShown);
        EXPECT_EQ(w.main->list.GetSelectedCount(), static_cast<int>(c.selectedShown.size()));
        EXPECT_EQ(FocusedRecord(w),
                  c.selectedShown.size() == 1 ? c.selectedShown[0] : std::wstring(c.focused));
        EXPECT_EQ(w.Status(), c.status);

        w.Command(IDM_SHOW_ALL_CONVERSATIONS);
        EXPECT_EQ(Records(w), kEveryRecord);
        EXPECT_EQ(SelectedRecords(w), c.selectedShown);
    }
}

// Without a selected row, or on a row that names no conversation, there is nothing to show.
TEST_F(MainWindowConversation, NeedsARowThatNamesAConversation) {
    OpenWindow w(Arguments());
    HMENU popup = GetSubMenu(w.main->popupMenu, 0);
    w.Select({});
    w.main->UpdateCommandStates(popup);
    EXPECT_TRUE(w.MenuGrayed(w.main->mainMenu, IDM_SHOW_CONVERSATION));
    EXPECT_TRUE(w.MenuGrayed(popup, IDM_SHOW_CONVERSATION));
    w.Command(IDM_SHOW_CONVERSATION);
    EXPECT_EQ(Records(w), kEveryRecord);

    w.Select({RowOfRecord(w, L"14")}); // a call without a user name
    w.main->UpdateCommandStates(popup);
    EXPECT_TRUE(w.MenuGrayed(popup, IDM_SHOW_CONVERSATION));
    w.Command(IDM_SHOW_CONVERSATION);
    EXPECT_EQ(Records(w), kEveryRecord);
    EXPECT_EQ(w.Status(), L"10 项目(s),选定 1 ");
}

TEST_F(MainWindowConversation, ReloadKindFiltersSortFindAndSaveKeepToTheConversation) {
    OpenWindow w(Arguments());
    w.Select({RowOfRecord(w, L"4")});
    w.Command(IDM_SHOW_CONVERSATION);
    ASSERT_EQ(Records(w), (RecordList{L"1", L"2", L"4"}));

    // F5 reads the history again; the conversation is found in the new load by its chat id.
    w.Command(IDM_REFRESH);
    EXPECT_EQ(Records(w), (RecordList{L"1", L"2", L"4"}));
    EXPECT_EQ(w.Status(), L"只显示会话 Alice: 3 项目(s),选定 1 ");

    // Without chat messages the conversation has no entries, and they come back with them.
    w.Command(IDM_SHOW_CHAT_MESSAGES);
    EXPECT_EQ(w.Rows(), 0);
    EXPECT_EQ(w.Status(), L"只显示会话 Alice: 0 项目(s)");
    w.Command(IDM_SHOW_CHAT_MESSAGES);
    EXPECT_EQ(Records(w), (RecordList{L"1", L"2", L"4"}));

    // A click on the sorted column sorts what is shown the other way.
    NMLISTVIEW click = {};
    click.hdr.hwndFrom = w.List();
    click.hdr.idFrom = IDC_LOG_LIST;
    click.hdr.code = LVN_COLUMNCLICK;
    click.iItem = -1;
    click.iSubItem = 0;
    SendMessageW(w.main->window, WM_NOTIFY, IDC_LOG_LIST, reinterpret_cast<LPARAM>(&click));
    w.Pump();
    EXPECT_EQ(Records(w), (RecordList{L"4", L"2", L"1"}));

    // Find looks only at the rows shown.
    auto find = [&](const wchar_t* what) {
        // The dialog writes what it is asked into the list's own find text.
        CopyText(w.main->list.findText, what);
        FINDREPLACEW request = {};
        request.lStructSize = sizeof(request);
        request.Flags = FR_DOWN;
        request.lpstrFindWhat = w.main->list.findText;
        request.wFindWhatLen = kFindTextSize - 1;
        return FindNext(w.main->list, w.main->window, &request);
    };
    EXPECT_FALSE(find(L"third"));
    EXPECT_FALSE(find(L"plan.txt"));
    EXPECT_TRUE(find(L"second"));
    EXPECT_EQ(w.main->list.GetSelectedCount(), 1);
    EXPECT_EQ(w.Cell(1, 0), L"2");
    EXPECT_TRUE(w.main->list.IsRowSelected(1));

    // Select All and save: the conversation's entries, in the order shown, and nothing else.
    w.Command(IDM_SELECT_ALL);
    std::wstring target = profile.File(L"conversation.txt");
    {
        ModalAnswer answer([&](HWND dialog) {
            if (GetDlgItem(dialog, 0x47C)) {
                SetDlgItemTextW(dialog, 0x47C, target.c_str());
                SendDlgItemMessageW(dialog, 0x470, CB_SETCURSEL, 0, 0); // plain text
                SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK),
                             reinterpret_cast<LPARAM>(GetDlgItem(dialog, 0x470)));
                PressButton(dialog, IDOK);
            } else {
                PressButton(dialog, IDOK);
            }
        });
        w.Command(IDM_SAVE_SELECTED);
    }
    std::string bytes = ReadWholeFile(target);
    ASSERT_GE(bytes.size(), 2u);
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    size_t fourth = text.find(L"fourth");
    size_t second = text.find(L"second");
    size_t hello = text.find(L"hello");
    ASSERT_NE(fourth, std::wstring::npos);
    EXPECT_LT(fourth, second);
    EXPECT_LT(second, hello);
    EXPECT_NE(hello, std::wstring::npos);
    for (const wchar_t* other : {L"third", L"chat with erin", L"plan.txt", L"photo.jpg"})
        EXPECT_EQ(text.find(other), std::wstring::npos) << WideToUtf8(other);

    // Back to everything, still sorted the way the user chose.
    w.Command(IDM_SHOW_ALL_CONVERSATIONS);
    EXPECT_EQ(Records(w), (RecordList{L"15", L"14", L"13", L"12", L"11", L"5", L"4", L"3", L"2", L"1"}));
}

bool RowInView(OpenWindow& w, int row) {
    int top = static_cast<int>(SendMessageW(w.List(), LVM_GETTOPINDEX, 0, 0));
    int page = static_cast<int>(SendMessageW(w.List(), LVM_GETCOUNTPERPAGE, 0, 0));
    return row >= top && row < top + page;
}

// Both ways the picked row stays in view: its place in the conversation, then the conversation's
// place in the whole list.
TEST(MainWindowConversationView, ThePickedRowStaysInView) {
    DeleteConfigFile();
    TestFolder folder(L"twochats");
    std::string sql =
        "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type)"
        " VALUES ";
    for (int id = 1; id <= 120; id++) {
        sql += (id > 1 ? ", (" : "(") + std::to_string(id) + ", " + std::to_string(1330000000 + id) +
               ", 'alice', 'Alice', 'text', '" + (id % 2 ? "#alice/$bob;1" : "#alice/$carol;2") + "', 3)";
    }
    ASSERT_TRUE(BuildMainDb(folder.File(L"main.db"), sql + ";"));
    {
        OpenWindow w(L"/logsfolder \"" + folder.Path() + L"\"");
        ASSERT_EQ(w.Rows(), 120);
        SendMessageW(w.List(), LVM_ENSUREVISIBLE, 100, FALSE);
        w.Select({100}); // record 101, of the first chat
        ASSERT_TRUE(RowInView(w, 100));
        w.Command(IDM_SHOW_CONVERSATION);
        ASSERT_EQ(w.Rows(), 60);
        EXPECT_EQ(w.Cell(50, 0), L"101");
        EXPECT_TRUE(RowInView(w, 50));
        // The refresh focused the first row; the user picks the same entry again.
        w.Select({50});
        w.Command(IDM_SHOW_ALL_CONVERSATIONS);
        ASSERT_EQ(w.Rows(), 120);
        EXPECT_TRUE(RowInView(w, 100));
    }
    DeleteConfigFile();
}

// A folder chosen in the folder dialog is another history, even the same one chosen again.
TEST_F(MainWindowConversation, ChoosingAFolderShowsEveryConversation) {
    OpenWindow w(Arguments());
    w.Select({RowOfRecord(w, L"11")});
    w.Command(IDM_SHOW_CONVERSATION);
    ASSERT_EQ(Records(w), (RecordList{L"11", L"12", L"13"}));
    {
        ModalAnswer answer([](HWND dialog) { PressButton(dialog, IDOK); });
        w.Command(IDM_CHOOSE_LOGS_FOLDER);
        ASSERT_EQ(answer.captions.size(), 1u);
    }
    EXPECT_EQ(Records(w), kEveryRecord);
    EXPECT_EQ(w.Status(), L"10 项目(s),选定 1 ");
}

// A chat is named by its people or its own name rather than its long id; the first part widens
// to the text, and a name longer than the bar can show gives way to the counts, cut with an ellipsis.
TEST(MainWindowConversationName, TheFirstPartWidensAndALongNameIsCut) {
    DeleteConfigFile();
    TestFolder folder(L"longchat");
    const std::string chat =
        "19:0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef@thread.skype";
    const std::string group = "19:fedcba9876543210@thread.skype";
    ASSERT_TRUE(BuildMainDb(folder.File(L"main.db"),
                            "CREATE TABLE Conversations (id INTEGER PRIMARY KEY, identity TEXT, displayname TEXT);"
                            "INSERT INTO Conversations VALUES (1, '" + group + "', printf('%.120c', 'W'));"
                            "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname,"
                            " chatmsg_type) VALUES (1, 1330000000, 'alice', 'Alice Liu from the Shanghai office', "
                            "'one', '" + chat + "', 3),"
                            " (2, 1330000100, 'bob', 'Bob', 'two', '" + chat + "', 3),"
                            " (3, 1330000200, 'bob', 'Bob', 'three', '" + group + "', 3);"));
    const struct {
        int row;
        std::wstring start;
        bool cut;
    } cases[] = {
        {1, L"只显示会话 Alice Liu from the Shanghai office: 2 项目(s),选定 1 ", false},
        {2, L"只显示会话 WWWW", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        OpenWindow w(L"/logsfolder \"" + folder.Path() + L"\"");
        w.Select({c.row});
        w.Command(IDM_SHOW_CONVERSATION);
        std::wstring status = w.Status();
        EXPECT_EQ(0u, status.rfind(c.start, 0)) << WideToUtf8(status);
        const std::wstring counts = L"\x2026: 1 项目(s),选定 1 ";
        if (c.cut) {
            ASSERT_GE(status.size(), counts.size());
            EXPECT_EQ(counts, status.substr(status.size() - counts.size())) << WideToUtf8(status);
        }
        RECT part = {};
        SendMessageW(w.main->statusBar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        HDC dc = GetDC(w.main->statusBar);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(w.main->statusBar, WM_GETFONT, 0, 0)));
        SIZE extent = {};
        GetTextExtentPoint32W(dc, status.c_str(), static_cast<int>(status.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(w.main->statusBar, dc);
        EXPECT_LE(extent.cx, part.right - part.left);
        // Wider than the usual 300 pixels: the text needs it.
        EXPECT_GT(part.right - part.left, 300);
        w.Command(IDM_SHOW_ALL_CONVERSATIONS);
        SendMessageW(w.main->statusBar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        EXPECT_EQ(300, part.right);
    }
    DeleteConfigFile();
}

// The choice is not stored: the next start shows everything.
TEST_F(MainWindowConversation, ANewStartShowsEveryConversation) {
    {
        OpenWindow w(Arguments());
        w.Select({RowOfRecord(w, L"3")});
        w.Command(IDM_SHOW_CONVERSATION);
        ASSERT_EQ(Records(w), (RecordList{L"3"}));
    }
    OpenWindow w(Arguments());
    EXPECT_EQ(Records(w), kEveryRecord);
    EXPECT_EQ(w.Status(), L"10 项目(s),选定 1 ");
}

} // namespace
