// The column-settings dialog: which columns are shown, in which order and width.
#pragma once

#include <windows.h>

class ReportListView;

// Runs the dialog for the view's control (owner: the host window); on OK the layout is applied.
void ShowColumnSettings(ReportListView& view, HWND owner);
