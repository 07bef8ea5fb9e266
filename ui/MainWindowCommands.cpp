// What each command of the menus, the toolbar and the accelerators does, and which of them are
// enabled or checked.
#include "ui/MainWindow.h"

#include <commctrl.h>

#include "export/AttachmentActions.h"
#include "export/WindowActions.h"
#include "logs/LogRow.h"
#include "report/ColumnSettingsDialog.h"
#include "report/FindDialog.h"
#include "report/PropertiesDialog.h"
#include "res/resource.h"
#include "ui/AboutDialog.h"
#include "ui/FolderDialog.h"
#include "ui/MainWindowConversation.h"

namespace {

// Must match the number of entries in KindFilter and the number of consecutive filter command ids.
constexpr int kFilterCount = 5;

// The order of the table is the order of the command ids: k = 2 gives showChatMessages, reached by
// IDM_SHOW_INCOMING_CALLS + 2. k must lie in 0 to 4, as nothing is checked here. The result points
// into options, so writing through it changes the setting itself.
int32_t* KindFilter(Options& options, int k) {
    int32_t* filters[kFilterCount] = {&options.showIncomingCalls, &options.showOutgoingCalls,
                                      &options.showChatMessages, &options.showSendFiles,
                                      &options.showRecvFiles};
    return filters[k];
}

// Any nonzero value counts as set and becomes 0, so the flag holds exactly 0 or 1 afterwards.
void Invert(int32_t& flag) {
    flag = flag ? 0 : 1;
}

void EnableCommand(HMENU menu, HWND toolbar, int command, bool enable, bool onToolbar) {
    EnableMenuItem(menu, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
    if (!onToolbar || !toolbar)
        return;
    LRESULT state = SendMessageW(toolbar, TB_GETSTATE, command, 0);
    // The toolbar answers -1 when it has no button for the command. Used as a state, that value
    // would have every bit set.
    if (state == -1)
        return;
    // Only the enabled bit changes; the button's other state bits are written back as they were
    // read.
    state = enable ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED);
    SendMessageW(toolbar, TB_SETSTATE, command, MAKELPARAM(state, 0));
}

void CheckCommand(HMENU menu, int command, bool checked) {
    CheckMenuItem(menu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

} // namespace

LRESULT MainWindow::OnCommand(int notifyCode, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == IDC_SEARCH_BOX && notifyCode == EN_CHANGE) {
        OnSearchTextChanged(*this);
        return 0;
    }
    // 0: menu or toolbar, 1: accelerator; control notifications are not commands.
    if (notifyCode != 0 && notifyCode != 1)
        return 0;
    int command = LOWORD(wParam);
    if (command == IDM_EXIT)
        SendMessageW(window, WM_CLOSE, 0, 0);
    if (command == IDM_CHOOSE_LOGS_FOLDER && options) {
        // The dialog works on its own copy and replaces the folder only on OK.
        if (ChooseLogsFolder(window, options->logsFolder)) {
            // Another folder is another history: its conversations are all shown.
            ClearConversation(list.conversation);
            PostMessageW(window, MSG_RELOAD, 0, 0);
        }
    }
    if (command == IDM_PROPERTIES) {
        ShowProperties(list, window);
        FocusList();
    }
    if (command >= IDM_SHOW_INCOMING_CALLS && command < IDM_SHOW_INCOMING_CALLS + kFilterCount && options) {
        Invert(*KindFilter(*options, command - IDM_SHOW_INCOMING_CALLS));
        UpdateCommandStates();
        PostMessageW(window, MSG_RELOAD, 0, 0);
    }
    if (command == IDM_SHOW_TIME_IN_GMT && options) {
        Invert(options->showTimeInGMT);
        UpdateCommandStates();
        list.UpdateAllRowTexts();
        RefreshSearchDates(*this);
    }
    if (command == IDM_SHOW_PLAIN_TEXT && options) {
        Invert(options->showPlainText);
        // The user's own choice is stored, even where a switch chose the option for this run.
        options->savedPlainText = -1;
        UpdateCommandStates();
        // Rows sorted by their chat texts take the order of the texts now shown.
        if ((list.sortCode & kSortColumnMask) == kChatMessageColumn)
            list.SortByColumn(list.sortCode, true);
        list.UpdateAllRowTexts();
    }
    if (command == IDM_SHOW_INFO_TIP && options) {
        Invert(options->showInfoTip);
        UpdateCommandStates();
        ApplyViewOptions();
    }
    if (command == IDM_REFRESH)
        PostMessageW(window, MSG_RELOAD, 0, 0);
    if (command == IDM_ABOUT) {
        ShowAboutDialog(window);
        FocusList();
    }
    if (command == IDM_SAVE_SELECTED)
        SaveSelectedItems(*this);
    if (command == IDM_SAVE_SELECTED_SPLIT)
        SaveSelectedItemsByConversation(*this);
    if (command == IDM_SELECT_ALL)
        list.SetRowState(-1, LVIS_SELECTED, LVIS_SELECTED);
    if (command == IDM_DESELECT_ALL)
        list.SetRowState(-1, 0, LVIS_SELECTED);
    if (command == IDM_COPY_SELECTED)
        CopySelectedItems(*this);
    if (command == IDM_SHOW_GRID_LINES && options) {
        Invert(options->showGridLines);
        UpdateCommandStates();
        ApplyViewOptions();
    }
    if (command == IDM_HTML_REPORT_ALL)
        ShowHtmlReport(*this, false);
    if (command == IDM_HTML_REPORT_SELECTED)
        ShowHtmlReport(*this, true);
    if (command == IDM_CHOOSE_COLUMNS)
        ShowColumnSettings(list, window);
    if (command == IDM_AUTO_SIZE_COLUMNS)
        list.AutoSizeColumns();
    if (command == IDM_FIND)
        OpenFindDialog(list, window);
    if (command == IDM_FOCUS_SEARCH)
        FocusSearchBox(*this);
    if (command == IDM_SHOW_CONVERSATION)
        ShowPickedConversation(*this);
    if (command == IDM_SHOW_ALL_CONVERSATIONS)
        ShowAllConversations(*this);
    if (command == IDM_OPEN_ATTACHMENT)
        OpenSelectedAttachment(*this);
    if (command == IDM_SAVE_ATTACHMENT)
        SaveSelectedAttachment(*this);
    return 0;
}

void MainWindow::UpdateCommandStates(HMENU popup) {
    HMENU menu = popup ? popup : mainMenu;
    int selected = list.listControl ? list.GetSelectedCount() : 0;
    int rows = list.listControl ? list.GetRowCount() : 0;
    EnableCommand(menu, toolbar, IDM_PROPERTIES, selected == 1, true);
    EnableCommand(menu, toolbar, IDM_SAVE_SELECTED, selected > 0, true);
    EnableCommand(menu, toolbar, IDM_SAVE_SELECTED_SPLIT, selected > 0, false);
    EnableCommand(menu, toolbar, IDM_COPY_SELECTED, selected > 0, true);
    EnableCommand(menu, toolbar, IDM_HTML_REPORT_SELECTED, selected > 0, false);
    EnableCommand(menu, toolbar, IDM_AUTO_SIZE_COLUMNS, rows > 0, false);
    if (options) {
        CheckCommand(mainMenu, IDM_SHOW_GRID_LINES, options->showGridLines);
        CheckCommand(mainMenu, IDM_SHOW_INFO_TIP, options->showInfoTip);
        CheckCommand(mainMenu, IDM_SHOW_TIME_IN_GMT, options->showTimeInGMT);
        CheckCommand(mainMenu, IDM_SHOW_PLAIN_TEXT, options->showPlainText);
    }
    EnableCommand(menu, toolbar, IDM_HTML_REPORT_ALL, rows > 0, false);
    EnableCommand(menu, toolbar, IDM_FIND, rows > 0, true);
    if (options) {
        for (int k = 0; k < kFilterCount; k++)
            CheckCommand(mainMenu, IDM_SHOW_INCOMING_CALLS + k, *KindFilter(*options, k));
    }
    UpdateConversationCommands(*this, menu);
    UpdateAttachmentCommands(*this, menu);
}

void MainWindow::ShowContextMenu() {
    // The popup to show is the first submenu of the loaded menu; without it nothing opens.
    HMENU menu = popupMenu ? GetSubMenu(popupMenu, 0) : nullptr;
    if (!menu)
        return;
    // The states are refreshed before the menu opens, so they match the current selection.
    UpdateCommandStates(menu);
    // At the mouse also when the menu key opened it.
    POINT at;
    GetCursorPos(&at);
    // The position is in screen coordinates, as GetCursorPos gives it. The choice is not returned
    // here but arrives at the window as WM_COMMAND and so reaches OnCommand with code 0.
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, at.x, at.y, 0, window, nullptr);
}
