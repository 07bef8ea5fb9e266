// The plain-text option on the real main window: the View menu's check, the list cells with their
// line-break marks, sorting by the message, Find, Properties and copy, and the option kept in the
// configuration across a restart.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "logs/LogRow.h"
#include "report/FindDialog.h"
#include "res/resource.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/ModalAnswer.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WindowReading.h"
#include "tests/ui/MainWindowHarness.h"

namespace {

// In record-number order; the plain texts sort as apple, mango, zebra, which the markup does not.
const char kMarkupHistory[] =
    "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
    " (1, 1330000000, 'ann', 'Ann', '<b raw_pre=\"*\" raw_post=\"*\">zebra</b> let&apos;s go' || char(10) ||"
    " 'line two', '#ann/$bo;1', 3),"
    " (2, 1330000100, 'bo', 'Bo', '<i raw_pre=\"_\" raw_post=\"_\">mango</i> &lt;3', '#ann/$bo;1', 3),"
    " (3, 1330000200, 'ann', 'Ann', 'apple <ss type=\"wink\">;)</ss>', '#ann/$bo;1', 3);";

// The message as stored: entities are not decoded, and the char(10) of the SQL is a bare line
// feed.
const wchar_t kZebraMarkup[] = L"<b raw_pre=\"*\" raw_post=\"*\">zebra</b> let&apos;s go\nline two";
// The same message as plain text, in the form Properties and copy give it: the tags go without
// leaving their raw_pre and raw_post asterisks, the entity is decoded, and the line feed becomes
// CR LF.
const wchar_t kZebraPlain[] = L"zebra let's go\r\nline two";
// A list cell shows the line break as the single character U+21B5. The escape ends before "line"
// because l is no hex digit; a next word starting with a to f would be read as part of it.
const wchar_t kZebraCell[] = L"zebra let's go\x21B5line two";

// Each test gets its own profile folder with the three messages. The configuration file is deleted
// before and after, because an option left by one test would start the next one with plain texts
// already on.
struct PlainTextWindow : testing::Test {
    void SetUp() override {
        DeleteConfigFile();
        ASSERT_TRUE(BuildMainDb(profile.Path() + L"\\main.db", kMarkupHistory));
    }
    void TearDown() override { DeleteConfigFile(); }
    std::wstring Arguments() { return L"/logsfolder \"" + profile.Path() + L"\""; }

    // Reads the rows in the order shown, so one comparison checks both the texts and the sorting.
    std::vector<std::wstring> Messages(OpenWindow& w) {
        std::vector<std::wstring> texts;
        for (int row = 0; row < w.Rows(); row++)
            texts.push_back(w.Cell(row, kChatMessageColumn));
        return texts;
    }

    // Fills in the view's own request and searches directly, with no Find dialog. FR_MATCHCASE is
    // not set, so the search is expected to ignore case.
    bool Find(OpenWindow& w, const wchar_t* text) {
        ReportListView& view = w.main->list;
        lstrcpynW(view.findText, text, kFindTextSize);
        view.findRequest.lStructSize = sizeof(view.findRequest);
        view.findRequest.lpstrFindWhat = view.findText;
        view.findRequest.Flags = FR_DOWN | FR_FINDNEXT;
        return FindNext(view, w.main->window, &view.findRequest);
    }

    TestFolder profile{L"plain"};
};

// A copy of what an edit control showed, since the dialog and its controls are gone when the test
// checks it.
struct Field {
    std::wstring text;
    bool multiLine;
    int height;
};

// Appends the visible edit controls in enumeration order, and the tests use that position as the
// column index. Returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectEditText(HWND child, LPARAM fields) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, 16);
    if (lstrcmpiW(name, L"Edit") == 0 && IsWindowVisible(child)) {
        RECT rect = {};
        GetWindowRect(child, &rect);
        bool multiLine = (GetWindowLongW(child, GWL_STYLE) & ES_MULTILINE) != 0;
        reinterpret_cast<std::vector<Field>*>(fields)->push_back(
            {WindowText(child), multiLine, static_cast<int>(rect.bottom - rect.top)});
    }
    return TRUE;
}

