// The log list of a few thousand entries after a series of sorts, cell by cell, against a list
// control that holds every text itself and sorts its rows with the same comparison: the virtual
// list must show the same rows in the same order (equal keys included), with the same selection,
// focus and selection mark, and each row the texts of the record the store holds for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/LogListView.h"
#include "tests/logs/PoolAndOptionsFixture.h"
#include "tests/report/ListWindow.h"
// Last: it bans the unbounded copies that the system headers still declare.
#include "common/BoundedText.h"

namespace {

constexpr int kRows = 3000;

// Few distinct values, so that most sort keys repeat; names differ in case only or not at all.
const char* const kNames[] = {"alice",        "Alice",        "ALICE", "bob", "Bob",    "zed",
                              "\xc3\xa9mile", "\xe4\xb8\xad", "",      "a",   "alice2", "Zed"};
const char* const kMessages[] = {"hello", "Hello", "hello world", "", "<b>bold</b>", "9", "10", "z"};

// The numbers of a fixed linear congruential sequence, so every run sees the same profile.
struct Sequence {
    uint32_t state = 12345;
    uint32_t Next(uint32_t bound) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % bound;
    }
};

LPARAM ItemParam(HWND list, int row) {
    LVITEMW item = {};
    item.mask = LVIF_PARAM;
    item.iItem = row;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

struct LogListSortAgainstControl : PoolAndOptionsTest {
    void SetUp() override {
        PoolAndOptionsTest::SetUp();
        list.InitializeLogList(window.list, 1);
        window.Forward(list);
        window.InsertColumns(list);
        list.CreateImageLists();
        // The former way: a control that stores all nine texts of every row, out of sight.
        reference = CreateWindowExW(0, WC_LISTVIEWW, L"", kReportListStyle & ~(LVS_OWNERDATA | WS_VISIBLE), 0,
                                    0, 780, 400, window.frame, reinterpret_cast<HMENU>(260),
                                    GetModuleHandleW(nullptr), nullptr);
        for (int i = 0; i < list.columnCount; i++) {
            LVCOLUMNW column = {};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = 80;
            column.pszText = const_cast<wchar_t*>(list.columnDefs[i].title);
            SendMessageW(reference, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&column));
        }
        Sequence random;
        SYSTEMTIME base = {2021, 3, 0, 14, 8, 0, 0, 0};
        FILETIME baseTime = {};
        SystemTimeToFileTime(&base, &baseTime);
        for (int i = 0; i < kRows; i++) {
            LogItem item;
            ClearLogItem(item);
            item.id = random.Next(kRows / 2); // repeated record numbers
            item.actionType = static_cast<int32_t>(1 + random.Next(5));
            uint64_t time = FileTimeValue(baseTime) + random.Next(40) * 36000000000ull; // whole hours
            item.actionTime = FILETIME{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
            item.userName = kNames[random.Next(sizeof(kNames) / sizeof(kNames[0]))];
            item.displayName = kNames[random.Next(sizeof(kNames) / sizeof(kNames[0]))];
            item.duration = random.Next(3) == 0 ? random.Next(4000) : 0;
            item.chatMessage = kMessages[random.Next(sizeof(kMessages) / sizeof(kMessages[0]))];
            item.chatId = random.Next(2) ? "#alice/$bob;1" : nullptr;
            item.fileName = random.Next(4) == 0 ? "Report.PDF" : "report.pdf";
            list.sink.ReceiveItem(item);
        }
        ASSERT_EQ(kRows, list.itemCount);
    }

    // Fills the reference control as the former Refresh did, sorted and with the first row chosen.
    void FillReference() {
        wchar_t buffer[kTextBufferSize];
        for (int i = 0; i < list.itemCount; i++) {
            ReportItem* record = list.GetItemAt(i);
            LVITEMW item = {};
            item.mask = LVIF_TEXT | LVIF_PARAM;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(record->GetCellText(0, buffer));
            item.lParam = i;
            int row = static_cast<int>(
                SendMessageW(reference, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
            for (int column = 1; column < list.columnCount; column++) {
                item.iSubItem = column;
                item.pszText = const_cast<wchar_t*>(record->GetCellText(column, buffer));
                SendMessageW(reference, LVM_SETITEMTEXTW, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&item));
            }
        }
    }
    void SortReference() {
        // The view's activeSortCode is the order the last SortByColumn applied.
        SendMessageW(reference, LVM_SORTITEMS, reinterpret_cast<WPARAM>(&list),
                     reinterpret_cast<LPARAM>(&ReportListView::CompareRows));
    }
    void SetState(HWND control, int row, UINT state, UINT mask) {
        LVITEMW item = {};
        item.state = state;
        item.stateMask = mask;
        SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    void Select(std::vector<int> rows, int focus, int mark) {
        for (HWND control : {window.list, reference}) {
            SetState(control, -1, 0, LVIS_SELECTED);
            for (int row : rows)
                SetState(control, row, LVIS_SELECTED, LVIS_SELECTED);
            SetState(control, focus, LVIS_FOCUSED, LVIS_FOCUSED);
            SendMessageW(control, LVM_SETSELECTIONMARK, 0, mark);
        }
    }
    static int Focused(HWND control) {
        return static_cast<int>(
            SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
    }

    // Every cell, parameter and state of every row of both controls, and the store's texts.
    void ExpectSameRows(const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(kRows, list.GetRowCount());
        ASSERT_EQ(kRows, static_cast<int>(SendMessageW(reference, LVM_GETITEMCOUNT, 0, 0)));
        EXPECT_EQ(SendMessageW(reference, LVM_GETSELECTEDCOUNT, 0, 0), list.GetSelectedCount());
        EXPECT_EQ(Focused(reference), Focused(window.list));
        EXPECT_EQ(SendMessageW(reference, LVM_GETSELECTIONMARK, 0, 0),
                  SendMessageW(window.list, LVM_GETSELECTIONMARK, 0, 0));
        wchar_t buffer[kTextBufferSize];
        int differences = 0;
        for (int row = 0; row < kRows && differences < 5; row++) {
            LPARAM param = window.RowParam(row);
            ReportItem* record = nullptr;
            ASSERT_TRUE(list.GetRowItem(row, record));
            EXPECT_EQ(list.GetItemAt(static_cast<int>(param)), record) << "row " << row;
            if (param != ItemParam(reference, row))
                differences++;
            EXPECT_EQ(ItemParam(reference, row), param) << "row " << row;
            bool selected =
                (SendMessageW(reference, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
                 LVIS_SELECTED) != 0;
            EXPECT_EQ(selected, list.IsRowSelected(row)) << "row " << row;
            for (int column = 0; column < list.columnCount; column++) {
                std::wstring shown = ListItemText(window.list, row, column);
                EXPECT_EQ(ListItemText(reference, row, column), shown) << "row " << row << " column " << column;
                EXPECT_EQ(std::wstring(record->GetCellText(column, buffer)), shown)
                    << "row " << row << " column " << column;
            }
        }
    }

    LogListView list;
    ListWindow window;
    HWND reference = nullptr; // a child of the window, destroyed with it
};

TEST_F(LogListSortAgainstControl, SortsShowTheSameRowsTextsAndSelection) {
    list.Refresh(true);
    FillReference();
    SortReference();
    SetState(reference, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ExpectSameRows("after the refresh");

    // Scattered rows and a block, the focus and the mark elsewhere.
    std::vector<int> chosen;
    for (int row = 3; row < kRows; row += 7)
        chosen.push_back(row);
    for (int row = 1000; row < 1200; row++)
        chosen.push_back(row);
    Select(chosen, 42, 1100);
    ExpectSameRows("after selecting");

    struct {
        int column;
        bool keepDirection;
    } clicks[] = {
        {3, false}, {3, false}, {2, false}, {4, false}, {5, false}, {1, false},
        {6, false}, {8, false}, {0, false}, {0, false}, {7, false}, {2, true},
    };
    for (const auto& click : clicks) {
        LRESULT top = SendMessageW(window.list, LVM_GETTOPINDEX, 0, 0);
        list.SortByColumn(click.column, click.keepDirection);
        SortReference();
        std::string step = "sorted by " + std::to_string(list.sortCode);
        ExpectSameRows(step.c_str());
        // The view stays scrolled where it was, as with the control's own sort, wherever the
        // focused row went.
        EXPECT_EQ(top, SendMessageW(window.list, LVM_GETTOPINDEX, 0, 0)) << step;
    }

    // A selection of every row, and of none, stays through a sort.
    Select({}, 7, -1);
    list.SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    SetState(reference, -1, LVIS_SELECTED, LVIS_SELECTED);
    list.SortByColumn(4, false);
    SortReference();
    ExpectSameRows("all selected");
    list.SetRowState(-1, 0, LVIS_SELECTED);
    SetState(reference, -1, 0, LVIS_SELECTED);
    list.SortByColumn(6, false);
    SortReference();
    ExpectSameRows("none selected");
}

// A sort moves the selection with its records without the host hearing of item changes, as when
// the control sorted its own rows.
TEST_F(LogListSortAgainstControl, SortReportsNoItemChanges) {
    list.Refresh(true);
    Select({1, 5, 9, 2000}, 5, 9);
    window.itemChanges = 0;
    list.SortByColumn(3, false);
    list.SortByColumn(2, false);
    EXPECT_EQ(0, window.itemChanges);
    EXPECT_EQ(4, list.GetSelectedCount());
}

} // namespace
