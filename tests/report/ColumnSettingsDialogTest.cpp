// The column-settings dialog on the main window's log list: its rows in display order with their
// check boxes, the enabling of its buttons, moves that carry the whole row, the width edit, Restore
// Default, and what OK and Cancel leave in the main list.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "HistoryWindow.h"
#include "export/ExportFormat.h"
#include "export/SaveItems.h"
#include "report/ColumnSettingsDialog.h"

namespace {

constexpr int kColumns = 9;
const int kDefaultWidths[kColumns] = {110, 110, 120, 150, 180, 100, 350, 150, 300};

const char kHistory[] = "INSERT INTO Messages (id, timestamp, author, from_dispname, chatmsg_type, body_xml)"
                        " VALUES (1, 1372107433, 'alice', 'Alice', 3, 'hi'),"
                        " (2, 1372107500, 'bob', 'Bob', 3, 'ho');";

struct Row {
    std::wstring text;
    int column;
    bool checked;
    bool selected;
};

std::vector<Row> Rows(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_COLUMNS_LIST);
    std::vector<Row> rows;
    int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; row++) {
        wchar_t text[256] = {};
        LVITEMW item = {};
        item.mask = LVIF_TEXT | LVIF_PARAM | LVIF_STATE;
        item.iItem = row;
        item.stateMask = LVIS_SELECTED | LVIS_STATEIMAGEMASK;
        item.pszText = text;
        item.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        rows.push_back({item.pszText, static_cast<int>(item.lParam),
                        (item.state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2),
                        (item.state & LVIS_SELECTED) != 0});
    }
    return rows;
}

std::vector<int> RowColumns(HWND dialog) {
    std::vector<int> columns;
    for (const Row& row : Rows(dialog))
        columns.push_back(row.column);
    return columns;
}

void SelectRow(HWND dialog, int row) {
    LVITEMW item = {};
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendDlgItemMessageW(dialog, IDC_COLUMNS_LIST, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(&item));
}

// Through the state image, as a click on the check box changes it.
void SetChecked(HWND dialog, int row, bool checked) {
    LVITEMW item = {};
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? 2 : 1);
    SendDlgItemMessageW(dialog, IDC_COLUMNS_LIST, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(&item));
}

// A real double click at a point of the dialog's list (client coordinates).
void DoubleClick(HWND dialog, POINT point) {
    HWND list = GetDlgItem(dialog, IDC_COLUMNS_LIST);
    SendMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    SendMessageW(list, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
}

POINT RowLabelCentre(HWND dialog, int row) {
    RECT rect = {};
    rect.left = LVIR_LABEL;
    SendDlgItemMessageW(dialog, IDC_COLUMNS_LIST, LVM_GETITEMRECT, static_cast<WPARAM>(row),
                        reinterpret_cast<LPARAM>(&rect));
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

std::wstring MainTitle(HWND list, int column) {
    wchar_t text[256] = {};
    LVCOLUMNW lvColumn = {};
    lvColumn.mask = LVCF_TEXT;
    lvColumn.pszText = text;
    lvColumn.cchTextMax = 256;
    SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(column), reinterpret_cast<LPARAM>(&lvColumn));
    return text;
}

// Keys pressed one after another on a dialog, each delivered where the keyboard delivers it: to
// the window with the focus, or, when no window has it, to the active window as a system key.
// Each step runs from a timer once everything the step before posted has been handled (a timer
// message comes only when no other message waits), inside the dialog's own modal loop.
class KeySteps {
  public:
    explicit KeySteps(std::vector<std::function<void()>> steps) : steps(std::move(steps)) {
        current = this;
        timer = SetTimer(nullptr, 0, 10, &KeySteps::Tick);
    }
    ~KeySteps() {
        if (timer)
            KillTimer(nullptr, timer);
        current = nullptr;
    }
    KeySteps(const KeySteps&) = delete;
    KeySteps& operator=(const KeySteps&) = delete;

    static void Press(WPARAM key, bool alt = false) {
        HWND target = GetFocus();
        bool system = alt || !target;
        if (!target)
            target = GetActiveWindow();
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_MENU] = alt ? 0x80 : 0;
        SetKeyboardState(keys); // read when the key is translated into its character
        const LPARAM altBit = alt ? 0x20000000 : 0;
        PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1 | altBit);
        PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, key, 0xC0000001 | altBit);
    }

  private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        KeySteps* self = current;
        if (!self)
            return;
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_MENU] = 0;
        SetKeyboardState(keys);
        if (self->next >= self->steps.size()) {
            KillTimer(nullptr, self->timer);
            self->timer = 0;
            return;
        }
        self->steps[self->next++]();
    }

    static inline KeySteps* current = nullptr;
    std::vector<std::function<void()>> steps;
    size_t next = 0;
    UINT_PTR timer = 0;
};

