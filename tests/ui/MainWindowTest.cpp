// The real main window in the test process: layout, the first load, command states, filters, the
// time-zone toggle, sorting, accelerators, copy, save, reports, tooltips, the credit link and what
// is saved at the end.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "tests/support/BrowserRecording.h"
#include "tests/support/DbbWriter.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/WindowReading.h"
#include "tests/support/TestFolder.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// Gives each test its own folder with the five-entry database and no configuration file. The
// folder is a member, so it outlives the windows made in a test body, and those windows are gone
// before TearDown deletes the configuration file that their end may have written.
struct MainWindowTest : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildSmallProfile(profile.Path()));
    }
    void TearDown() override { DeleteConfigFile(); }
    std::wstring Arguments() { return L"/logsfolder \"" + profile.Path() + L"\""; }

    TestFolder profile{L"main"};
};

RECT ChildRect(HWND parent, HWND child) {
    RECT rect;
    GetWindowRect(child, &rect);
    // Null as the source means screen coordinates, and the RECT is converted in place as its two
    // corner points.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Reads from the top row down, so the result shows the current sort order as well as the contents.
std::vector<std::wstring> Column(OpenWindow& w, int column) {
    std::vector<std::wstring> texts;
    for (int row = 0; row < w.Rows(); row++)
        texts.push_back(w.Cell(row, column));
    return texts;
}

// A key press as the message loop hands it to the accelerators, with Ctrl held or not.
bool PressKey(OpenWindow& w, HACCEL table, WPARAM key, bool control) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // TranslateAcceleratorW takes Ctrl from the thread's key state and not from the message, so
    // the state is set before the call and released after it. 0x80 is the bit for a key that is
    // down.
    keys[VK_CONTROL] = control ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG message = {w.List(), WM_KEYDOWN, key, 1, 0, {}};
    bool taken = TranslateAcceleratorW(w.main->window, table, &message) != 0;
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    w.Pump();
    return taken;
}

// Answers the save dialog with a path, yes to the question whether to replace it, and OK to any
// other box.
ModalAnswer::Answer SaveAs(const std::wstring& path) {
    // The path is captured by value because the returned function runs later, when a box opens.
    // The boxes are told apart by their controls: the file name box marks the save dialog, a Yes
    // button the overwrite question.
    return [path](HWND dialog) {
        if (GetDlgItem(dialog, 0x47C)) {
            SetDlgItemTextW(dialog, 0x47C, path.c_str());
            PressButton(dialog, IDOK);
        } else if (GetDlgItem(dialog, IDYES)) {
            PressButton(dialog, IDYES);
        } else {
            PressButton(dialog, IDOK);
        }
    };
}

// The status text for five rows with none selected; a selection adds a second part behind it.
const wchar_t kStatusFive[] = L"5 项目(s)";

// The ids run on from firstId: (1, 2) gives 1 and 2, (10, 3) gives 10, 11 and 12, so two files of
// one test can be filled without sharing an id. Author and text are the same in each record.
std::string ChatRecords(uint32_t firstId, int count) {
    std::string bytes;
    for (int i = 0; i < count; i++)
        bytes += DbbRecord(firstId + i, DbbText(1000, "alice") + DbbText(1020, "hi"), 256);
    return bytes;
}

} // namespace

