/*
 * Sets up and tears down what the main window owns, apart from its child controls. The constructor
 * prepares the options, font, icon and class name, and Create then uses the icon and name to
 * register the class and make the window, so an object can exist without one.
 */
#include "ui/MainWindow.h"

#include <new>

#include "app/ArgumentList.h"
#include "common/BoundedText.h"
#include "export/WebSite.h"
#include "res/resource.h"
#include "ui/ShellHelpers.h"

constexpr int kInitialWidth = 640;
constexpr int kInitialHeight = 480;

// The allocation may yield null, which is why the command code tests options before using it.
MainWindow::MainWindow() : options(new (std::nothrow) Options) {
    created = false;
    SetProgramOptions(options);
    linkFont = MakeBoldFont(L"Arial", 14, false);
    GetScrambledText(kCreditText, creditText);
    commandLine = GetProgramArguments();
    classIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_PROGRAM));
    CopyText(className, kProgramName);
}

MainWindow::~MainWindow() {
    // Another MainWindow may have published its own options since; those must stay in place.
    if (GetProgramOptions() == options)
        SetProgramOptions(nullptr);
    delete options;
    if (linkFont)
        DeleteObject(linkFont);
    if (popupMenu)
        DestroyMenu(popupMenu);
}

bool MainWindow::Create() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = SharedWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = classIcon;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className;
    // A second window in the same process (tests) finds the class registered already.
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    // The object travels as the creation parameter because messages such as WM_CREATE arrive
    // before this call returns. The local created is the new handle, not the flag set in the
    // constructor.
    HWND created = CreateWindowExW(0, className, kProgramName, WS_OVERLAPPEDWINDOW, 0, 0, kInitialWidth,
                                   kInitialHeight, nullptr, nullptr, instance, this);
    if (created)
        window = created;
    return created != nullptr;
}
