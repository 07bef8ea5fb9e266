// The program entry: prepares the process, splits the command line and runs one of the modes.
#include <windows.h>
#include <objbase.h>

#include <new>

#include "app/ArgumentList.h"
#include "app/CommandLineExport.h"
#include "app/CommonControls.h"
#include "app/MessageLoop.h"
#include "lang/LanguageFile.h"
#include "logs/StringPool.h"
#include "logs/ProfileLocator.h"
#include "res/resource.h"
#include "ui/HandleRegistry.h"
#include "ui/MainWindow.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNoCommonControls = 1;

// Looked up at run time: older shells lack it, and the profile locator then asks the registry.
void LookUpSpecialFolderPath() {
    // The handle stays loaded for the whole run, since the locator keeps the function's address.
    HMODULE shell = LoadLibraryW(L"shell32.dll");
    if (shell)
        SetSpecialFolderPathFunction(
            reinterpret_cast<void*>(GetProcAddress(shell, "SHGetSpecialFolderPathW")));
}

// Creates and shows the main window, posts the first load and runs the message loop.
void RunWindowMode(MainWindow& window) {
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (window.Create()) {
        ShowWindow(window.window, window.placement.showCmd == SW_SHOWMAXIMIZED ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
        UpdateWindow(window.window);
        HACCEL accelerators = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
        // After the window is visible: the first load runs inside the message loop.
        PostMessageW(window.window, MSG_RELOAD, 0, 0);
        RunMessageLoop(window.window, accelerators);
    }
    if (SUCCEEDED(com))
        CoUninitialize();
}

// Steps after the object and the arguments exist; returns the exit code when the program is to
// shut down.
int RunMode(const ArgumentList& arguments, MainWindow& window) {
    if (arguments.FindArgument(L"/savelangfile") >= 0) {
        // The template holds the built-in texts, so no translation is loaded first.
        SaveLanguageTemplate();
        return kExitOk;
    }
    LoadLanguageFile();
    if (arguments.FindArgument(L"/deleteregkey") >= 0)
        return kExitOk;
    if (int code = arguments.count >= 2 ? RunCommandLineExport(arguments, window) : kNoCommandLineExport;
        code != kNoCommandLineExport)
        return code;
    RunWindowMode(window);
    return kExitOk;
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    if (!InitCommonControlsOnce()) {
        MessageBoxW(nullptr, L"Error: Cannot load the common control classes.", L"Error",
                    MB_OK | MB_ICONWARNING);
        return kExitNoCommonControls;
    }
    LookUpSpecialFolderPath();
    // A missing disk or an unreadable file must never stop an export on a system dialog.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    MainWindow* window = new (std::nothrow) MainWindow;
    ArgumentList arguments;
    ParseArguments(arguments, commandLine ? commandLine : L"");
    SetProgramArguments(&arguments);
    // The object was made before the command line was split: it learns of it now, before its
    // window reads "/nosaveload".
    if (window)
        window->commandLine = &arguments;

    int exitCode = kExitOk;
    if (window)
        exitCode = RunMode(arguments, *window);

    delete window;
    SetProgramArguments(nullptr);
    arguments.Free();
    // The process-wide tables outlive every object; released last, after the list that used them.
    StringPool::Clear();
    FreeLanguageFile();
    FreeHandleRegistries();
    return exitCode;
}