TEST_F(MainWindowTest, LayoutKeepsTheBarsAtTheEdgesAndTheListBetween) {
    OpenWindow w(Arguments());
    HWND main = w.main->window;
    for (SIZE size : {SIZE{640, 480}, SIZE{900, 700}, SIZE{400, 300}}) {
        SetWindowPos(main, nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        RECT client;
        GetClientRect(main, &client);
        RECT toolbar = ChildRect(main, w.main->toolbar);
        RECT status = ChildRect(main, w.main->statusBar);
        RECT list = ChildRect(main, w.List());
        RECT box = ChildRect(main, w.main->searchBox);
        EXPECT_EQ(toolbar.left, 0);
        EXPECT_EQ(toolbar.top, 0);
        EXPECT_EQ(toolbar.right, client.right);
        EXPECT_EQ(status.bottom, client.bottom);
        EXPECT_EQ(status.right, client.right);
        int toolbarHeight = toolbar.bottom - toolbar.top + 1;
        int statusHeight = status.bottom - status.top + 1;
        // The search box has the bar between the toolbar and the list, a pixel from each.
        EXPECT_EQ(box.left, 0);
        EXPECT_EQ(box.top, toolbarHeight);
        EXPECT_EQ(box.right, client.right);
        EXPECT_GT(box.bottom, box.top);
        EXPECT_EQ(list.left, 0);
        EXPECT_EQ(list.top, box.bottom + 1);
        EXPECT_EQ(list.right, client.right);
        EXPECT_EQ(list.bottom, client.bottom - statusHeight);
    }
    // While the window is still being built, a size message moves nothing.
    w.main->created = false;
    SetWindowPos(w.List(), nullptr, 5, 7, 50, 40, SWP_NOZORDER);
    SendMessageW(main, WM_SIZE, SIZE_RESTORED, MAKELPARAM(300, 300));
    RECT list = ChildRect(main, w.List());
    EXPECT_EQ(list.left, 5);
    EXPECT_EQ(list.top, 7);
    EXPECT_EQ(list.right - list.left, 50);
    w.main->created = true;
}

TEST_F(MainWindowTest, FirstLoadFillsTheListStatusAndTitle) {
    OpenWindow w(Arguments());
    ASSERT_EQ(w.Rows(), 5);
    // The default order is by id and numeric: as text, 11 and 12 would come between 1 and 2. The
    // reader delivers the call and the transfer first, so this order comes from sorting.
    EXPECT_EQ(Column(w, 0), (std::vector<std::wstring>{L"1", L"2", L"3", L"11", L"12"}));
    EXPECT_EQ(Column(w, 3), (std::vector<std::wstring>{L"alice", L"bob", L"carol", L"erin", L"dave"}));
    // Row 4 is the transfer with id 12, the only entry here that has a file path.
    EXPECT_EQ(w.Cell(4, 8), L"C:\\files\\plan.txt");
    EXPECT_EQ(w.main->list.GetSelectedCount(), 1);
    UINT first = static_cast<UINT>(SendMessageW(w.List(), LVM_GETITEMSTATE, 0, LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(first, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
    EXPECT_EQ(w.Status(), std::wstring(kStatusFive) + L",选定 1 ");
    EXPECT_EQ(w.Title(), L"Chronoquaint:    " + profile.Path());
    EXPECT_EQ(GetFocus(), w.List());

    w.Command(IDM_DESELECT_ALL);
    EXPECT_EQ(w.Status(), kStatusFive);
    w.Command(IDM_SELECT_ALL);
    EXPECT_EQ(w.Status(), std::wstring(kStatusFive) + L",选定 5 ");

    // Without a folder the title is the bare program name, with no colon or spaces left behind it.
    w.main->options->logsFolder[0] = L'\0';
    w.main->UpdateTitle();
    EXPECT_EQ(w.Title(), L"Chronoquaint");
}

TEST(MainWindowLockedFiles, WarnsOnceAndShowsTheOtherFiles) {
    DeleteConfigFile();
    TestFolder profile(L"locked");
    // One readable record file and one that another program holds without sharing.
    ASSERT_TRUE(profile.Write(L"chatmsg256.dbb", ChatRecords(1, 2)));
    ASSERT_TRUE(profile.Write(L"chatmsg1024.dbb", ChatRecords(10, 3)));
    // Share mode 0 makes later opens fail with a sharing violation, even from this same process,
    // so the test needs no second program.
    HANDLE held = CreateFileW(profile.File(L"chatmsg1024.dbb").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        // The answer is set up before the window because the warning appears during the load in
        // the constructor.
        ModalAnswer answer;
        OpenWindow w(L"/logsfolder \"" + profile.Path() + L"\"");
        ASSERT_EQ(answer.captions.size(), 1u);
        EXPECT_EQ(answer.captions[0], L"Chronoquaint");
        EXPECT_EQ(answer.texts[0], GetString(IDS_LOCKED_FILES));
        // Only ids 1 and 2 of the readable file; the three records of the held one are left out.
        EXPECT_EQ(w.Rows(), 2);
    }
    // The handle stays open for the whole life of the window and is closed before the folder
    // object goes, as a file held without sharing cannot be deleted.
    CloseHandle(held);
    DeleteConfigFile();
}

// A folder without history says so, naming the folder and, when the user picked the folder that
// holds the client's profiles, the profile folders in it; one that is not there is no locked file.
TEST(MainWindowNoHistory, NamesTheFolderAndTheProfilesInIt) {
    DeleteConfigFile();
    TestFolder parent(L"profiles");
    ASSERT_TRUE(CreateDirectoryW(parent.File(L"alice.smith").c_str(), nullptr));
    ASSERT_TRUE(BuildSmallProfile(parent.File(L"alice.smith")));
    ASSERT_TRUE(CreateDirectoryW(parent.File(L"bob").c_str(), nullptr));
    ASSERT_TRUE(parent.Write(L"bob\\chatmsg256.dbb", ChatRecords(1, 1)));
    // Neither is a profile: a folder of the client's own, and a file beside the profiles.
    ASSERT_TRUE(CreateDirectoryW(parent.File(L"DataRv").c_str(), nullptr));
    ASSERT_TRUE(parent.Write(L"shared.xml", "<config/>"));
    TestFolder empty(L"empty");
    // A name inside a folder known to be empty, so it cannot exist by chance.
    const std::wstring missing = empty.File(L"not there");
    // Expected texts are made from the program's own strings, so a changed wording does not break
    // the test.
    auto format = [](int id, const std::wstring& folder, const wchar_t* names = L"") {
        wchar_t text[4096];
        FormatText(text, GetString(id), folder.c_str(), names);
        return std::wstring(text);
    };
    // The two profiles differ in kind: alice.smith holds a main.db, bob only a record file. Both
    // orders of their names are accepted, because the order in which a folder lists its entries
    // depends on the file system.
    struct {
        const char* what;
        std::wstring folder;
        std::vector<std::wstring> texts; // any one of them
    } cases[] = {
        {"a folder that is not there", missing, {format(IDS_NO_HISTORY, missing)}},
        {"an empty folder", empty.Path(), {format(IDS_NO_HISTORY, empty.Path())}},
        {"the folder of the profiles",
         parent.Path(),
         {format(IDS_NO_HISTORY_PROFILES, parent.Path(), L"\n\nalice.smith\nbob"),
          format(IDS_NO_HISTORY_PROFILES, parent.Path(), L"\n\nbob\nalice.smith")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModalAnswer answer;
        OpenWindow w(L"/logsfolder \"" + c.folder + L"\"");
        EXPECT_EQ(0, w.Rows());
        // Exactly one box for each window: a missing folder must not bring up the warning about
        // locked files as well.
        ASSERT_EQ(1u, answer.texts.size());
        EXPECT_EQ(L"Chronoquaint", answer.captions[0]);
        EXPECT_NE(c.texts.end(), std::find(c.texts.begin(), c.texts.end(), answer.texts[0]))
            << answer.texts[0];
    }
    // A profile says nothing, nor does a folder whose history is all switched off.
    {
        ModalAnswer answer;
        OpenWindow w(L"/logsfolder \"" + parent.File(L"alice.smith") + L"\"");
        EXPECT_EQ(5, w.Rows());
        // Relies on the filter commands having consecutive ids from the first to the last one
        // named here. Each command switches one kind off and reloads, and none of those reloads
        // may raise a box, not even the last, which leaves the list empty.
        for (int id = IDM_SHOW_INCOMING_CALLS; id <= IDM_SHOW_RECV_FILES; id++)
            w.Command(id);
        EXPECT_EQ(0, w.Rows());
        EXPECT_TRUE(answer.texts.empty());
    }
    DeleteConfigFile();
}

TEST_F(MainWindowTest, CommandStatesFollowTheSelectionAndTheRows) {
    OpenWindow w(Arguments());
    // A popup menu resource is loaded as a bar, and the menu that is displayed is its first
    // submenu.
    HMENU popup = GetSubMenu(w.main->popupMenu, 0);
    // The three expectations stand for three conditions: properties needs exactly one selected
    // row, selection at least one, and rows a list that is not empty. The empty case must stay
    // last, since it deletes the database that the others are loaded from.
    struct {
        const char* what;
        std::vector<int> selected;
        bool empty;
        bool properties, selection, rows;
    } cases[] = {
        {"none selected", {}, false, false, false, true},
        {"one selected", {1}, false, true, true, true},
        {"two selected", {1, 3}, false, false, true, true},
        {"empty list", {}, true, false, false, false},
    };
    for (const auto& c : cases) {
        if (c.empty) {
            DeleteFileW(profile.File(L"main.db").c_str());
            ModalAnswer answer; // the folder now holds no history, which the window says
            w.Command(IDM_REFRESH);
            ASSERT_EQ(w.Rows(), 0);
            EXPECT_EQ(answer.texts.size(), 1u);
        }
        w.main->list.SetRowState(-1, 0, LVIS_SELECTED);
        for (int row : c.selected)
            w.main->list.SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
        // The window has to handle the selection changes before the states are read. The popup is
        // then updated by the explicit call.
        w.Pump();
        w.main->UpdateCommandStates(popup);
        for (HMENU menu : {w.main->mainMenu, popup}) {
            EXPECT_EQ(!w.MenuGrayed(menu, IDM_PROPERTIES), c.properties) << c.what;
            EXPECT_EQ(!w.MenuGrayed(menu, IDM_SAVE_SELECTED), c.selection) << c.what;
            EXPECT_EQ(!w.MenuGrayed(menu, IDM_COPY_SELECTED), c.selection) << c.what;
            EXPECT_EQ(!w.MenuGrayed(menu, IDM_HTML_REPORT_SELECTED), c.selection) << c.what;
            EXPECT_EQ(!w.MenuGrayed(menu, IDM_HTML_REPORT_ALL), c.rows) << c.what;
            EXPECT_EQ(!w.MenuGrayed(menu, IDM_AUTO_SIZE_COLUMNS), c.rows) << c.what;
        }
        EXPECT_EQ(!w.MenuGrayed(w.main->mainMenu, IDM_FIND), c.rows) << c.what;
        EXPECT_EQ(w.ToolbarEnabled(IDM_PROPERTIES), c.properties) << c.what;
        EXPECT_EQ(w.ToolbarEnabled(IDM_SAVE_SELECTED), c.selection) << c.what;
        EXPECT_EQ(w.ToolbarEnabled(IDM_COPY_SELECTED), c.selection) << c.what;
        EXPECT_EQ(w.ToolbarEnabled(IDM_FIND), c.rows) << c.what;
        EXPECT_TRUE(w.ToolbarEnabled(IDM_REFRESH)) << c.what;
        // The popup's own update leaves the menu bar as the last update of the bar set it.
        w.main->UpdateCommandStates();
    }
}

TEST_F(MainWindowTest, KindFiltersReloadWithoutAndWithTheirEntries) {
    OpenWindow w(Arguments());
    ASSERT_EQ(w.Rows(), 5);
    EXPECT_TRUE(w.MenuChecked(IDM_SHOW_CHAT_MESSAGES));
    w.Command(IDM_SHOW_CHAT_MESSAGES);
    EXPECT_FALSE(w.MenuChecked(IDM_SHOW_CHAT_MESSAGES));
    EXPECT_EQ(Column(w, 0), (std::vector<std::wstring>{L"11", L"12"}));
    // The filters add up: with the messages still off, call 11 goes too and only transfer 12 is
    // left.
    w.Command(IDM_SHOW_INCOMING_CALLS);
    EXPECT_EQ(Column(w, 0), (std::vector<std::wstring>{L"12"}));
    w.Command(IDM_SHOW_CHAT_MESSAGES);
    w.Command(IDM_SHOW_INCOMING_CALLS);
    EXPECT_EQ(w.Rows(), 5);
    EXPECT_TRUE(w.MenuChecked(IDM_SHOW_CHAT_MESSAGES));
}

// Runs in the zone of Shanghai (eight hours east of GMT): the toggle must change every time.
TEST_F(MainWindowTest, TimeZoneToggleRewritesTimesWithoutReading) {
    OpenWindow w(Arguments());
    ASSERT_EQ(w.Rows(), 5);
    // One row is selected so that the check below can tell whether the toggle keeps the selection.
    w.Select({2});
    std::vector<std::wstring> local = Column(w, 2);
    // Nothing is read again: the profile is gone.
    DeleteFileW(profile.File(L"main.db").c_str());
    w.Command(IDM_SHOW_TIME_IN_GMT);
    EXPECT_TRUE(w.MenuChecked(IDM_SHOW_TIME_IN_GMT));
    std::vector<std::wstring> gmt = Column(w, 2);
    ASSERT_EQ(gmt.size(), 5u);
    for (size_t i = 0; i < gmt.size(); i++) {
        // This covers the call as well, whose database row has no time column, only a number
        // within its call_name.
        EXPECT_FALSE(gmt[i].empty());
        // Read as Unix time, the first message's 1330000000 is 12:26:40 in GMT and 20:26:40 in
        // Shanghai. In a zone equal to GMT the two texts would be the same and this check would
        // fail.
        EXPECT_NE(gmt[i], local[i]) << i;
    }
    EXPECT_EQ(w.main->list.GetSelectedCount(), 1);
    EXPECT_TRUE(w.main->list.IsRowSelected(2));
    w.Command(IDM_SHOW_TIME_IN_GMT);
    EXPECT_EQ(Column(w, 2), local);
}

TEST_F(MainWindowTest, ColumnClicksSortAndMoveTheArrow) {
    OpenWindow w(Arguments());
    // Sends the window the notification that the list control sends its parent when a header is
    // clicked, so no mouse input is needed. The control gives iItem as -1 for this notification.
    auto click = [&](int column) {
        NMLISTVIEW notify = {};
        notify.hdr.hwndFrom = w.List();
        notify.hdr.idFrom = IDC_LOG_LIST;
        notify.hdr.code = LVN_COLUMNCLICK;
        notify.iItem = -1;
        notify.iSubItem = column;
        SendMessageW(w.main->window, WM_NOTIFY, IDC_LOG_LIST, reinterpret_cast<LPARAM>(&notify));
        w.Pump();
    };
    // Gives the image index of a column's arrow, 0 for ascending and 1 for descending, or -1 for a
    // column without one. The flag decides, because iImage has no meaning unless HDF_IMAGE is set.
    auto arrow = [&](int column) {
        HWND header = reinterpret_cast<HWND>(SendMessageW(w.List(), LVM_GETHEADER, 0, 0));
        HDITEMW item = {};
        item.mask = HDI_FORMAT | HDI_IMAGE;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&item));
        return (item.fmt & HDF_IMAGE) ? item.iImage : -1;
    };
    // Before any click the list is already sorted by the first column, ascending.
    EXPECT_EQ(arrow(0), 0);
    click(3); // user name, ascending
    EXPECT_EQ(Column(w, 3), (std::vector<std::wstring>{L"alice", L"bob", L"carol", L"dave", L"erin"}));
    EXPECT_EQ(arrow(3), 0);
    EXPECT_EQ(arrow(0), -1);
    click(3); // the same column again: descending
    EXPECT_EQ(Column(w, 3), (std::vector<std::wstring>{L"erin", L"dave", L"carol", L"bob", L"alice"}));
    EXPECT_EQ(arrow(3), 1);
    // The descending order of column 3 is not carried over to the new column, and its arrow goes.
    click(0); // another column starts ascending
    EXPECT_EQ(Column(w, 0), (std::vector<std::wstring>{L"1", L"2", L"3", L"11", L"12"}));
    EXPECT_EQ(arrow(0), 0);
    EXPECT_EQ(arrow(3), -1);
}

TEST_F(MainWindowTest, AcceleratorsRunTheirCommands) {
    OpenWindow w(Arguments());
    // The table comes from the test program's own resources, so the program's resource script has
    // to be linked into it.
    HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(PressKey(w, table, 'A', true));
    EXPECT_EQ(w.main->list.GetSelectedCount(), 5);
    EXPECT_TRUE(PressKey(w, table, 'D', true));
    EXPECT_EQ(w.main->list.GetSelectedCount(), 0);

    // Row 0 holds id 1 in the default order, so the copied text must start with "1" and a tab.
    w.Select({0});
    EXPECT_TRUE(PressKey(w, table, 'C', true));
    EXPECT_EQ(ClipboardText().substr(0, 2), L"1\t");

    // Only the keypad's plus fits the columns to their contents.
    SendMessageW(w.List(), LVM_SETCOLUMNWIDTH, 3, MAKELPARAM(3, 0));
    // The column was just made 3 pixels wide, too narrow for its names. An unwanted fit would
    // therefore show as a change, and the wanted one below as growth.
    EXPECT_FALSE(PressKey(w, table, VK_OEM_PLUS, true));
    EXPECT_EQ(SendMessageW(w.List(), LVM_GETCOLUMNWIDTH, 3, 0), 3);
    EXPECT_TRUE(PressKey(w, table, VK_ADD, true));
    EXPECT_GT(SendMessageW(w.List(), LVM_GETCOLUMNWIDTH, 3, 0), 3);

    // F5 reads the folder again.
    ASSERT_TRUE(BuildSmallProfile(profile.Path()));
    // The list still shows the rows of the first load, so only a new read of the folder can empty
    // it.
    DeleteFileW(profile.File(L"main.db").c_str());
    ModalAnswer answer; // the folder now holds no history, which the window says
    EXPECT_TRUE(PressKey(w, table, VK_F5, false));
    EXPECT_EQ(w.Rows(), 0);
    EXPECT_EQ(answer.texts.size(), 1u);
}

TEST_F(MainWindowTest, CopyPutsTheSelectedRowsAsTabbedTextInDisplayedOrder) {
    OpenWindow w(Arguments());
    NMLISTVIEW notify = {};
    notify.hdr = {w.List(), IDC_LOG_LIST, static_cast<UINT>(LVN_COLUMNCLICK)};
    notify.iSubItem = 3;
    SendMessageW(w.main->window, WM_NOTIFY, IDC_LOG_LIST, reinterpret_cast<LPARAM>(&notify));
    // The same notification a second time turns the ascending order into a descending one.
    SendMessageW(w.main->window, WM_NOTIFY, IDC_LOG_LIST, reinterpret_cast<LPARAM>(&notify));
    w.Pump(); // now erin, dave, carol, bob, alice
    // Rows 0 and 3 are now erin (id 11) and bob (id 2). The copy must start with 11, which an
    // order by id would not give.
    w.Select({0, 3});
    w.Command(IDM_COPY_SELECTED);
    std::wstring expected;
    for (int row : {0, 3}) {
        // Each of the nine cells is followed by a tab, the last one too, and the line end comes
        // after that.
        for (int column = 0; column < 9; column++)
            expected += w.Cell(row, column) + L"\t";
        expected += L"\r\n";
    }
    std::wstring copied = ClipboardText();
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(copied.substr(0, 3), L"11\t");
}

TEST_F(MainWindowTest, SaveSelectedGoesThroughTheSaveDialog) {
    OpenWindow w(Arguments());
    // In the default order these rows are bob and carol.
    w.Select({1, 2});
    std::wstring target = profile.File(L"saved.xml");
    {
        ModalAnswer answer([&](HWND dialog) {
            // The file name box and the type list of the system's save dialog.
            SetDlgItemTextW(dialog, 0x47C, target.c_str());
            // Index 6 is the seventh type, as the list counts from 0. CB_SETCURSEL does not notify
            // the parent, so the dialog learns of the choice only through the message sent next.
            SendDlgItemMessageW(dialog, 0x470, CB_SETCURSEL, 6, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(0x470, CBN_SELENDOK),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, 0x470)));
            PressButton(dialog, IDOK);
        });
        w.Command(IDM_SAVE_SELECTED);
        // Just the save dialog: the target does not exist yet, so there is no question about
        // replacing it.
        ASSERT_EQ(answer.captions.size(), 1u);
        EXPECT_EQ(answer.captions[0], GetString(IDS_SAVE_TITLE));
    }
    // The dialog's filter index counts from 1, so list entry 6 comes back as 7.
    EXPECT_EQ(w.main->options->saveFilterIndex, 7);
    std::string bytes = ReadWholeFile(target);
    ASSERT_GE(bytes.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16. The text is read from behind it, two
    // bytes to a unit.
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
    EXPECT_EQ(text.find(L"<?xml"), 0u);
    size_t bob = text.find(L"bob");
    size_t carol = text.find(L"carol");
    EXPECT_NE(bob, std::wstring::npos);
    EXPECT_LT(bob, carol);
    EXPECT_EQ(text.find(L"hello"), std::wstring::npos); // the message of the unselected row
    EXPECT_NE(text.rfind(L"</"), std::wstring::npos);

    // A file that another program holds: the overwrite question is answered yes, then the box.
    std::wstring locked = profile.File(L"held.txt");
    ASSERT_TRUE(WriteWholeFile(locked, "x"));
    // Opened without sharing, so the save gets past the dialog and the question and fails only
    // when the file is opened for writing.
    HANDLE held = CreateFileW(locked.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    {
        ModalAnswer answer(SaveAs(locked));
        w.Command(IDM_SAVE_SELECTED);
        ASSERT_FALSE(answer.texts.empty());
        // The error box is the last one, after the save dialog and the overwrite question.
        EXPECT_EQ(answer.captions.back(), L"Error");
        // 32 is the system's code for a sharing violation. Only the start is compared, because the
        // rest is a message whose wording can differ between systems.
        EXPECT_EQ(answer.texts.back().rfind(L"Error 32: ", 0), 0u) << WideToUtf8(answer.texts.back());
    }
    // Released first, as the file could not be read back while it is held without sharing.
    CloseHandle(held);
    EXPECT_EQ(ReadWholeFile(locked), "x");

    // The client's database, however the path is spelled, is never replaced.
    std::string database = ReadWholeFile(profile.File(L"main.db"));
    // The extra "\.\" and the capitals name the same file in another way, so comparing the two
    // paths as plain strings would not find the match.
    std::wstring spelled = profile.Path() + L"\\.\\MAIN.DB";
    {
        ModalAnswer answer(SaveAs(spelled));
        w.Command(IDM_SAVE_SELECTED);
        ASSERT_FALSE(answer.texts.empty());
        // 5 is the system's code for access denied. The contents are compared afterwards, since a
        // refusal must also leave the database as it was.
        EXPECT_EQ(answer.texts.back().rfind(L"Error 5: ", 0), 0u) << WideToUtf8(answer.texts.back());
    }
    EXPECT_EQ(ReadWholeFile(profile.File(L"main.db")), database);
}

TEST_F(MainWindowTest, HtmlReportsAreWrittenAndOpenedByTheShell) {
    // Declared outside the block, because the path is checked again after the window has gone.
    std::wstring report;
    {
        OpenWindow w(Arguments());
        report = w.main->reportPath;
        ASSERT_FALSE(report.empty());
        // Must exist before the command, which opens the report as soon as it is written.
        BrowserRecording browser;
        w.Command(IDM_HTML_REPORT_ALL);
        std::string bytes = ReadWholeFile(report);
        ASSERT_GT(bytes.size(), 2u);
        EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
        std::wstring page(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        // find gives the first place of each name, so growing positions mean that the entries
        // stand in the order of the list. Starting from 0 also requires some text before the first
        // name.
        size_t previous = 0;
        for (const wchar_t* name : {L"alice", L"bob", L"carol", L"erin", L"dave"}) {
            size_t at = page.find(name);
            ASSERT_NE(at, std::wstring::npos) << WideToUtf8(name);
            EXPECT_GT(at, previous) << WideToUtf8(name);
            previous = at;
        }
        EXPECT_NE(browser.Wait().find("report.html"), std::string::npos);

        w.Select({2});
        w.Command(IDM_HTML_REPORT_SELECTED);
        // Both reports use the same file, so the second must replace the first. The absence of
        // alice shows it; bob would be no sign, as he is named in the chatname of carol's message.
        bytes = ReadWholeFile(report);
        page.assign(reinterpret_cast<const wchar_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        EXPECT_NE(page.find(L"carol"), std::wstring::npos);
        EXPECT_EQ(page.find(L"alice"), std::wstring::npos);
    }
    // The report goes with the window.
    EXPECT_EQ(GetFileAttributesW(report.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(MainWindowReportPath, ProgramFolderOrTheTemporaryFolder) {
    TestFolder folder(L"report");
    wchar_t path[kReportPathSize];
    MakeReportPath(folder.Path().c_str(), path);
    EXPECT_EQ(std::wstring(path), folder.Path() + L"\\report.html");
    // A folder that already ends in a backslash must not get a second one.
    MakeReportPath((folder.Path() + L"\\").c_str(), path);
    EXPECT_EQ(std::wstring(path), folder.Path() + L"\\report.html");

    // Wine reports a folder as read-only when the host's permissions say so; the build makes one.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    std::wstring readOnly = HostPathToWindows(CQ_BINARY_DIR "/read-only-folder");
    ASSERT_NE(GetFileAttributesW(readOnly.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    MakeReportPath(readOnly.c_str(), path);
    // GetTempPathW ends its result with a backslash, so the name is added directly.
    EXPECT_EQ(std::wstring(path), std::wstring(temp) + L"report.html");
    // A folder that does not exist falls back to the temporary folder, just like the read-only
    // one.
    MakeReportPath(folder.File(L"missing").c_str(), path);
    EXPECT_EQ(std::wstring(path), std::wstring(temp) + L"report.html");

    // With "report.html" and a backslash the path must stay below 260 units.
    std::wstring longFolder = folder.Path() + L"\\" + std::wstring(247 - folder.Path().size(), L'x');
    // The folder, a backslash and 247 minus the folder's length make 248 units. The 12 units of
    // "\report.html" bring that to 260, one too many, and the result is an empty path, not the
    // temporary folder.
    ASSERT_EQ(longFolder.size(), 248u);
    ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    MakeReportPath(longFolder.c_str(), path);
    EXPECT_STREQ(path, L"");
    // One unit less gives 247 + 12 = 259, which fits together with its terminator. The longer
    // folder is removed by its old name first.
    longFolder.pop_back();
    RemoveDirectoryW((longFolder + L"x").c_str());
    ASSERT_TRUE(CreateDirectoryW(longFolder.c_str(), nullptr));
    MakeReportPath(longFolder.c_str(), path);
    EXPECT_EQ(std::wstring(path), longFolder + L"\\report.html");
    RemoveDirectoryW(longFolder.c_str());
}

TEST_F(MainWindowTest, TooltipsAreTheMenuTexts) {
    // Asks for the text as the toolbar's tooltip control would, with the command id in idFrom. The
    // text is copied into a string at once, because lpszText may point into info, which ends with
    // the call.
    auto tooltip = [](OpenWindow& w, int command) {
        NMTTDISPINFOW info = {};
        info.hdr.hwndFrom = reinterpret_cast<HWND>(SendMessageW(w.main->toolbar, TB_GETTOOLTIPS, 0, 0));
        info.hdr.idFrom = static_cast<UINT_PTR>(command);
        info.hdr.code = TTN_GETDISPINFOW;
        SendMessageW(w.main->window, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
        return std::wstring(info.lpszText ? info.lpszText : L"");
    };
    {
        OpenWindow w(Arguments());
        EXPECT_EQ(tooltip(w, IDM_SAVE_SELECTED), L"保存选定项目(&S)\tCtrl+S");
        EXPECT_EQ(tooltip(w, IDM_EXIT), L"退出(&X)");
    }
    wchar_t languagePath[MAX_PATH];
    ASSERT_TRUE(MakeLanguageFilePath(languagePath, MAX_PATH));
    ASSERT_TRUE(WriteWholeFile(languagePath, Utf16FileBytes(L"[menu_102]\n40001=Save selected items\n")));
    // The file is loaded between the two windows, so the second one is built with the translation
    // in place.
    LoadLanguageFile();
    {
        OpenWindow w(Arguments());
        EXPECT_EQ(tooltip(w, IDM_SAVE_SELECTED), L"Save selected items\tCtrl+S");
        // The language file translates a single item; the others keep the built-in text.
        EXPECT_EQ(tooltip(w, IDM_EXIT), L"退出(&X)");
    }
    // The loaded language is shared by the whole process, so it is dropped here, or later tests
    // would see the translated item. The next call clears the system's cached copy of the file
    // before it is deleted.
    FreeLanguageFile();
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, languagePath);
    DeleteFileW(languagePath);
}

TEST_F(MainWindowTest, StatusBarShowsTheHandAndOnlyPartOneOpensTheLink) {
    OpenWindow w(Arguments());
    // Starting from the arrow makes sure that the hand seen below was set by this message.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // TRUE tells the system that the cursor has been chosen; otherwise default handling could set
    // it back.
    EXPECT_EQ(SendMessageW(w.main->window, WM_SETCURSOR, reinterpret_cast<WPARAM>(w.main->statusBar),
                           MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              TRUE);
    // LoadCursorW gives the same handle for a resource that is already loaded, so the handles can
    // be compared.
    EXPECT_EQ(GetCursor(), LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDC_HAND_CURSOR)));

    BrowserRecording browser;
    auto click = [&](DWORD_PTR part) {
        NMMOUSE mouse = {};
        mouse.hdr = {w.main->statusBar, IDC_STATUS_BAR, static_cast<UINT>(NM_CLICK)};
        mouse.dwItemSpec = part;
        SendMessageW(w.main->window, WM_NOTIFY, IDC_STATUS_BAR, reinterpret_cast<LPARAM>(&mouse));
    };
    // Part 0 is clicked first and must open nothing: the record has one line for each opening, and
    // just one is expected after both clicks.
    click(0);
    click(1);
    std::string opened = browser.Wait();
    EXPECT_NE(opened.find("https://cq.example.org"), std::string::npos) << opened;
    EXPECT_EQ(std::count(opened.begin(), opened.end(), '\n'), 1) << opened;
}

TEST_F(MainWindowTest, SessionEndSavesOnceAndSettingsComeBack) {
    {
        OpenWindow w(Arguments());
        SetWindowPos(w.main->window, nullptr, 30, 40, 700, 500, SWP_NOZORDER);
        SendMessageW(w.List(), LVM_SETCOLUMNWIDTH, 4, MAKELPARAM(77, 0));
        // The first call sorts ascending; the second, on the same column, turns the order round.
        w.main->list.SortByColumn(3, false);
        w.main->list.SortByColumn(3, false); // descending
        EXPECT_TRUE(SendMessageW(w.main->window, WM_QUERYENDSESSION, 0, 0));
        ASSERT_NE(GetFileAttributesW(ConfigFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
        // With the file gone, a second save would create it again and be seen.
        DeleteConfigFile();
        w.Close(); // WM_DESTROY after the session end saves nothing more
        EXPECT_TRUE(w.quit);
        EXPECT_EQ(GetFileAttributesW(ConfigFilePath().c_str()), INVALID_FILE_ATTRIBUTES);
    }
    {
        // The changes are made once more because their saved copy was just deleted. This time
        // there is no session end, and the settings are written when the window closes at the end
        // of the block.
        OpenWindow w(Arguments());
        SetWindowPos(w.main->window, nullptr, 30, 40, 700, 500, SWP_NOZORDER);
        SendMessageW(w.List(), LVM_SETCOLUMNWIDTH, 4, MAKELPARAM(77, 0));
        w.main->list.SortByColumn(3, false);
        w.main->list.SortByColumn(3, false);
    }
    {
        OpenWindow w(Arguments());
        RECT rect;
        GetWindowRect(w.main->window, &rect);
        EXPECT_EQ(rect.left, 30);
        EXPECT_EQ(rect.top, 40);
        EXPECT_EQ(rect.right - rect.left, 700);
        EXPECT_EQ(SendMessageW(w.List(), LVM_GETCOLUMNWIDTH, 4, 0), 77);
        // The low part of the code is the column and 0x1000 marks descending, so column 3
        // descending is 0x1003.
        EXPECT_EQ(w.main->list.sortCode, 3 | 0x1000);
        EXPECT_EQ(Column(w, 3), (std::vector<std::wstring>{L"erin", L"dave", L"carol", L"bob", L"alice"}));
    }
    // "/nosaveload": the saved settings are neither read nor written.
    std::string saved = ReadWholeFile(ConfigFilePath());
    ASSERT_FALSE(saved.empty());
    {
        OpenWindow w(L"/nosaveload " + Arguments());
        // The saved 0x1003 would show here if the settings had been read.
        EXPECT_EQ(w.main->list.sortCode, 0);
        EXPECT_NE(w.Title(), L"Chronoquaint:    " + profile.Path());
        // Another sort order gives the window something to save, so the unchanged file below
        // proves that it wrote nothing.
        w.main->list.SortByColumn(5, false);
    }
    EXPECT_EQ(ReadWholeFile(ConfigFilePath()), saved);
}