// The dialog's control that has the focus, 0 for none, -1 for a window outside the dialog or a
// disabled one (where no key can reach a control).
int FocusedControl(HWND dialog) {
    HWND focus = GetFocus();
    if (!focus)
        return 0;
    if (!IsChild(dialog, focus) || !IsWindowEnabled(focus))
        return -1;
    return GetDlgCtrlID(focus);
}

struct ColumnSettings : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(history.ready); }

    // Widths and positions of the main list's columns.
    std::vector<std::pair<int, int>> Layout() {
        std::vector<std::pair<int, int>> layout;
        for (int i = 0; i < kColumns; i++)
            layout.push_back(history.Placement(i));
        return layout;
    }
    void SetOrder(std::vector<int> order) {
        SendMessageW(history.List(), LVM_SETCOLUMNORDERARRAY, order.size(),
                     reinterpret_cast<LPARAM>(order.data()));
    }
    // Runs the command with a script on the dialog; false when no dialog ran the script.
    bool Run(std::function<void(HWND)> script) {
        DialogDriver driver(std::move(script));
        history.Command(IDM_CHOOSE_COLUMNS);
        EXPECT_FALSE(driver.timedOut);
        EXPECT_EQ(history.List(), GetFocus()); // back to the list in every case
        return driver.ran;
    }

    HistoryWindow history{kHistory};
};

