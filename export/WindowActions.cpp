// Save, report and copy of the main window's rows, through SaveItemsToFile.
#include "export/WindowActions.h"

#include "export/ExportFormat.h"
#include "export/ExportPathError.h"
#include "export/HistorySourceFile.h"
#include "export/SaveItems.h"
#include "ui/ErrorMessage.h"
#include "ui/MainWindow.h"
#include "ui/ShellHelpers.h"

void SaveSelectedItems(MainWindow& window) {
    if (!window.options)
        return;
    wchar_t path[kSavePathSize];
    int filterIndex = window.options->saveFilterIndex;
    if (!ShowSaveDialog(window, path, filterIndex))
        return;
    // Kept for the next save dialog, also after a restart.
    window.options->saveFilterIndex = filterIndex;
    // Replacing a file that the load reads would destroy the client's history.
    RememberSaveFolder(window, path);
    PathError error;
    if (IsHistorySourceFile(path, window.options->logsFolder)) {
        SetHistorySourceError(error, path);
        ShowPathErrorMessage(error, window.window);
        return;
    }
    if (!SaveItemsToFile(window.list, path, filterIndex, false, true)) {
        SetExportPathError(error, 0, path, false);
        ShowPathErrorMessage(error, window.window);
    }
}

// Every report replaces the file at reportPath, and it is opened only once it has been written and
// closed completely.
void ShowHtmlReport(MainWindow& window, bool selectedOnly) {
    if (!SaveItemsToFile(window.list, window.reportPath, HtmlHorizontal, false, selectedOnly)) {
        ShowErrorMessage(0, window.window);
        return;
    }
    ShellOpen(window.window, window.reportPath);
}

void CopySelectedItems(MainWindow& window) {
    wchar_t folder[kFolderPathSize];
    DWORD length = GetTempPathW(kFolderPathSize, folder);
    // GetTempPathW returns 0 on failure and the size needed when the buffer is too small; in both
    // cases folder holds no usable path.
    if (length == 0 || length >= static_cast<DWORD>(kFolderPathSize))
        GetWindowsFolder(folder);
    wchar_t path[MAX_PATH];
    // With 0 as the number, the call also creates the file, so each later way out has to delete
    // it.
    if (!GetTempFileNameW(folder, L"cp", 0, path)) {
        ShowErrorMessage(0, window.window);
        return;
    }
    // Written without a byte-order mark, so that the mark does not become part of the copied text.
    if (!SaveItemsToFile(window.list, path, TabDelimited, true, true)) {
        ShowErrorMessage(0, window.window);
        DeleteFileW(path);
        return;
    }
    DWORD error = 0;
    if (!OpenClipboard(window.window)) {
        error = GetLastError();
    } else {
        error = PutFileOnClipboard(path);
    }
    if (error != 0)
        ShowErrorMessage(error, window.window);
    DeleteFileW(path);
}
