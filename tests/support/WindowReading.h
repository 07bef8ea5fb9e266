// Small things window tests do with the windows of their own process: press a dialog's button,
// read a window's whole text, read the clipboard's Unicode text.
#pragma once

#include <windows.h>

#include <string>

// Posts a click of the button with this id to the dialog.
void PressButton(HWND dialog, int id);
// The whole text of a window (a control: its text; a dialog: its caption).
std::wstring WindowText(HWND window);
// The Unicode text on the clipboard; empty when there is none.
std::wstring ClipboardText();