TEST_F(ColumnSettings, RowsInDisplayOrderAndTheEnablingOfTheButtons) {
    SetOrder({8, 0, 1, 2, 3, 4, 5, 6, 7});
    history.SetWidth(2, 0);
    const auto before = Layout();
    ASSERT_TRUE(Run([&](HWND dialog) {
        EXPECT_EQ(L"列设置", WindowText(dialog));
        EXPECT_EQ((std::vector<int>{8, 0, 1, 2, 3, 4, 5, 6, 7}), RowColumns(dialog));
        std::vector<Row> rows = Rows(dialog);
        for (const Row& row : rows) {
            EXPECT_EQ(MainTitle(history.List(), row.column), row.text);
            EXPECT_EQ(row.column != 2, row.checked) << row.column;
        }
        EXPECT_TRUE(rows[0].selected);
        EXPECT_EQ(GetDlgItem(dialog, IDC_COLUMNS_LIST), GetFocus());
        EXPECT_EQ(3, SendDlgItemMessageW(dialog, IDC_COLUMNS_WIDTH, EM_GETLIMITTEXT, 0, 0));

        struct {
            int row;
            const wchar_t* width;
            bool up, down, show, hide;
        } cases[] = {
            {0, L"300", false, true, false, true}, // first row, checked
            {3, L"120", true, true, true, false},  // the hidden column 2, now at its default width
            {8, L"150", true, false, false, true}, // last row
            {1, L"110", true, true, false, true},
        };
        for (const auto& c : cases) {
            SelectRow(dialog, c.row);
            EXPECT_EQ(c.width, ItemText(dialog, IDC_COLUMNS_WIDTH)) << c.row;
            EXPECT_EQ(c.up, IsEnabled(dialog, IDC_COLUMNS_MOVE_UP)) << c.row;
            EXPECT_EQ(c.down, IsEnabled(dialog, IDC_COLUMNS_MOVE_DOWN)) << c.row;
            EXPECT_EQ(c.show, IsEnabled(dialog, IDC_COLUMNS_SHOW)) << c.row;
            EXPECT_EQ(c.hide, IsEnabled(dialog, IDC_COLUMNS_HIDE)) << c.row;
        }
        // The check box of the selected row decides Show and Hide at once.
        SetChecked(dialog, 1, false);
        EXPECT_TRUE(IsEnabled(dialog, IDC_COLUMNS_SHOW));
        EXPECT_FALSE(IsEnabled(dialog, IDC_COLUMNS_HIDE));
        Click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(before, Layout()); // Cancel drops the working layout
}

TEST_F(ColumnSettings, ShowHideAndDoubleClickOnOk) {
    history.SetWidth(2, 0);
    ASSERT_TRUE(Run([&](HWND dialog) {
        SelectRow(dialog, 2);
        Click(dialog, IDC_COLUMNS_SHOW);
        EXPECT_TRUE(Rows(dialog)[2].checked);
        EXPECT_FALSE(IsEnabled(dialog, IDC_COLUMNS_SHOW));
        EXPECT_TRUE(IsEnabled(dialog, IDC_COLUMNS_HIDE));
        SelectRow(dialog, 4);
        Click(dialog, IDC_COLUMNS_HIDE);
        EXPECT_FALSE(Rows(dialog)[4].checked);

        DoubleClick(dialog, RowLabelCentre(dialog, 5));
        EXPECT_FALSE(Rows(dialog)[5].checked);
        DoubleClick(dialog, RowLabelCentre(dialog, 6));
        DoubleClick(dialog, RowLabelCentre(dialog, 6));
        EXPECT_TRUE(Rows(dialog)[6].checked);
        // Below the last row: no row is hit and nothing changes.
        const std::vector<Row> before = Rows(dialog);
        POINT below = RowLabelCentre(dialog, kColumns - 1);
        below.y += 40;
        DoubleClick(dialog, below);
        std::vector<Row> after = Rows(dialog);
        for (int i = 0; i < kColumns; i++)
            EXPECT_EQ(before[i].checked, after[i].checked) << i;
        Click(dialog, IDOK);
    }));
    EXPECT_EQ(std::make_pair(120, 2), history.Placement(2)); // its default width, not 100
    EXPECT_EQ(std::make_pair(0, 4), history.Placement(4));
    EXPECT_EQ(std::make_pair(0, 5), history.Placement(5));
    EXPECT_EQ(std::make_pair(350, 6), history.Placement(6));
}

TEST_F(ColumnSettings, MovesCarryTheWholeRow) {
    ASSERT_TRUE(Run([&](HWND dialog) {
        SelectRow(dialog, 3);
        SetChecked(dialog, 3, false);
        Click(dialog, IDC_COLUMNS_MOVE_UP);
        std::vector<Row> rows = Rows(dialog);
        EXPECT_EQ(3, rows[2].column);
        EXPECT_TRUE(rows[2].selected);
        EXPECT_FALSE(rows[2].checked);
        EXPECT_EQ(MainTitle(history.List(), 3), rows[2].text);
        EXPECT_EQ(2, rows[3].column);
        EXPECT_FALSE(rows[3].selected);
        EXPECT_TRUE(rows[3].checked);
        EXPECT_EQ(L"150", ItemText(dialog, IDC_COLUMNS_WIDTH)); // the moved column's width

        Click(dialog, IDC_COLUMNS_MOVE_UP);
        Click(dialog, IDC_COLUMNS_MOVE_UP);
        EXPECT_EQ((std::vector<int>{3, 0, 1, 2, 4, 5, 6, 7, 8}), RowColumns(dialog));
        EXPECT_FALSE(IsEnabled(dialog, IDC_COLUMNS_MOVE_UP));
        Click(dialog, IDC_COLUMNS_MOVE_DOWN);
        EXPECT_TRUE(IsEnabled(dialog, IDC_COLUMNS_MOVE_UP));
        EXPECT_EQ((std::vector<int>{0, 3, 1, 2, 4, 5, 6, 7, 8}), RowColumns(dialog));

        SelectRow(dialog, 7);
        Click(dialog, IDC_COLUMNS_MOVE_DOWN);
        EXPECT_EQ((std::vector<int>{0, 3, 1, 2, 4, 5, 6, 8, 7}), RowColumns(dialog));
        EXPECT_TRUE(Rows(dialog)[8].selected);
        EXPECT_FALSE(IsEnabled(dialog, IDC_COLUMNS_MOVE_DOWN));
        PressKey(dialog, IDC_COLUMNS_LIST, VK_RETURN); // OK
    }));
    const int positions[kColumns] = {0, 2, 3, 1, 4, 5, 6, 8, 7};
    for (int i = 0; i < kColumns; i++)
        EXPECT_EQ(positions[i], history.Placement(i).second) << i;
    EXPECT_EQ(0, history.Placement(3).first);
    history.View().ComputeVisibleColumns();
    std::vector<int> visible(history.View().visibleColumns,
                             history.View().visibleColumns + history.View().visibleColumnCount);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 5, 6, 8, 7}), visible);
}

