// Brings up Wine's desktop and keeps it up until the session's wineserver ends this process.
// Wine starts its desktop process for the first program that asks for the desktop, and that
// process inherits the program's standard handles; it ends only when no program uses the desktop
// any more. Started first, with its streams on /dev/null, this holder is that program, so no test
// run by ctest lends its output pipe to the desktop (ctest would wait on that pipe until the end
// of the run) and the desktop does not end and start again between tests.
//   desktop_holder <file made once the desktop is up>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (!GetDesktopWindow())
        return 1;
    if (argc > 1) {
        HANDLE ready = CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready != INVALID_HANDLE_VALUE)
            CloseHandle(ready);
    }
    Sleep(INFINITE);
    return 0;
}
