// Small helpers of the shell used by the main window and the dialogs: child controls, centring,
// the bold link font, opening links and files, the Windows folder.
#pragma once

#include <windows.h>

constexpr int kFolderPathSize = 260;

// A child of the dialog without text, id or creation parameter.
HWND CreateChildControl(HWND dialog, DWORD extendedStyle, const wchar_t* className, DWORD style, int x,
                        int y, int width, int height);
void EnableControl(HWND dialog, int controlId, bool enable);
// Where a child window lies, in its parent's client coordinates.
RECT ChildRect(HWND parent, HWND child);
// True for a window of the class "edit", in any letter case.
bool IsEditControl(HWND window);
// The Windows directory, read from the system once per run.
void GetWindowsFolder(wchar_t (&folder)[kFolderPathSize]);
// Centres the window on the virtual screen (the primary display's size when that is unknown).
void CenterWindow(HWND window);
// Where CenterWindow puts a window rectangle on a screen of the given size: the new rectangle
// (position, and the width and height it is moved with).
RECT CenteredRect(const RECT& window, int screenWidth, int screenHeight);
// A bold font of the face and height (logical units); the caller deletes it.
HFONT MakeBoldFont(const wchar_t* faceName, int height, bool underline);
// Opens a link or file with the shell's "open" verb; true when the shell took it.
bool ShellOpen(HWND owner, const wchar_t* target);
