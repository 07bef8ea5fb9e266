// The system's modeless Find dialog over a report list: at most one is open at a time, and the
// host's message loop gives it its dialog keys (IsDialogMessageW with GetFindDialog()). The host
// passes the dialog's requests on: FR_FINDNEXT to FindNext, FR_DIALOGTERM to ForgetFindDialog.
#pragma once

#include <windows.h>
#include <commdlg.h>

class ReportListView;

// Opens the Find dialog with the view's last search text, direction down and both options off;
// false (and nothing happens, the open one is not activated) while one is open.
bool OpenFindDialog(ReportListView& view, HWND owner);
// Searches every row once, from the row next to the first selected one in the request's direction,
// wrapping around; selects, focuses and scrolls to the first match. A search without a match
// changes nothing and reports nothing.
bool FindNext(ReportListView& view, HWND owner, FINDREPLACEW* request);
// The open Find dialog, or null.
HWND GetFindDialog();
// Called when the dialog reports that it goes (FR_DIALOGTERM).
void ForgetFindDialog();