// The Properties dialog's fields for the one selected row.
std::vector<Field> PropertyFields(OpenWindow& w) {
    std::vector<Field> fields;
    // Set up before the command, because the dialog is modal and has to be read and closed while
    // the command is still running. OK is posted, so it is handled only after the fields have been
    // collected.
    ModalAnswer answer([&](HWND dialog) {
        EnumChildWindows(dialog, CollectEditText, reinterpret_cast<LPARAM>(&fields));
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    w.Command(IDM_PROPERTIES);
    return fields;
}

TEST_F(PlainTextWindow, TheCommandShowsPlainTextsEverywhereAndBack) {
    OpenWindow w(Arguments());
    ASSERT_EQ(3, w.Rows());
    EXPECT_FALSE(w.MenuChecked(IDM_SHOW_PLAIN_TEXT));
    EXPECT_EQ(kZebraMarkup, w.Cell(0, kChatMessageColumn));
    // The markup holds the apostrophe as &apos; so the typed text matches no cell yet.
    EXPECT_FALSE(Find(w, L"let's go"));

    w.Command(IDM_SHOW_PLAIN_TEXT);
    EXPECT_TRUE(w.MenuChecked(IDM_SHOW_PLAIN_TEXT));
    EXPECT_EQ((std::vector<std::wstring>{kZebraCell, L"mango <3", L"apple ;)"}), Messages(w));
    EXPECT_EQ(L"ann", w.Cell(0, 3)); // the other columns stay as they are

    // With nothing selected, a selected row afterwards can only come from Find.
    w.Select({});
    EXPECT_TRUE(Find(w, L"LET'S GO"));
    EXPECT_EQ(0, ListView_GetNextItem(w.List(), -1, LVNI_SELECTED));
    EXPECT_TRUE(Find(w, L"<3"));
    // The search starts at -1 and returns the first selected row, so 1 also shows that row 0 is no
    // longer selected.
    EXPECT_EQ(1, ListView_GetNextItem(w.List(), -1, LVNI_SELECTED));

    // The field of a text with a line break shows both lines; the others stay one line high.
    w.Select({0});
    std::vector<Field> fields = PropertyFields(w);
    // One field for each column; the check must stop the test here, as the lines below index into
    // the vector.
    ASSERT_EQ(9u, fields.size());
    EXPECT_EQ(kZebraPlain, fields[kChatMessageColumn].text);
    EXPECT_TRUE(fields[kChatMessageColumn].multiLine);
    // Measured against a one-line field rather than in pixels, so it holds for any font: 20 high
    // there means 40 here.
    EXPECT_EQ(2 * fields[0].height, fields[kChatMessageColumn].height);
    EXPECT_FALSE(fields[0].multiLine);
    w.Select({1});
    fields = PropertyFields(w);
    ASSERT_EQ(9u, fields.size());
    EXPECT_EQ(L"mango <3", fields[kChatMessageColumn].text);
    EXPECT_FALSE(fields[kChatMessageColumn].multiLine);
    w.Select({0});

    w.Command(IDM_COPY_SELECTED);
    // A text with a line break is copied inside quotes, with the break kept as CR LF.
    EXPECT_NE(std::wstring::npos, ClipboardText().find(std::wstring(L"\"") + kZebraPlain + L"\""));

    w.Command(IDM_SHOW_PLAIN_TEXT);
    EXPECT_FALSE(w.MenuChecked(IDM_SHOW_PLAIN_TEXT));
    EXPECT_EQ(kZebraMarkup, w.Cell(0, kChatMessageColumn));
    fields = PropertyFields(w);
    ASSERT_EQ(9u, fields.size());
    EXPECT_EQ(kZebraMarkup, fields[kChatMessageColumn].text);
    // The markup has a line feed too, yet its field stays a single line; row 0 is still selected
    // from above.
    EXPECT_FALSE(fields[kChatMessageColumn].multiLine);
}

TEST_F(PlainTextWindow, SortingByTheMessageFollowsTheTextsShown) {
    OpenWindow w(Arguments());
    ASSERT_EQ(3, w.Rows());
    w.main->list.SortByColumn(kChatMessageColumn, false);
    std::vector<std::wstring> markupOrder = Messages(w);
    ASSERT_EQ(kZebraMarkup, markupOrder[0]); // "<b" comes before "<i" and before letters

    // Switched on while sorted by the message: the rows take the order of the plain texts.
    w.Command(IDM_SHOW_PLAIN_TEXT);
    // The exact reverse of the markup order, so rows left where they were would fail.
    EXPECT_EQ((std::vector<std::wstring>{L"apple ;)", L"mango <3", kZebraCell}), Messages(w));
    w.main->list.SortByColumn(kChatMessageColumn, false); // the same column again: descending
    EXPECT_EQ((std::vector<std::wstring>{kZebraCell, L"mango <3", L"apple ;)"}), Messages(w));
}

TEST_F(PlainTextWindow, TheOptionIsKeptInTheConfiguration) {
    {
        // The inner scope ends this window before the file is read.
        OpenWindow w(Arguments());
        w.Command(IDM_SHOW_PLAIN_TEXT);
    }
    std::string saved = ReadWholeFile(ConfigFilePath());
    EXPECT_NE(std::string::npos, saved.find("ShowPlainText=1\r\n")) << saved;
    {
        OpenWindow w(Arguments());
        EXPECT_TRUE(w.MenuChecked(IDM_SHOW_PLAIN_TEXT));
        EXPECT_EQ(kZebraCell, w.Cell(0, kChatMessageColumn));
        w.Command(IDM_SHOW_PLAIN_TEXT);
    }
    saved = ReadWholeFile(ConfigFilePath());
    // Switched off, the option leaves no entry at all, not even one with 0, so the bare name is
    // searched for.
    EXPECT_EQ(std::string::npos, saved.find("ShowPlainText")) << saved;
}

// "/plaintext" and "/markup" choose what the window shows for the run; the stored option stays as
// it was, until the user switches the option, whose choice is then stored.
TEST_F(PlainTextWindow, TheSwitchesChooseForTheRunAndKeepTheStoredOption) {
    const struct {
        const char* config;
        const wchar_t* switches;
        int toggles;
        bool shown;      // after the toggles
        bool storedOn;   // ShowPlainText=1 in the file saved at the end
    } cases[] = {
        {"", L"/plaintext", 0, true, false},
        {"[General]\r\nShowPlainText=1\r\n", L"/markup", 0, false, true},
        {"", L"/markup /PlainText", 0, true, false},
        {"", L"/plaintext", 1, false, false},
        {"", L"/plaintext", 2, true, true},
        {"[General]\r\nShowPlainText=1\r\n", L"/markup", 1, true, true},
        {"[General]\r\nShowPlainText=1\r\n", L"/markup", 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " " + std::to_string(c.toggles));
        DeleteConfigFile();
        if (c.config[0]) {
            HANDLE file = CreateFileW(ConfigFilePath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(INVALID_HANDLE_VALUE, file);
            DWORD written = 0;
            WriteFile(file, c.config, static_cast<DWORD>(strlen(c.config)), &written, nullptr);
            CloseHandle(file);
        }
        {
            OpenWindow w(std::wstring(c.switches) + L" " + Arguments());
            ASSERT_EQ(3, w.Rows());
            for (int i = 0; i < c.toggles; i++)
                w.Command(IDM_SHOW_PLAIN_TEXT);
            EXPECT_EQ(c.shown, w.MenuChecked(IDM_SHOW_PLAIN_TEXT));
            EXPECT_EQ(c.shown, w.Cell(0, kChatMessageColumn) == kZebraCell);
        }
        std::string saved = ReadWholeFile(ConfigFilePath());
        EXPECT_EQ(c.storedOn, saved.find("ShowPlainText=1\r\n") != std::string::npos) << saved;
    }
    // Without the configuration (and so without "/logsfolder") the switch still counts.
    DeleteConfigFile();
    {
        OpenWindow w(L"/nosaveload /plaintext");
        EXPECT_TRUE(w.MenuChecked(IDM_SHOW_PLAIN_TEXT));
    }
    EXPECT_EQ("", ReadWholeFile(ConfigFilePath()));
}

} // namespace
