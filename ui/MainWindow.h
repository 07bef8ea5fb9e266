// The main window object. It owns the option record and the log list for the whole run; in the
// command-line export it exists without a window.
#pragma once

#include <windows.h>

#include "logs/LogListView.h"
#include "settings/Options.h"

class MainWindow {
public:
    MainWindow();
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND window = nullptr;
    Options* options = nullptr;
    LogListView list;
    bool noSaveLoad = false; // "/nosaveload" seen when the window was created
    WINDOWPLACEMENT placement = {};
};
