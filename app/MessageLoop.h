// The window mode's message loop: the main window's accelerators first (for messages to the main
// window and its children only), then the Find dialog's and the main window's dialog keys, then
// the ordinary dispatch.
#pragma once

#include <windows.h>

// Runs until the quit message; returns its exit code.
int RunMessageLoop(HWND mainWindow, HACCEL accelerators);
