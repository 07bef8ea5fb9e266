#include "ui/MainWindowConversation.h"

#include <commctrl.h>

#include <cwchar>

#include "common/BoundedText.h"
#include "export/ConversationGroups.h"
#include "lang/LanguageFile.h"
#include "logs/ConversationTitle.h"
#include "logs/StringPool.h"
#include "res/resource.h"
#include "ui/MainWindow.h"
#include "ui/WaitCursor.h"

namespace {

// The status bar names the conversation as its file in a split is named; the id when nothing
// names it.
void NameChosenConversation(LogListView& list) {
    ConversationNaming naming;
    naming.names = &list.conversationNames;
    naming.owner = list.ownerName;
    // As the split names it: beside another account's export, the client's own files have an
    // owner of their own.
    if (naming.owner >= 0) {
        ItemAt itemAt = [](const void* context, int i) {
            return const_cast<LogListView*>(static_cast<const LogListView*>(context))->GetItemAt(i);
        };
        naming.fileOwner = FindChatOwner(itemAt, &list, list.itemCount, true);
    }
    NameCandidates found;
    for (int i = 0; i < list.itemCount && found.other < 0; i++) {
        const LogRow& row = *static_cast<LogRow*>(list.GetItemAt(i));
        if (ConversationOf(row) == list.conversation.key)
            ConsiderRow(found, row, naming, list.conversation.key);
    }
    int32_t title = ConversationTitle(naming, list.conversation.key, found);
    if (title >= 0 && StringPool::GetText(title)[0])
        CopyText(list.conversation.name, StringPool::GetText(title));
}

// The row the user means: the focused one when it is selected, else the first selected; -1 for
// none.
int PickedRow(LogListView& list) {
    if (!list.listControl || list.GetSelectedCount() == 0)
        return -1;
    int focus = list.GetFocusedRow();
    if (focus >= 0 && list.IsRowSelected(focus))
        return focus;
    return list.NextSelectedRow(-1);
}

// The store index of the picked row's record, or -1.
int PickedRecord(LogListView& list) {
    int row = PickedRow(list);
    return row >= 0 && row < list.rowOrder.count ? list.rowOrder.rows[row] : -1;
}

// The rows follow the filter without reading the history again: Refresh drops the rows of other
// conversations or brings them back and sorts by the current column, and the rows that stay keep
// their selection, whether the control or the view keeps it. The row the user picked is then the
// focused one, scrolled into view, so that its place in the conversation, or the conversation's
// place in the whole list, is what the list shows. With a picked row the refresh selects no first
// row of its own: it would stand selected beside the user's rows and turn a one-row command such
// as Properties off.
void ApplyConversation(MainWindow& window, int record) {
    LogListView& list = window.list;
    ShowWaitCursor();
    bool selectFirst = list.selectFirstOnRefresh;
    if (record >= 0)
        list.selectFirstOnRefresh = false;
    list.Refresh(true);
    list.selectFirstOnRefresh = selectFirst;
    ReapplySearch(window);
    for (int row = 0; record >= 0 && row < list.rowOrder.count; row++) {
        if (list.rowOrder.rows[row] == record) {
            list.SetRowState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            SendMessageW(list.listControl, LVM_SETSELECTIONMARK, 0, static_cast<LPARAM>(row));
            SendMessageW(list.listControl, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
            break;
        }
    }
    window.UpdateStatusText();
    RestoreCursor();
    window.UpdateCommandStates();
}

} // namespace

void ShowPickedConversation(MainWindow& window) {
    LogListView& list = window.list;
    int record = PickedRecord(list);
    if (record < 0 || record >= list.itemCount)
        return;
    if (!ChooseConversationOf(list.conversation, *static_cast<LogRow*>(list.GetItemAt(record))))
        return;
    NameChosenConversation(list);
    ApplyConversation(window, record);
}

void ShowAllConversations(MainWindow& window) {
    LogListView& list = window.list;
    if (!list.conversation.active)
        return;
    int record = PickedRecord(list);
    ClearConversation(list.conversation);
    ApplyConversation(window, record);
}

void UpdateConversationCommands(MainWindow& window, HMENU menu) {
    LogListView& list = window.list;
    int record = PickedRecord(list);
    bool named = record >= 0 && record < list.itemCount &&
                 ConversationOf(*static_cast<LogRow*>(list.GetItemAt(record))).text >= 0;
    EnableMenuItem(menu, IDM_SHOW_CONVERSATION, MF_BYCOMMAND | (named ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, IDM_SHOW_ALL_CONVERSATIONS,
                   MF_BYCOMMAND | (list.conversation.active ? MF_ENABLED : MF_GRAYED));
}

namespace {

// The room part 0 of the status bar gives its text, in pixels; 0 when it cannot be told. The bar
// draws its text inside the part's borders with a few pixels to spare on either side.
int StatusRoom(HWND statusBar) {
    constexpr int kTextMargins = 8;
    RECT part = {};
    if (!statusBar || !SendMessageW(statusBar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part)))
        return 0;
    return part.right - part.left - kTextMargins;
}

// String 15 with the name cut to keep characters (the whole name when it is longer), then the
// selected count as the plain status text has it.
int FormatShown(wchar_t* text, int capacity, const wchar_t* name, int keep, int rows, int selected) {
    wchar_t cut[kConversationNameSize];
    CopyText(cut, name);
    int length = static_cast<int>(wcslen(cut));
    if (keep < length) {
        // Keep a surrogate pair whole.
        if (keep > 0 && IS_HIGH_SURROGATE(cut[keep - 1]))
            keep--;
        cut[keep] = L'\x2026'; // ellipsis
        cut[keep + 1] = L'\0';
    }
    int written = FormatText(text, capacity, GetString(IDS_CONVERSATION_SHOWN), cut, rows);
    if (selected > 0)
        written += FormatText(text + written, capacity - written, GetString(IDS_SELECTED_COUNT), selected);
    return written;
}

// The counts part is as wide as its text needs, from its usual width up to what leaves the
// credit part its own text; the part's right edge is returned.
int FitCountsPart(MainWindow& window, HDC dc, const wchar_t* text, int length) {
    constexpr int kTextMargins = 8;
    RECT bar = {};
    int right = kStatusCountsRight;
    SIZE extent = {};
    if (dc && GetClientRect(window.statusBar, &bar) && GetTextExtentPoint32W(dc, text, length, &extent)) {
        // The credit is drawn in its own bold font.
        SIZE credit = {};
        HGDIOBJ textFont = window.linkFont ? SelectObject(dc, window.linkFont) : nullptr;
        GetTextExtentPoint32W(dc, window.creditText, static_cast<int>(wcslen(window.creditText)), &credit);
        if (textFont)
            SelectObject(dc, textFont);
        int most = bar.right - credit.cx - 3 * kTextMargins;
        int needed = extent.cx + 2 * kTextMargins;
        if (needed > right)
            right = needed < most ? needed : (most > right ? most : right);
    }
    SetCountsPartRight(window, right);
    return right;
}

} // namespace

void SetCountsPartRight(MainWindow& window, int right) {
    if (!window.statusBar)
        return;
    int edges[2] = {right, kStatusCreditRight};
    int current[2] = {};
    if (SendMessageW(window.statusBar, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(current)) == 2 &&
        current[0] == edges[0] && current[1] == edges[1])
        return;
    SendMessageW(window.statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageW(window.statusBar, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0);
}

int FormatConversationStatus(MainWindow& window, wchar_t* text, int capacity) {
    LogListView& list = window.list;
    if (!list.conversation.active) {
        SetCountsPartRight(window, kStatusCountsRight);
        return 0;
    }
    const wchar_t* name = list.conversation.name;
    int rows = list.GetRowCount();
    int selected = list.GetSelectedCount();
    int keep = static_cast<int>(wcslen(name));
    int written = FormatShown(text, capacity, name, keep, rows, selected);
    // The part grows for the name; a name longer than the bar can show gives way, so that the
    // counts stay in sight.
    HDC dc = window.statusBar ? GetDC(window.statusBar) : nullptr;
    if (!dc)
        return written;
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window.statusBar, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    FitCountsPart(window, dc, text, written);
    int room = StatusRoom(window.statusBar);
    SIZE extent = {};
    while (room > 0 && keep > 0 && GetTextExtentPoint32W(dc, text, written, &extent) && extent.cx > room) {
        keep--;
        written = FormatShown(text, capacity, name, keep, rows, selected);
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(window.statusBar, dc);
    return written;
}
