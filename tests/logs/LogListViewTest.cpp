// The log list: what its sink keeps, its columns, and its rows in a real list control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lang/LanguageFile.h"
#include "logs/LogListView.h"
#include "logs/StringPool.h"
#include "tests/logs/PoolAndOptionsFixture.h"
#include "settings/Options.h"
#include "tests/report/ListWindow.h"
#include "tests/support/TestFolder.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

// Feeds hand-made log items to a list view's sink and checks what comes out as stored rows,
// columns, search hits and sorted cells. LogListTest works on the list without a window, while
// LogListWindow binds the same list to a real list control so that displayed texts and images can
// be read back. Every test initializes the list before feeding it, and the windowed tests call
// Refresh before reading rows. The sink puts texts into the static StringPool and obeys the
// switches in options, so rows hold pool indexes instead of characters.
LogItem MakeItem(uint32_t id, int32_t actionType, const char* displayName = nullptr) {
    LogItem item;
    ClearLogItem(item);
    item.id = id;
    item.actionType = actionType;
    item.displayName = displayName;
    return item;
}

// The cast is unchecked: it holds because the list stores LogRow records, and index must stay
// below itemCount.
LogRow* RowAt(LogListView& list, int index) {
    return static_cast<LogRow*>(list.GetItemAt(index));
}

struct LogListTest : PoolAndOptionsTest {
    std::vector<int32_t> StoredTypes() {
        std::vector<int32_t> types;
        for (int i = 0; i < list.itemCount; i++)
            types.push_back(RowAt(list, i)->actionType);
        return types;
    }
    LogListView list;
};

