// The window's four export actions: save the selected rows through the save dialog, the HTML
// report of all or of the selected rows opened in the browser, and copy the selected rows onto the
// clipboard. Failures are shown with the "Error" box, owned by the main window.
#pragma once

#include <windows.h>

class MainWindow;

constexpr int kSavePathSize = 260;
constexpr int kFilterListSize = 1024;

// The save dialog's filters: per format its description, " (pattern)", the pattern, each ended by
// a zero, and one more zero after the last. Returns the characters used, terminators included.
int BuildSaveFilterList(wchar_t (&filters)[kFilterListSize]);
// Nonzero when the user chose a file; path and filterIndex (1-based, in and out) are then set.
int ShowSaveDialog(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex);
// The same dialog for the save by conversation: the name is a folder, taken as typed.
int ShowSplitSaveDialog(MainWindow& window, wchar_t (&path)[kSavePathSize], int& filterIndex);
void SaveSelectedItems(MainWindow& window);
// Keeps the folder that holds path (a saved file, or a split's folder) for the next save dialog.
void RememberSaveFolder(MainWindow& window, const wchar_t* path);
// The selected rows into a folder, one file per conversation (SplitExport.h).
void SaveSelectedItemsByConversation(MainWindow& window);
void ShowHtmlReport(MainWindow& window, bool selectedOnly);
void CopySelectedItems(MainWindow& window);
// Puts the file's bytes onto the open clipboard as Unicode text; 0 or the system error code.
DWORD PutFileOnClipboard(const wchar_t* path);
