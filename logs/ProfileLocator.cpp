#include "logs/ProfileLocator.h"

#include <windows.h>

#include <shlobj.h>

#include <cwchar>

#include "common/BoundedText.h"
#include "logs/DirectoryScan.h"
#include "logs/JoinPath.h"

namespace {

using SpecialFolderPathFunction = BOOL(WINAPI*)(HWND, LPWSTR, int, BOOL);

// Looked up in shell32 once at start-up; older systems lack it and the registry answers instead.
SpecialFolderPathFunction specialFolderPath = nullptr;

const wchar_t kShellFoldersKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

bool ReadAppDataFromRegistry(wchar_t* folder) {
    folder[0] = L'\0';
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD bytes = kMaxPath * sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"AppData", nullptr, &type, reinterpret_cast<BYTE*>(folder), &bytes) ==
        ERROR_SUCCESS) {
        // The text ends where the value's data ends; a value that fills the whole buffer without
        // a terminator keeps its first 259 characters.
        DWORD length = bytes / sizeof(wchar_t);
        folder[length < kMaxPath ? length : kMaxPath - 1] = L'\0';
    } else {
        folder[0] = L'\0';
    }
    RegCloseKey(key);
    return folder[0] != L'\0';
}

// History files end in ".db" followed by one character or none: main.db and the *.dbb files.
// Windows' wildcard "*.db?" means that, but Wine takes the final ? as exactly one character, so
// the names are matched here.
bool IsHistoryFileName(const wchar_t* name) {
    size_t length = wcslen(name);
    for (size_t extra = 0; extra <= 1; ++extra) {
        if (length >= 3 + extra && _wcsnicmp(name + length - 3 - extra, L".db", 3) == 0)
            return true;
    }
    return false;
}

// The latest last-write time of the history files of one profile folder, files and folders
// alike; zero when it has none.
FILETIME NewestHistoryWrite(const wchar_t* profile) {
    FILETIME newest = {};
    DirectoryScan scan(profile, L"*.db*");
    while (scan.Next()) {
        if (!IsHistoryFileName(scan.entry.cFileName))
            continue;
        if (CompareFileTime(&scan.entry.ftLastWriteTime, &newest) > 0)
            newest = scan.entry.ftLastWriteTime;
    }
    return newest;
}

} // namespace

void SetSpecialFolderPathFunction(void* function) {
    specialFolderPath = reinterpret_cast<SpecialFolderPathFunction>(function);
}

bool GetAppDataFolder(wchar_t* folder) {
    if (specialFolderPath) {
        if (specialFolderPath(nullptr, folder, CSIDL_APPDATA, FALSE))
            return true;
        folder[0] = L'\0';
        return false;
    }
    return ReadAppDataFromRegistry(folder);
}

void FindNewestProfile(wchar_t* folder) {
    folder[0] = L'\0';
    FILETIME best = {};
    wchar_t appData[kMaxPath];
    if (!GetAppDataFolder(appData))
        appData[0] = L'\0';
    wchar_t clientFolder[kMaxPath];
    JoinPath(clientFolder, appData, L"Skype");

    DirectoryScan scan(clientFolder, L"*.*");
    while (scan.Next()) {
        // The result buffer holds 259 characters: a longer profile path cut there would name another.
        if (!scan.IsDirectory() || scan.IsDotEntry() || wcslen(scan.entryPath) >= kMaxPath)
            continue;
        FILETIME written = NewestHistoryWrite(scan.entryPath);
        if (CompareFileTime(&written, &best) > 0) {
            CopyText(folder, kMaxPath, scan.entryPath);
            best = written;
        }
    }
}
