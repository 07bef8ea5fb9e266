// The system's text for an error code, and the "Error" message box that every failed save,
// copy or report shows with it.
#pragma once

#include <windows.h>

constexpr int kErrorTextSize = 1024; // characters, terminator included

// The system's text for code (network codes from netmsg.dll first); "Unknown Error" when there
// is none that fits.
void GetSystemErrorText(DWORD code, wchar_t (&text)[kErrorTextSize]);
// "Error %d: %s" with the code and its system text.
void FormatErrorMessage(DWORD code, wchar_t (&message)[kErrorTextSize]);
// Shows the message for code (0: the last system error) with the caption "Error".
void ShowErrorMessage(DWORD code, HWND owner);