// Hide or Move Up pressed with its access key disables the very button that has the focus; the
// focus goes on to the next enabled control, so that Tab, Enter and Escape still reach the dialog.
TEST_F(ColumnSettings, KeysStillWorkAfterTheFocusedButtonIsDisabled) {
    struct {
        const char* what;
        int row;        // selected first
        WPARAM button;  // its access key, with Alt
        int focusAfter; // where the focus goes
        WPARAM then;    // the key pressed next
        bool closed;
        std::vector<int> rowsAfter; // the rows' columns once the keys are handled
    } cases[] = {
        {"hide, Escape", 2, 'H', IDC_COLUMNS_RESTORE, VK_ESCAPE, true, {}},
        {"hide, Enter on the focused button",
         2,
         'H',
         IDC_COLUMNS_RESTORE,
         VK_RETURN,
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"move up to the top, Enter",
         1,
         'U',
         IDC_COLUMNS_MOVE_DOWN,
         VK_RETURN,
         false,
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"move up to the top, Tab",
         1,
         'U',
         IDC_COLUMNS_MOVE_DOWN,
         VK_TAB,
         false,
         {1, 0, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = Layout();
        int focusAfter = -2;
        int focusAfterNext = -2;
        bool checkedAfter = false;
        std::vector<int> rowsAfter;
        bool stillOpen = false; // the last step ran inside the dialog
        std::unique_ptr<KeySteps> keys;
        ASSERT_TRUE(Run([&](HWND dialog) {
            SelectRow(dialog, c.row);
            keys = std::make_unique<KeySteps>(std::vector<std::function<void()>>{
                [&] { KeySteps::Press(c.button, true); },
                [&, dialog] {
                    focusAfter = FocusedControl(dialog);
                    KeySteps::Press(c.then);
                },
                [&, dialog] {
                    stillOpen = true;
                    focusAfterNext = FocusedControl(dialog);
                    rowsAfter = RowColumns(dialog);
                    checkedAfter = Rows(dialog)[2].checked;
                    Click(dialog, IDCANCEL);
                },
            });
        }));
        EXPECT_EQ(c.focusAfter, focusAfter);
        EXPECT_EQ(c.closed, !stillOpen);
        if (!c.closed) {
            EXPECT_GT(focusAfterNext, 0); // on an enabled control of the dialog again
            EXPECT_EQ(c.rowsAfter, rowsAfter);
            if (c.button == 'H') {
                EXPECT_TRUE(checkedAfter); // Restore Default ran: the hidden column is back
            }
        }
        EXPECT_EQ(before, Layout());
    }
}

TEST_F(ColumnSettings, TypedWidthsFromOneTo999) {
    struct {
        const wchar_t* typed;
        int width;
    } cases[] = {
        {L"250", 250}, {L"1", 1}, {L"999", 999}, {L"0", 110}, {L"", 110}, {L"1000", 110},
    };
    for (const auto& c : cases) {
        history.SetWidth(0, 110);
        ASSERT_TRUE(Run([&](HWND dialog) {
            SetDlgItemTextW(dialog, IDC_COLUMNS_WIDTH, c.typed);
            // Selecting another row shows its width without storing it anywhere.
            SelectRow(dialog, 1);
            EXPECT_EQ(L"110", ItemText(dialog, IDC_COLUMNS_WIDTH));
            Click(dialog, IDOK);
        }));
        EXPECT_EQ(c.width, history.Placement(0).first) << c.typed;
        EXPECT_EQ(110, history.Placement(1).first) << c.typed;
    }
    // Wider than typing allows, by dragging a divider: shown whole and kept.
    history.SetWidth(6, 1500);
    ASSERT_TRUE(Run([&](HWND dialog) {
        SelectRow(dialog, 6);
        EXPECT_EQ(L"1500", ItemText(dialog, IDC_COLUMNS_WIDTH));
        Click(dialog, IDOK);
    }));
    EXPECT_EQ(1500, history.Placement(6).first);
}

TEST_F(ColumnSettings, RestoreDefaultThenCancelOrOk) {
    SetOrder({4, 3, 2, 1, 0, 5, 6, 8, 7});
    history.SetWidth(1, 0);
    history.SetWidth(6, 42);
    const auto before = Layout();
    auto restore = [&](HWND dialog) {
        Click(dialog, IDC_COLUMNS_RESTORE);
        EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), RowColumns(dialog));
        for (const Row& row : Rows(dialog))
            EXPECT_TRUE(row.checked) << row.column;
        EXPECT_TRUE(Rows(dialog)[0].selected);
        EXPECT_EQ(L"110", ItemText(dialog, IDC_COLUMNS_WIDTH));
    };
    ASSERT_TRUE(Run([&](HWND dialog) {
        restore(dialog);
        PressKey(dialog, IDC_COLUMNS_LIST, VK_ESCAPE);
    }));
    EXPECT_EQ(before, Layout());

    ASSERT_TRUE(Run([&](HWND dialog) {
        restore(dialog);
        Click(dialog, IDOK);
    }));
    for (int i = 0; i < kColumns; i++)
        EXPECT_EQ(std::make_pair(kDefaultWidths[i], i), history.Placement(i)) << i;
}

