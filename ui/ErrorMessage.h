// The system's text for an error code, and the "Error" message box that every failed save,
// copy or report shows with it.
#pragma once

#include <windows.h>

constexpr int kErrorTextSize = 1024; // characters, terminator included
constexpr int kErrorPathSize = 264;  // a path of the program's 260-unit buffers, or a little more

// The system's text for code (network codes from netmsg.dll first); "Unknown Error" when there
// is none that fits.
void GetSystemErrorText(DWORD code, wchar_t (&text)[kErrorTextSize]);
// "Error %d: %s" with the code and its system text.
void FormatErrorMessage(DWORD code, wchar_t (&message)[kErrorTextSize]);
// Shows the message for code (0: the last system error) with the caption "Error".
void ShowErrorMessage(DWORD code, HWND owner);

// The failure of an export on one path: the system's code, the path it failed on, and the string
// id of what the path is when that is the cause (IDS_PATH_IS_FILE, ...; 0 for none).
struct PathError {
    DWORD code = 0;
    int reasonId = 0;
    wchar_t path[kErrorPathSize] = {};
};

// Records a failure on path (0: the last system error).
void SetPathError(PathError& error, DWORD code, const wchar_t* path, int reasonId = 0);
// "Error %d: %s", then the path on a line of its own, then the reason's text on the next.
void FormatPathErrorMessage(const PathError& error, wchar_t (&message)[kErrorTextSize]);
// Shows it with the caption "Error".
void ShowPathErrorMessage(const PathError& error, HWND owner);
