/*
 * Builds a five-entry profile database and drives one real main window on the test's own thread.
 * The constructor parses the arguments, creates the window and posts a reload, which Pump
 * dispatches, so loading happens before the first check. Actions are sent as messages and followed
 * by Pump; the readers ask the controls directly. No message loop runs in between, so whatever a
 * test posts itself waits for the next Pump.
 */
#include "tests/ui/MainWindowHarness.h"

#include <commctrl.h>

#include "settings/ConfigFile.h"
#include "tests/support/MainDbBuilder.h"
#include "tests/support/TestFolder.h"

bool BuildSmallProfile(const std::wstring& folder) {
    return BuildMainDb(
        folder + L"\\main.db",
        "INSERT INTO CallMembers (id, call_name, identity, dispname, call_duration, type) VALUES"
        " (11, '1-1330000300', 'erin', 'Erin', 95, 1);"
        "INSERT INTO Transfers (id, type, partner_handle, partner_dispname, starttime, filepath, filesize)"
        " VALUES (12, 2, 'dave', 'Dave', 1330000200, 'C:\\files\\plan.txt', '10');"
        "INSERT INTO Messages (id, timestamp, author, from_dispname, body_xml, chatname, chatmsg_type) VALUES"
        " (1, 1330000000, 'alice', 'Alice', 'hello', '#alice/$bob;1', 3),"
        " (2, 1330000100, 'bob', 'Bob', 'second', '#alice/$bob;1', 3),"
        " (3, 1330000050, 'carol', 'Carol', 'third', '#carol/$bob;2', 3);");
}

std::wstring ConfigFilePath() {
    wchar_t path[260];
    return GetConfigFilePath(path) ? path : L"";
}

void DeleteConfigFile() {
    std::wstring path = ConfigFilePath();
    // The platform keeps a cached copy of the last profile file it read.
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    DeleteFileW(path.c_str());
}

OpenWindow::OpenWindow(const std::wstring& argumentText, std::unique_ptr<MainWindow> (*make)()) {
    ParseArguments(arguments, argumentText.c_str());
    SetProgramArguments(&arguments);
    main = make ? make() : std::make_unique<MainWindow>();
    if (!main->Create())
        return;
    ShowWindow(main->window, SW_SHOWNORMAL);
    UpdateWindow(main->window);
    // A message box raised by this reload comes up inside the constructor, so a ModalAnswer that
    // is to meet it must exist before the OpenWindow.
    PostMessageW(main->window, MSG_RELOAD, 0, 0);
    Pump();
}

OpenWindow::~OpenWindow() {
    Close();
    // The window object goes before the arguments, whose address SetProgramArguments was given.
    main.reset();
    SetProgramArguments(nullptr);
    arguments.Free();
}

void OpenWindow::Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is taken out and only noted: left in the queue, it would end the next modal loop
        // on this thread.
        if (message.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void OpenWindow::Close() {
    if (main && main->window && IsWindow(main->window))
        DestroyWindow(main->window);
    Pump();
}

void OpenWindow::Command(int id, int notifyCode) {
    SendMessageW(main->window, WM_COMMAND, MAKEWPARAM(id, notifyCode), 0);
    Pump();
}

void OpenWindow::Select(std::initializer_list<int> rows) {
    // Row -1 stands for all rows. The focus is cleared too and not set again.
    main->list.SetRowState(-1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    for (int row : rows)
        main->list.SetRowState(row, LVIS_SELECTED, LVIS_SELECTED);
    Pump();
}

int OpenWindow::Rows() {
    return static_cast<int>(SendMessageW(List(), LVM_GETITEMCOUNT, 0, 0));
}

std::wstring OpenWindow::Cell(int row, int column) {
    wchar_t text[8192] = {};
    LVITEMW item = {};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 8192;
    SendMessageW(List(), LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

std::wstring OpenWindow::Status() {
    wchar_t text[256] = {};
    // SB_GETTEXTW takes no buffer size, so the length is checked first: 255 units and the
    // terminator fit, and a longer text reads as empty.
    if (LOWORD(SendMessageW(main->statusBar, SB_GETTEXTLENGTHW, 0, 0)) < 256)
        SendMessageW(main->statusBar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring OpenWindow::Title() {
    // One unit more for the terminator, which the resize drops again.
    std::wstring text(GetWindowTextLengthW(main->window) + 1, L'\0');
    text.resize(GetWindowTextW(main->window, &text[0], static_cast<int>(text.size())));
    return text;
}

bool OpenWindow::MenuGrayed(HMENU menu, int id) {
    return (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

bool OpenWindow::MenuChecked(int id) {
    return (GetMenuState(main->mainMenu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

bool OpenWindow::ToolbarEnabled(int id) {
    return SendMessageW(main->toolbar, TB_ISBUTTONENABLED, static_cast<WPARAM>(id), 0) != 0;
}
