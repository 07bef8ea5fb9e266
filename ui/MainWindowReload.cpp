// The reload of every log item, the status bar's count text and the window title.
#include "ui/MainWindow.h"

#include <commctrl.h>

#include "common/BoundedText.h"
#include "export/WebSite.h"
#include "lang/LanguageFile.h"
#include "logs/HistoryFolders.h"
#include "res/resource.h"
#include "ui/MainWindowConversation.h"
#include "ui/WaitCursor.h"

namespace {

constexpr int kNoHistoryTextSize = 4096; // the folder and the names of the profile folders in it

// Said once the window shows the empty list: the folder, and the profile folders inside it when
// the user picked the folder that holds them.
void ShowNoHistory(HWND owner, const wchar_t* folder) {
    // The names stand below the text, after an empty line. The line breaks are not part of the
    // text itself, so that a translation file, which holds each text on one line, can replace it.
    TextBuffer profiles;
    profiles.Append(L"\n\n");
    int count = ListProfileFolders(folder, profiles);
    wchar_t text[kNoHistoryTextSize];
    if (count > 0 && profiles.text)
        FormatText(text, GetString(IDS_NO_HISTORY_PROFILES), folder, profiles.text);
    else
        FormatText(text, GetString(IDS_NO_HISTORY), folder);
    profiles.Free();
    MessageBoxW(owner, text, kProgramName, MB_ICONINFORMATION);
}

} // namespace

void MainWindow::Reload() {
    HWND control = list.listControl;
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    ShowWaitCursor();
    list.itemCount = 0;
    SendMessageW(control, LVM_DELETEALLITEMS, 0, 0);

    list.LoadItems();
    // A folder that is not there was counted as a source that could not be read; it holds no
    // history, which is what the user is told once the list is shown.
    const wchar_t* folder = options ? options->logsFolder : L"";
    bool missing = IsMissingFolder(folder);
    if (list.sink.lockedFileCount > 0 && !missing)
        MessageBoxW(window, GetString(IDS_LOCKED_FILES), kProgramName, MB_ICONWARNING);
    list.Refresh(true);
    ReapplySearch(*this);

    UpdateStatusText();
    RestoreCursor();
    FocusList();
    SendMessageW(control, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(control, nullptr, TRUE);
    UpdateTitle();
    UpdateCommandStates();
    // Without a folder (no profile was found) the current directory was searched: nothing to name.
    // A load that stored entries found history, so the folder is looked at only after an empty one.
    if (folder[0] && (missing || (list.sink.lockedFileCount == 0 && list.itemCount == 0 &&
                                  !HoldsHistory(folder))))
        ShowNoHistory(window, folder);
}

void MainWindow::UpdateStatusText() {
    wchar_t text[kLabelBufferSize];
    if (FormatSearchStatus(*this, text, kLabelBufferSize) == 0 &&
        FormatConversationStatus(*this, text, kLabelBufferSize) == 0) {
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
