// A program of the tests that runs the real main window with the test-only fault command and
// sends it to itself once the first load is done, so that a test can answer the crash report
// from outside and see how the process ends. The command line goes to the window as the
// program's would ("/nosaveload /logsfolder <folder>").
#include <windows.h>
#include <objbase.h>

#include "app/ArgumentList.h"
#include "app/CommonControls.h"
#include "app/MessageLoop.h"
#include "res/resource.h"
#include "tests/crash/FaultingMainWindow.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    if (!InitCommonControlsOnce())
        return 3;
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ArgumentList arguments;
    ParseArguments(arguments, commandLine ? commandLine : L"");
    SetProgramArguments(&arguments);
    int exitCode = 4;
    {
        FaultingMainWindow window;
        if (window.Create()) {
            ShowWindow(window.window, SW_SHOWNORMAL);
            UpdateWindow(window.window);
            PostMessageW(window.window, MSG_RELOAD, 0, 0);
            // Through the message loop, as a menu command arrives.
            PostMessageW(window.window, WM_COMMAND, MAKEWPARAM(kFaultCommand, 0), 0);
            HACCEL accelerators =
                LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS));
            exitCode = RunMessageLoop(window.window, accelerators);
        }
    }
    SetProgramArguments(nullptr);
    arguments.Free();
    CoUninitialize();
    return exitCode;
}
