// The program's only top-level window: a menu bar, a flat toolbar, the log list filling the
// middle and a two-part status bar. Its work is split by concern:
//   MainWindow.cpp          the object, the window class and the window's creation
//   MainWindowCreate.cpp    OnCreate: the child controls, settings, report path, view options
//   MainWindowLayout.cpp    OnSize
//   MainWindowMessages.cpp  HandleMessage, OnNotify, the owner-drawn credit, OnDestroy
//   MainWindowCommands.cpp  OnCommand, the command states and the context menu
//   MainWindowReload.cpp    the reload, the status text and the title
//   MainWindowSearch.cpp    the search box's query over the list
// In the command-line export the object exists without a window.
#pragma once

#include <windows.h>

#include "logs/LogListView.h"
#include "settings/Options.h"
#include "ui/MainWindowSearch.h"
#include "ui/ScrambledTexts.h"
#include "ui/WindowBase.h"

struct ArgumentList;

// Private messages: work that must follow the current message.
constexpr UINT MSG_SELECTION_CHANGED = WM_USER + 2; // 1026
constexpr UINT MSG_RELOAD = WM_USER + 21;           // 1045
constexpr UINT MSG_FOCUS_LIST = WM_USER + 28;       // 1052
// Posted when the list's header starts dragging an item; handled after the header's mouse move.
constexpr UINT MSG_HEADER_DRAG_BEGUN = WM_USER + 29; // 1053

constexpr int kReportPathSize = 260;
// The status bar's part edges: the counts, then the credit up to here.
constexpr int kStatusCountsRight = 300;
constexpr int kStatusCreditRight = 1024;
// The program's name, a colon, four spaces and the whole logs folder.
constexpr int kTitleSize = 32 + kMaxLogsFolder;

class MainWindow : public WindowBase {
  public:
    MainWindow();
    ~MainWindow() override;

    // Registers the class and creates the window (not yet shown); false when it could not be made.
    bool Create();

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnCommand(int notifyCode, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnNotify(int controlId, NMHDR* header) override;
    void OnDestroy() override;
    void OnSize() override;
    void OnCreate() override;

    // Enables and checks the commands; on popup instead of the menu bar when one is given.
    void UpdateCommandStates(HMENU popup = nullptr);
    void Reload();
    void UpdateStatusText();
    void UpdateTitle();
    void ApplyViewOptions();
    void ShowContextMenu();
    void FocusList();

    HWND statusBar = nullptr;
    HWND toolbar = nullptr;
    HWND searchBox = nullptr;
    HMENU mainMenu = nullptr;
    WINDOWPLACEMENT placement = {};
    HMENU popupMenu = nullptr;
    bool noSaveLoad = false;    // "/nosaveload" seen when the window was created
    bool statusUpdatePending = false;
    wchar_t reportPath[kReportPathSize] = {}; // empty when it does not fit
    wchar_t lastSaveFolder[kReportPathSize] = {}; // where this run's last save went; empty before
    wchar_t creditText[kScrambledTextSize] = {};
    HFONT linkFont = nullptr;
    Options* options = nullptr;
    LogListView list;
    // The query of the search box, never stored.
    SearchState search;
    UINT findMessage = 0; // "commdlg_FindReplace", 0 until registered
    const ArgumentList* commandLine = nullptr;
    bool destroyed = false; // OnDestroy runs once per run
};

// Fixes the report path: the program's folder, or the temporary folder when that one is
// read-only or unreadable; empty when "report.html" would not fit in 260 units.
void MakeReportPath(const wchar_t* programFolder, wchar_t (&path)[kReportPathSize]);
