// The search box above the log list: a single-line edit with a cue text and a tooltip that gives
// the query's syntax. Escape in it empties it, Enter hands the focus to the list (the parent gets
// MSG_FOCUS_LIST), and its editing keys stay its own rather than the main window's accelerators.
#pragma once

#include <windows.h>

// Creates the box as a child of parent with the control id IDC_SEARCH_BOX; null when it cannot.
HWND CreateSearchBox(HWND parent, HFONT font);
// The height the box wants for its font.
int SearchBoxHeight(HWND box);
// True for a key message to the box that the box itself uses (Ctrl+A, C, V, X, Z, Delete), which
// the message loop then does not translate into the main window's commands.
bool IsSearchBoxEditingKey(const MSG& message);
