// The building of the main window: menu, status bar, toolbar, the list with its columns and
// images, settings, the report path and the view options. Nothing is loaded here: the first load
// follows the MSG_RELOAD that the entry posts once the window is visible.
#include "ui/MainWindow.h"

#include <commctrl.h>

#include "app/ArgumentList.h"
#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "logs/JoinPath.h"
#include "res/resource.h"
#include "settings/ConfigFile.h"
#include "ui/SearchBox.h"

namespace {

constexpr DWORD kToolbarStyle = 0x50010900; // WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT
constexpr DWORD kListStyle = kReportListStyle; // 0x50810809 and LVS_OWNERDATA: the view supplies the rows
constexpr int kToolbarImages = 7;
constexpr int kToolbarImageSize = 16;
constexpr int kToolbarBitmapWidth = 112;
constexpr int kRowImageMask = 0x808000; // teal background of the row icons
constexpr DWORD kListBaseStyles = LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP;

// The separator, then folder, save, refresh, copy, properties, find and exit.
const TBBUTTON kToolbarButtons[] = {
    {0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, {}, 0, 0},
    {6, IDM_CHOOSE_LOGS_FOLDER, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {1, IDM_SAVE_SELECTED, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {5, IDM_REFRESH, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {2, IDM_COPY_SELECTED, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {3, IDM_PROPERTIES, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {0, IDM_FIND, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
    {4, IDM_EXIT, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0},
};
static_assert(sizeof(TBBUTTON) == 20, "the toolbar is given 20-byte button records");

// The folder of the program file: its path cut before the last backslash.
bool GetProgramFolder(wchar_t (&folder)[kReportPathSize]) {
    DWORD length = GetModuleFileNameW(nullptr, folder, kReportPathSize);
    if (length == 0 || length >= static_cast<DWORD>(kReportPathSize)) {
        folder[0] = L'\0';
        return false;
    }
    wchar_t* slash = wcsrchr(folder, L'\\');
    if (slash)
        *slash = L'\0';
    return true;
}

} // namespace

void MakeReportPath(const wchar_t* programFolder, wchar_t (&path)[kReportPathSize]) {
    static const wchar_t kReportName[] = L"report.html";
    constexpr int kReportNameLength = static_cast<int>(sizeof(kReportName) / sizeof(wchar_t)) - 1;
    wchar_t folder[kReportPathSize];
    CopyText(folder, programFolder);
    DWORD attributes = GetFileAttributesW(folder);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY)) {
        DWORD length = GetTempPathW(kReportPathSize, folder);
        if (length == 0 || length >= static_cast<DWORD>(kReportPathSize))
            folder[0] = L'\0';
    }
    path[0] = L'\0';
    // The room for a backslash is kept even when the folder ends with one.
    int length = static_cast<int>(wcslen(folder));
    if (length == 0 || length + kReportNameLength + 1 >= kReportPathSize)
        return;
    JoinPath(path, folder, kReportName);
}

void MainWindow::OnCreate() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    mainMenu = TranslateMenu(IDR_MAINMENU);
    SetMenu(window, mainMenu);

    statusBar = CreateStatusWindowW(WS_CHILD | WS_VISIBLE, L"", window, IDC_STATUS_BAR);
    int wholeWidth = -1;
    SendMessageW(statusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(&wholeWidth));

    auto bitmap = static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_TOOLBAR), IMAGE_BITMAP, 0, 0,
                                                  LR_SHARED | LR_LOADMAP3DCOLORS | LR_DEFAULTSIZE |
                                                      LR_LOADTRANSPARENT));
    toolbar = CreateToolbarEx(window, kToolbarStyle, IDC_TOOLBAR, kToolbarImages, nullptr,
                              reinterpret_cast<UINT_PTR>(bitmap), kToolbarButtons,
                              static_cast<int>(sizeof(kToolbarButtons) / sizeof(kToolbarButtons[0])),
                              kToolbarImageSize, kToolbarImageSize, kToolbarBitmapWidth, kToolbarImageSize,
                              sizeof(TBBUTTON));

    HWND control = CreateWindowExW(0, L"SysListView32", L"", kListStyle, 0, 0, 400, 200, window,
                                   reinterpret_cast<HMENU>(IDC_LOG_LIST), instance, nullptr);
    list.InitializeLogList(control, 1);
    list.InsertColumns();
    list.statusBar = statusBar;
    list.CreateImageLists();
    searchBox = CreateSearchBox(window, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    HANDLE rowIcons = LoadImageW(instance, MAKEINTRESOURCEW(IDB_ROW_ICONS), IMAGE_BITMAP, 0, 0,
                                 LR_SHARED | LR_DEFAULTSIZE | LR_LOADTRANSPARENT);
    if (rowIcons && list.rowImages)
        ImageList_AddMasked(list.rowImages, static_cast<HBITMAP>(rowIcons), kRowImageMask);

    popupMenu = TranslateMenu(IDR_POPUPMENU);
    noSaveLoad = commandLine && commandLine->FindArgument(L"/nosaveload") >= 0;
    LoadSaveSettings(*this, false);
    SetFocus(control);

    wchar_t programFolder[kReportPathSize];
    GetProgramFolder(programFolder);
    MakeReportPath(programFolder, reportPath);

    list.SetExtendedStyle(kListBaseStyles, true);
    ApplyViewOptions();
    findMessage = RegisterWindowMessageW(FINDMSGSTRINGW);
    UpdateCommandStates();

    int edges[2] = {kStatusCountsRight, kStatusCreditRight};
    SendMessageW(statusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SendMessageW(statusBar, SB_SETTEXTW, 1 | SBT_OWNERDRAW, 0);
}

void MainWindow::ApplyViewOptions() {
    list.SetExtendedStyle(LVS_EX_GRIDLINES, options && options->showGridLines);
    list.SetExtendedStyle(LVS_EX_INFOTIP, options && options->showInfoTip);
}
