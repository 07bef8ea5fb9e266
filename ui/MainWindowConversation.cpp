#include "ui/MainWindowConversation.h"

#include <commctrl.h>

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "ui/MainWindow.h"
#include "ui/WaitCursor.h"

namespace {

// The row the user means: the focused one when it is selected, else the first selected; -1 for
// none.
int PickedRow(LogListView& list) {
    if (!list.listControl || list.GetSelectedCount() == 0)
        return -1;
    int focus = static_cast<int>(SendMessageW(list.listControl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                              MAKELPARAM(LVNI_FOCUSED, 0)));
    if (focus >= 0 && list.IsRowSelected(focus))
        return focus;
    return static_cast<int>(SendMessageW(list.listControl, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                         MAKELPARAM(LVNI_SELECTED, 0)));
}

// The store index of the picked row's record, or -1.
int PickedRecord(LogListView& list) {
    int row = PickedRow(list);
    return row >= 0 && row < list.rowOrder.count ? list.rowOrder.rows[row] : -1;
}

// The rows follow the filter without reading the history again: Refresh drops the rows of other
// conversations or brings them back, sorts by the current column and selects the first row. The
// row the user picked is then scrolled into view, so that its place in the conversation, or the
// conversation's place in the whole list, is what the list shows.
void ApplyConversation(MainWindow& window, int record) {
    LogListView& list = window.list;
    ShowWaitCursor();
    list.Refresh(true);
    for (int row = 0; record >= 0 && row < list.rowOrder.count; row++) {
        if (list.rowOrder.rows[row] == record) {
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

int FormatConversationStatus(MainWindow& window, wchar_t* text, int capacity) {
    LogListView& list = window.list;
    if (!list.conversation.active)
        return 0;
    return FormatText(text, capacity, GetString(IDS_CONVERSATION_SHOWN), list.conversation.name,
                      list.GetRowCount());
}
