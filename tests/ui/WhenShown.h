// Runs a step of a window test once a dialog is up: a modal dialog shows itself only when its
// loop first goes idle, and a system dialog may fill its controls after it becomes active. The
// step runs from a thread timer inside the dialog's modal loop, as soon as the test's condition
// holds, or with ready false after the time limit.
#pragma once

#include <windows.h>

#include <functional>

// Polls ready every 10 ms for at most timeoutMs, then calls step(ready result).
void WhenReady(std::function<bool()> ready, std::function<void(bool ready)> step, DWORD timeoutMs = 5000);
// The same with the dialog's visibility as the condition.
void WhenShown(HWND dialog, std::function<void(bool shown)> step, DWORD timeoutMs = 5000);