TEST_F(ColumnSettings, HidingEveryColumnLeavesOnlyTheLineBreaks) {
    ASSERT_TRUE(Run([&](HWND dialog) {
        for (int row = 0; row < kColumns; row++) {
            SelectRow(dialog, row);
            Click(dialog, IDC_COLUMNS_HIDE);
        }
        Click(dialog, IDOK);
    }));
    for (int i = 0; i < kColumns; i++)
        EXPECT_EQ(0, history.Placement(i).first) << i;
    TestFolder folder(L"hidden");
    std::wstring path = folder.File(L"all.tab");
    ASSERT_EQ(1, SaveItemsToFile(history.View(), path.c_str(), TabDelimited, true, false));
    std::string bytes = ReadWholeFile(path);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(0u, bytes.size() % 2);
    std::wstring text(bytes.size() / 2, L'\0');
    std::memcpy(&text[0], bytes.data(), bytes.size());
    EXPECT_EQ(L"\r\n\r\n", text); // one line end per row
}

// The dialog class directly: a column whose default width is 0 stays at 0 when shown, so OK
// gives it 100; a layout entry without a column in the control has no row and keeps its value.
TEST_F(ColumnSettings, CheckedAtWidthZeroGets100AndAnEntryWithoutTitleIsKept) {
    ColumnDef defs[kColumns];
    std::memcpy(defs, history.View().columnDefs, sizeof(defs));
    defs[1].defaultWidth = 0;
    ColumnLayout layout;
    ASSERT_TRUE(CreateColumnLayout(layout, history.List(), kColumns + 1));
    for (int i = 0; i < kColumns; i++)
        layout.entries[i] = {static_cast<int16_t>(kDefaultWidths[i]), static_cast<int16_t>(i)};
    layout.entries[1].width = 0;
    layout.entries[kColumns] = {77, 4}; // the control has no tenth column
    bool ended = false;
    {
        DialogDriver driver([&](HWND dialog) {
            EXPECT_EQ(kColumns, static_cast<int>(Rows(dialog).size()));
            EXPECT_FALSE(Rows(dialog)[1].checked);
            SelectRow(dialog, 1);
            EXPECT_EQ(L"0", ItemText(dialog, IDC_COLUMNS_WIDTH));
            Click(dialog, IDC_COLUMNS_SHOW);
            Click(dialog, IDOK);
        });
        ColumnSettingsDialog dialog(layout, defs, kColumns, history.List());
        ended = dialog.RunModal(history.Window());
        EXPECT_TRUE(driver.ran);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(100, layout.entries[1].width);
    EXPECT_EQ(1, layout.entries[1].position);
    EXPECT_EQ(77, layout.entries[kColumns].width);
    EXPECT_EQ(4, layout.entries[kColumns].position);
    FreeColumnLayout(layout);
}

} // namespace
