// The reload of every log item, the status bar's count text and the window title.
#include "ui/MainWindow.h"

#include <commctrl.h>

#include "common/BoundedText.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "res/resource.h"
#include "ui/MainWindowConversation.h"
#include "ui/WaitCursor.h"


void MainWindow::Reload() {
    HWND control = list.listControl;
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    ShowWaitCursor();
    list.itemCount = 0;
    SendMessageW(control, LVM_DELETEALLITEMS, 0, 0);

    list.LoadItems();
    if (list.sink.lockedFileCount > 0)
        MessageBoxW(window, GetString(IDS_LOCKED_FILES), kProgramName, MB_ICONWARNING);
    list.Refresh(true);

    UpdateStatusText();
    RestoreCursor();
    FocusList();
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, TRUE);
    UpdateTitle();
    UpdateCommandStates();
}

void MainWindow::UpdateStatusText() {
    wchar_t text[kLabelBufferSize];
    if (FormatConversationStatus(*this, text, kLabelBufferSize) == 0) {
        int length = FormatText(text, GetString(IDS_ITEM_COUNT), list.GetRowCount());
        int selected = list.GetSelectedCount();
        if (selected > 0)
            FormatText(text + length, kLabelBufferSize - length, GetString(IDS_SELECTED_COUNT), selected);
    }
    SendMessageW(statusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(text));
}

void MainWindow::UpdateTitle() {
    wchar_t title[kTitleSize];
    if (options && options->logsFolder[0])
        FormatText(title, L"%s:    %s", kProgramName, options->logsFolder);
    else
        CopyText(title, kProgramName);
    SetWindowTextW(window, title);
}
