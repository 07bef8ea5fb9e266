// The dialog in which the user types or browses for the logs folder.
#pragma once

#include <windows.h>

constexpr int kLogsFolderSize = 260;

// Runs the dialog on a copy of folder; true (and folder replaced) when the user pressed OK.
bool ChooseLogsFolder(HWND owner, wchar_t (&folder)[kLogsFolderSize]);
