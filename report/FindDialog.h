// The system's modeless Find dialog over a report list: at most one is open at a time, and the
// host's message loop gives it its dialog keys.
#pragma once

#include <windows.h>
#include <commdlg.h>

class ReportListView;

// Opens the Find dialog; false (and nothing happens) while one is open.
bool OpenFindDialog(ReportListView& view, HWND owner);
// Searches from the focused row in the request's direction; true when a row was found and selected.
bool FindNext(ReportListView& view, HWND owner, FINDREPLACEW* request);
// The open Find dialog, or null.
HWND GetFindDialog();
// Called when the dialog reports that it goes (FR_DIALOGTERM).
void ForgetFindDialog();
