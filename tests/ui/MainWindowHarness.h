// A real main window in the test process, on a profile folder of the test's, read back through
// its controls' own messages. The configuration file beside the test program is removed before
// and after, so every window starts from the defaults unless the test writes one.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/ArgumentList.h"
#include "ui/MainWindow.h"

// Three chat messages, an incoming call and a sent file, in that load order after the call:
// the call first, then the transfer, then the messages (the reader's query order).
bool BuildSmallProfile(const std::wstring& folder);

std::wstring ConfigFilePath();
void DeleteConfigFile();

class OpenWindow {
  public:
    // Creates, shows and loads the window with these arguments on the command line; make gives
    // the object (null: a MainWindow), for tests that need a window of their own kind.
    explicit OpenWindow(const std::wstring& arguments, std::unique_ptr<MainWindow> (*make)() = nullptr);
    ~OpenWindow();
    OpenWindow(const OpenWindow&) = delete;
    OpenWindow& operator=(const OpenWindow&) = delete;

    // Handles every message waiting for this thread (posted reloads, selection changes).
    void Pump();
    // Destroys the window as the user's close would and handles what follows.
    void Close();
    void Command(int id, int notifyCode = 0);
    void Select(std::initializer_list<int> rows);

    int Rows();
    std::wstring Cell(int row, int column);
    std::wstring Status();
    std::wstring Title();
    bool MenuGrayed(HMENU menu, int id);
    bool MenuChecked(int id);
    bool ToolbarEnabled(int id);
    HWND List() { return main->list.listControl; }

    ArgumentList arguments;
    std::unique_ptr<MainWindow> main;
    bool quit = false; // the quit message arrived
};