TEST_F(LogListTest, SinkKeepsOnlyKnownKindsThatAreSwitchedOn) {
    struct {
        const char* what;
        // A pointer to member lets each table line name the one switch to clear; null leaves all
        // of them on.
        int32_t Options::*option; // switched off, or none
        std::vector<int32_t> kept;
    } cases[] = {
        {"all on", nullptr, {1, 2, 3, 4, 5}},
        {"no chat messages", &Options::showChatMessages, {1, 2, 4, 5}},
        {"no incoming calls", &Options::showIncomingCalls, {2, 3, 4, 5}},
        {"no received files", &Options::showRecvFiles, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // Starts each case from the defaults, otherwise the switch cleared by the previous case
        // would still be off.
        options = Options();
        if (c.option)
            options.*c.option = 0;
        // A new view per case keeps rows of earlier cases out of the count.
        LogListView view;
        view.InitializeLogList(nullptr, 0);
        // 0, 6 and -1 lie outside the known kinds. The sink answers 1 for dropped items as well,
        // so the return value does not tell whether a row was added.
        for (int32_t type : {0, 1, 2, 3, 4, 5, 6, -1})
            EXPECT_EQ(1, view.sink.ReceiveItem(MakeItem(10, type)));
        std::vector<int32_t> kept;
        for (int i = 0; i < view.itemCount; i++)
            kept.push_back(RowAt(view, i)->actionType);
        EXPECT_EQ(c.kept, kept) << c.what;
    }
}

TEST_F(LogListTest, SinkCopiesTheItemAndInternsItsTexts) {
    list.InitializeLogList(nullptr, 0);
    LogItem item = MakeItem(77, ReceiveFile, "Bob");
    item.sourceKind = TransferFile;
    // A negative size must arrive unchanged, neither clamped nor read as unsigned.
    item.fileSize = -5;
    item.duration = 12;
    item.actionTime = FILETIME{1, 2};
    item.userName = "bob";
    item.fileName = "report.pdf";
    list.sink.ReceiveItem(item);
    list.sink.ReceiveItem(MakeItem(78, ChatMessage, "bob")); // differs only in case
    list.sink.ReceiveItem(MakeItem(79, IncomingCall, "Bob"));
    ASSERT_EQ(3, list.itemCount);
    LogRow* row = RowAt(list, 0);
    EXPECT_EQ(77u, row->id);
    EXPECT_EQ(TransferFile, row->sourceKind);
    EXPECT_EQ(-5, row->fileSize);
    EXPECT_EQ(12u, row->duration);
    EXPECT_EQ(2u, row->actionTime.dwHighDateTime);
    EXPECT_STREQ(L"report.pdf", StringPool::GetText(row->fileName));
    // Rows mark an absent text with index -1, which is distinct from index 0, the first pooled
    // text.
    EXPECT_EQ(-1, row->chatMessage); // the item had none
    EXPECT_EQ(-1, row->chatId);
    // These compare pool indexes, not characters: both "Bob" items share one index, while "bob"
    // gets another because interning is case-sensitive.
    EXPECT_EQ(RowAt(list, 2)->displayName, row->displayName);
    EXPECT_NE(RowAt(list, 1)->displayName, row->displayName);
    EXPECT_EQ(row->userName, RowAt(list, 1)->displayName); // "bob" stored once for both fields
}

TEST_F(LogListTest, TextsOfDroppedItemsStayInThePool) {
    list.InitializeLogList(nullptr, 0);
    options.showChatMessages = 0;
    list.sink.ReceiveItem(MakeItem(1, ChatMessage, "dropped"));
    EXPECT_EQ(0, list.itemCount);
    // The text is interned even though its row is filtered out, so the pool can hold more texts
    // than the rows refer to.
    EXPECT_EQ(1, StringPool::Count());
    EXPECT_STREQ(L"dropped", StringPool::GetText(0));
}

TEST_F(LogListTest, InitializationGivesTheNineLogColumns) {
    list.InitializeLogList(nullptr, 0);
    struct {
        int defaultWidth;
        int tabularWidth;
        int titleId;
    } columns[] = {
        {110, 20, 1001}, {110, 20, 1002},  {120, 20, 1003},  {150, 20, 1004},  {180, 20, 1005},
        {100, 20, 1006}, {350, 120, 1007}, {150, 120, 1008}, {300, 120, 1009},
    };
    ASSERT_EQ(9, list.columnCount);
    for (int i = 0; i < 9; i++) {
        // Definitions are stored in column order, so the array position must equal columnIndex.
        const ColumnDef& def = list.columnDefs[i];
        EXPECT_EQ(i, def.columnIndex);
        EXPECT_EQ(LVCF_WIDTH | LVCF_TEXT, def.listColumnMask);
        EXPECT_EQ(LVCFMT_LEFT, def.format);
        EXPECT_EQ(columns[i].defaultWidth, def.defaultWidth) << i;
        EXPECT_EQ(columns[i].tabularWidth, def.tabularWidth) << i;
        EXPECT_EQ(1, def.noWrap);
        EXPECT_STREQ(L"", def.htmlWidth);
        EXPECT_STREQ(GetString(columns[i].titleId), def.title) << i;
        // The heading and the output name come from separate lookups of the same id; only the
        // second adds the kBuiltInOnly flag.
        EXPECT_STREQ(GetString(columns[i].titleId | kBuiltInOnly), def.outputName) << i;
    }
    EXPECT_EQ(64, list.itemGrowStep);
    EXPECT_EQ(8, list.titleStringId);
    // Stored records are cast to LogRow, so the record size has to cover the whole struct and
    // follow it when fields are added.
    EXPECT_EQ(sizeof(LogRow), static_cast<size_t>(list.recordSize));
    EXPECT_EQ(GetString(14), std::wstring(list.GetProgressFormat()));
}

TEST_F(LogListTest, FindLooksAtEveryColumn) {
    list.InitializeLogList(nullptr, 0);
    LogItem item = MakeItem(5, ChatMessage, "Carol");
    item.chatId = "#carol/$dave;abc123";
    list.sink.ReceiveItem(item);
    FINDREPLACEW request = {};
    // Neither FR_MATCHCASE nor FR_WHOLEWORD is set, so "ABC123" is found inside the chat id ending
    // in "abc123", and "5" is found through the record number.
    request.Flags = FR_DOWN;
    struct {
        const wchar_t* text;
        bool found;
    } cases[] = {{L"ABC123", true}, {L"carol", true}, {L"5", true}, {L"eve", false}};
    for (const auto& c : cases) {
        // The text to look for is taken from the list's findText; the request carries only the
        // flags.
        CopyText(list.findText, c.text);
        EXPECT_EQ(c.found, list.MatchesFind(list.GetItemAt(0), &request)) << c.text;
    }
}

TEST_F(LogListTest, LoadingAnEmptyFolderClearsThePoolAndAddsNothing) {
    TestFolder folder(L"empty");
    CopyText(options.logsFolder, folder.Path().c_str());
    list.InitializeLogList(nullptr, 0);
    // Without this entry the pool would be empty from the start, and a count of 0 after loading
    // would not prove that it was cleared.
    StringPool::Intern(L"left from an earlier load");
    list.LoadItems();
    EXPECT_EQ(0, list.itemCount);
    EXPECT_EQ(0, StringPool::Count());
}

// With the list control of a window, as the main window builds it.
struct LogListWindow : LogListTest {
    void SetUp() override {
        LogListTest::SetUp();
        // Binding to the control comes first: InitializeLogList also sets up the column
        // definitions that InsertColumns needs.
        list.InitializeLogList(window.list, 1);
        window.Forward(list);
        window.InsertColumns(list);
        list.CreateImageLists();
    }
    void Add(uint32_t id, int32_t type, FILETIME time) {
        LogItem item = MakeItem(id, type);
        item.actionTime = time;
        list.sink.ReceiveItem(item);
    }
    // Returns the ids in displayed order. A row whose item cannot be fetched is left out, which
    // makes the comparison in the test fail by length.
    std::vector<uint32_t> Ids() {
        std::vector<uint32_t> ids;
        for (int row = 0; row < list.GetRowCount(); row++) {
            ReportItem* item = nullptr;
            if (list.GetRowItem(row, item))
                ids.push_back(static_cast<LogRow*>(item)->id);
        }
        return ids;
    }
    // As a member of the derived fixture it is destroyed before the list it forwards to.
    ListWindow window;
};

FILETIME Time(WORD year, WORD hour) {
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = 6;
    time.wDay = 1;
    time.wHour = hour;
    FILETIME result = {};
    SystemTimeToFileTime(&time, &result);
    return result;
}

TEST_F(LogListWindow, SortsRecordNumbersAndTimesByValue) {
    Add(10, IncomingCall, Time(2020, 5));
    Add(9, OutgoingCall, Time(1985, 1));   // shows no time
    Add(100, ChatMessage, FILETIME{0, 0}); // no time at all
    Add(1, SendFile, Time(2019, 23));
    list.Refresh(true);
    // Numeric order; sorting the texts would give 1, 10, 100, 9.
    EXPECT_EQ((std::vector<uint32_t>{1, 9, 10, 100}), Ids());
    list.SortByColumn(2, false);
    // Record 100 has time zero, 9 is from 1985, 1 from 2019 and 10 from 2020. The stored times
    // decide, so 100 and 9 keep a fixed order although both cells are empty.
    EXPECT_EQ((std::vector<uint32_t>{100, 9, 1, 10}), Ids()); // undated entries first
    options.showTimeInGMT = !options.showTimeInGMT;
    list.UpdateAllRowTexts();
    list.SortByColumn(2, true);
    EXPECT_EQ((std::vector<uint32_t>{100, 9, 1, 10}), Ids()); // the option changes texts only
    EXPECT_EQ(L"", window.CellText(0, 2));
    EXPECT_EQ(L"", window.CellText(1, 2));
}

TEST_F(LogListWindow, RowsShowTheirKindAsImageAndText) {
    Add(1, OutgoingCall, Time(2020, 1));
    Add(2, ReceiveFile, Time(2020, 2));
    list.Refresh(true);
    struct {
        int image;
        // The image is the kind minus one and the text id is 1100 plus the kind: ReceiveFile is 5,
        // giving image 4 and text 1105.
        int textId;
    } rows[] = {{1, 1102}, {4, 1105}};
    for (int row = 0; row < 2; row++) {
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        SendMessageW(window.list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(rows[row].image, item.iImage);
        EXPECT_EQ(GetString(rows[row].textId), window.CellText(row, 1));
    }
}

TEST_F(LogListWindow, TimeTextsFollowTheGmtOption) {
    Add(1, IncomingCall, Time(2020, 12));
    options.showTimeInGMT = 1;
    list.Refresh(true);
    wchar_t expected[kTextBufferSize];
    // The expected text comes from the same formatter, so the test does not depend on the locale
    // or time zone of the machine.
    FormatActionTime(Time(2020, 12), true, expected, kTextBufferSize);
    EXPECT_EQ(expected, window.CellText(0, 2));
    options.showTimeInGMT = 0;
    // The control's texts are brought up to date by this call after the option changes.
    list.UpdateAllRowTexts();
    FormatActionTime(Time(2020, 12), false, expected, kTextBufferSize);
    EXPECT_EQ(expected, window.CellText(0, 2));
    EXPECT_EQ(L"1", window.CellText(0, 0));
}

} // namespace
