// The dialog in which the user types or browses for the logs folder: an auto-completing edit box,
// a "..." button that opens the system's folder browser at the typed folder, OK and Cancel. It is
// resizable: the edit stretches with the width and the buttons keep to the right and bottom.
// The folder is taken exactly as typed or chosen; nothing checks that it exists.
#pragma once

#include <windows.h>

#include "settings/Options.h"
#include "ui/DialogBase.h"
#include "ui/DialogLayout.h"

// The folder as the option record holds it: up to 32,767 characters and the terminator.
constexpr int kLogsFolderSize = kMaxLogsFolder;

class FolderDialog : public StandardDialog {
  public:
    FolderDialog();

    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The edit box takes at most 32,767 characters; a longer text set into it comes back as the
    // first 32,767, which the load counts as a folder it cannot read.
    void ExchangeData(bool toControls) override;
    INT_PTR OnCommand(int notifyCode, int commandId, HWND control) override;
    INT_PTR OnInitDialog() override;
    INT_PTR OnNotify(int controlId, NMHDR* header) override;

    DialogLayout layout;
    wchar_t folder[kLogsFolderSize] = {};
};

// Runs the dialog on a copy of folder; true (and folder replaced) when the user pressed OK. The
// dialog object holds a whole folder buffer, so it is made on the heap; false when it cannot be.
bool ChooseLogsFolder(HWND owner, wchar_t (&folder)[kLogsFolderSize]);

// The system's folder browser over owner, opened at folder; true and folder replaced when the
// user chose a file-system folder. Without the shell's allocator it behaves as cancelled.
bool BrowseForFolder(HWND owner, const wchar_t* title, wchar_t (&folder)[kLogsFolderSize]);
// The browser's callback; data is the folder it opens at (a network path opens at the default).
int CALLBACK FolderBrowserCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data);
