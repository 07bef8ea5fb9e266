// The properties dialog: one entry of the list shown field by field.
#pragma once

#include <windows.h>

class ReportListView;

// With exactly one row selected, shows its entry (owner: the host window); then the focus goes
// back to the list.
void ShowProperties(ReportListView& view, HWND owner);
