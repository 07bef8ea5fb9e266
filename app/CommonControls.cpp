#include "app/CommonControls.h"

#include <windows.h>

#include <commctrl.h>

namespace {

using InitCommonControlsExFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);

// The structure's size field as the oldest comctl32 that has the function expects it.
constexpr DWORD kInitStructureSize = 8;
// Every class of the version that is loaded.
constexpr DWORD kAllClasses = 0xFF;

} // namespace

bool InitCommonControlsOnce() {
    // Looked up at run time: comctl32 versions before 4.70 have only InitCommonControls.
    HMODULE library = LoadLibraryW(L"comctl32.dll");
    InitCommonControlsExFunction initEx = nullptr;
    if (library)
        initEx = reinterpret_cast<InitCommonControlsExFunction>(
            reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")));
    if (!initEx) {
        if (library)
            FreeLibrary(library);
        InitCommonControls();
        return true;
    }
    INITCOMMONCONTROLSEX classes = {};
    classes.dwSize = kInitStructureSize;
    classes.dwICC = kAllClasses;
    bool registered = initEx(&classes) != FALSE;
    FreeLibrary(library);
    return registered;
}
