/*
 * Wraps the system's file search in a pull loop: the constructor only builds the search path, and
 * the first Next opens the search, so a folder that cannot be listed looks just like an empty one.
 */
#include "logs/DirectoryScan.h"

#include "common/BoundedText.h"
#include "logs/JoinPath.h"

DirectoryScan::DirectoryScan(const wchar_t* folderPath, const wchar_t* pattern) {
    CopyText(folder, folderPath);
    JoinPath(searchPath, folder, pattern);
    entry = WIN32_FIND_DATAW{};
    entryPath[0] = L'\0';
}

DirectoryScan::~DirectoryScan() {
    if (handle != INVALID_HANDLE_VALUE)
        FindClose(handle);
}

bool DirectoryScan::Next() {
    // Without this, a call after the end would find the handle invalid again and restart the
    // search.
    if (finished)
        return false;
    bool found = false;
    if (handle == INVALID_HANDLE_VALUE) {
        wchar_t open[kLongPathSize];
        if (searchPath[0] && MakeLongPath(open, searchPath)) {
            handle = FindFirstFileW(open, &entry);
            found = handle != INVALID_HANDLE_VALUE;
        }
    } else {
        found = FindNextFileW(handle, &entry) != FALSE;
    }
    if (!found) {
        if (handle != INVALID_HANDLE_VALUE)
            FindClose(handle);
        // Keeps the destructor from closing the handle a second time.
        handle = INVALID_HANDLE_VALUE;
        finished = true;
        entryPath[0] = L'\0';
        return false;
    }
    JoinPath(entryPath, folder, entry.cFileName);
    return true;
}

bool DirectoryScan::IsDotEntry() const {
    const wchar_t* name = entry.cFileName;
    // "..." and ".x" give false.
    return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}
