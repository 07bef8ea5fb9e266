// What the view answers for the virtual list beyond the cells: the row a typed text leads to, and
// a selection made of a range of rows, both as the control behaved when it held the rows.
#include <gtest/gtest.h>

#include "ListWindow.h"
#include "TestReportList.h"

namespace {

// Texts of the first column, in store order.
const int kNumbers[] = {30, 7, 12, 3, 31, 120, 1, 300, 2, 13};

struct ReportNotify : ::testing::Test {
    void SetUp() override {
        view.Initialize(window.list, 1);
        window.Forward(view);
        window.InsertColumns(view);
        for (int number : kNumbers) {
            TestRow row = MakeRow(number, L"n");
            view.AddItem(&row);
        }
        view.Refresh(false); // store order, nothing selected
        // The former way: a control that holds its rows' texts, in the same order.
        reference =
            CreateWindowExW(0, WC_LISTVIEWW, L"", kReportListStyle & ~LVS_OWNERDATA, 0, 0, 780, 400,
                            window.frame, reinterpret_cast<HMENU>(260), GetModuleHandleW(nullptr), nullptr);
        LVCOLUMNW column = {};
        column.mask = LVCF_WIDTH;
        column.cx = 80;
        SendMessageW(reference, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        wchar_t buffer[kTextBufferSize];
        for (int i = 0; i < view.itemCount; i++) {
            LVITEMW item = {};
            item.mask = LVIF_TEXT;
            item.iItem = i;
            item.pszText = const_cast<wchar_t*>(view.GetItemAt(i)->GetCellText(0, buffer));
            SendMessageW(reference, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        }
    }
    static int Focused(HWND control) {
        return static_cast<int>(
            SendMessageW(control, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_FOCUSED, 0)));
    }
    static void Focus(HWND control, int row) {
        LVITEMW item = {};
        item.state = LVIS_FOCUSED | LVIS_SELECTED;
        item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
        SendMessageW(control, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    // Lets the controls handle what was posted to them.
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    TestReportList view;
    ListWindow window;
    HWND reference = nullptr;
};

// Letters typed in quick succession make one search text; after a pause of the control's own
// length (under half a second) a letter starts a new one.
constexpr DWORD kTypingPauseMs = 600;

TEST_F(ReportNotify, TypedTextLeadsToTheSameRowAsInAControlWithTexts) {
    struct {
        int focus; // the focused row before the letters, or -1 to go on from where they led
        const wchar_t* typed;
    } cases[] = {
        {0, L"3"},  {-1, L"1"}, // "3" then "31"
        {0, L"3"},  {-1, L"3"}, // the same letter again: the next row that starts with it
        {7, L"1"},  {-1, L"2"}, // from the last rows round to the first: "1" then "12"
        {2, L"9"},              // nothing starts with it
        {5, L"30"},
    };
    for (const auto& c : cases) {
        if (c.focus >= 0) {
            Sleep(kTypingPauseMs);
            Focus(window.list, c.focus);
            Focus(reference, c.focus);
        }
        for (const wchar_t* letter = c.typed; *letter; letter++) {
            SendMessageW(window.list, WM_CHAR, *letter, 1);
            SendMessageW(reference, WM_CHAR, *letter, 1);
        }
        EXPECT_EQ(Focused(reference), Focused(window.list))
            << "typed " << char(c.typed[0]) << " at " << c.focus;
    }
}

TEST_F(ReportNotify, ShiftClickSelectsARangeAndTheHostHearsOfIt) {
    view.SetRowState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageW(window.list, LVM_SETSELECTIONMARK, 0, 1);
    RECT rect = {LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(window.list, LVM_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&rect)));
    LPARAM point = MAKELPARAM(rect.left + 10, (rect.top + rect.bottom) / 2);
    window.itemChanges = 0;
    PostMessageW(window.list, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, point);
    PostMessageW(window.list, WM_LBUTTONUP, MK_SHIFT, point);
    Pump();
    EXPECT_EQ(5, view.GetSelectedCount());
    for (int row = 0; row < view.GetRowCount(); row++)
        EXPECT_EQ(row >= 1 && row <= 5, view.IsRowSelected(row)) << "row " << row;
    EXPECT_GT(window.itemChanges, 0);
}

// Where the control reports a range of rows in one notification, the host hears it as the item
// change it listens for.
TEST_F(ReportNotify, RangeStateChangeReachesTheHostAsAnItemChange) {
    NMLVODSTATECHANGE change = {};
    change.hdr.hwndFrom = window.list;
    change.hdr.idFrom = 259;
    change.hdr.code = LVN_ODSTATECHANGED;
    change.iFrom = 2;
    change.iTo = 6;
    change.uNewState = LVIS_SELECTED;
    change.uOldState = 0;
    window.itemChanges = 0;
    LRESULT result = -1;
    EXPECT_TRUE(view.HandleListNotify(&change.hdr, result));
    EXPECT_EQ(0, result);
    EXPECT_EQ(1, window.itemChanges);
}

} // namespace
