// The dialog in which the user types or browses for the logs folder: an auto-completing edit box,
// a "..." button that opens the system's folder browser at the typed folder, OK and Cancel. It is
// resizable: the edit stretches with the width and the buttons keep to the right and bottom.
// The folder is taken exactly as typed or chosen; nothing checks that it exists.
#pragma once

#include <windows.h>

#include "ui/DialogBase.h"
#include "ui/DialogLayout.h"

constexpr int kLogsFolderSize = 260;

class FolderDialog : public StandardDialog {
  public:
    FolderDialog();

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The edit box holds at most 259 characters of the folder (260 units with the terminator).
    void ExchangeData(bool toControls) override;
    INT_PTR OnCommand(int notifyCode, int commandId, HWND control) override;
    INT_PTR OnInitDialog() override;
    INT_PTR OnNotify(int controlId, NMHDR* header) override;

    DialogLayout layout;
    wchar_t folder[kLogsFolderSize] = {};
};

// Runs the dialog on a copy of folder; true (and folder replaced) when the user pressed OK.
bool ChooseLogsFolder(HWND owner, wchar_t (&folder)[kLogsFolderSize]);

// The system's folder browser over owner, opened at folder; true and folder replaced when the
// user chose a file-system folder. Without the shell's allocator it behaves as cancelled.
bool BrowseForFolder(HWND owner, const wchar_t* title, wchar_t (&folder)[kLogsFolderSize]);
// The browser's callback; data is the folder it opens at (a network path opens at the default).
int CALLBACK FolderBrowserCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data);
