/*
 * Looks for the sources the loader reads, going by attributes and names alone, so a damaged
 * main.db still counts as history. HoldsHistory stops at the first source it finds.
 * ListProfileFolders applies it to the direct subfolders and goes no deeper.
 */
#include "logs/HistoryFolders.h"

#include <windows.h>

#include <cstdlib>

#include "logs/DirectoryScan.h"
#include "logs/JoinPath.h"
#include "logs/LogLoader.h"
#include "logs/LongPath.h"
#include "logs/ProfileLocator.h"

namespace {

// A logs folder may be as long as the system allows, so the joined path is too.
bool Exists(const wchar_t* folder, const wchar_t* name) {
    wchar_t* path = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * kLongPathSize));
    // A failed allocation or a path that does not fit counts as absent.
    bool exists = path && JoinPath(path, kLongPathSize, folder, name) &&
                  LongPathAttributes(path) != INVALID_FILE_ATTRIBUTES;
    std::free(path);
    return exists;
}

bool HoldsDbbFile(const wchar_t* folder) {
    DirectoryScan scan(folder, L"*.dbb");
    while (scan.Next()) {
        SourceKind kind;
        // The pattern fixes only the extension; the name must also start with a known prefix, so
        // "chatmsg256.dbb" counts and "profile256.dbb" does not.
        if (!scan.IsDirectory() && KindOfDbbFile(scan.entry.cFileName, kind))
            return true;
    }
    return false;
}

bool HoldsTarFile(const wchar_t* folder) {
    DirectoryScan scan(folder, L"*.tar");
    while (scan.Next()) {
        if (!scan.IsDirectory())
            return true;
    }
    return false;
}

} // namespace

bool IsMissingFolder(const wchar_t* folder) {
    // An empty folder stands for the current directory, so it is never missing.
    if (!folder || !folder[0] || LongPathAttributes(folder) != INVALID_FILE_ATTRIBUTES)
        return false;
    // Read straight after the attribute call, before another system call can replace the error.
    switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
        return true;
    default:
        return false; // there, but it cannot be reached or read
    }
}

bool HoldsHistory(const wchar_t* folder) {
    DWORD attributes = LongPathAttributes(folder);
    if (folder[0] && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    return Exists(folder, L"main.db") || Exists(folder, L"messages.json") || HoldsDbbFile(folder) ||
           HoldsTarFile(folder);
}

int ListProfileFolders(const wchar_t* folder, TextBuffer& names) {
    int count = 0;
    DirectoryScan scan(folder, L"*");
    while (scan.Next()) {
        // "." would list the folder itself. An empty entryPath must be skipped, because
        // HoldsHistory would then look in the current directory.
        if (!scan.IsDirectory() || scan.IsDotEntry() || !scan.entryPath[0] || !HoldsHistory(scan.entryPath))
            continue;
        if (count > 0)
            names.Append(L"\n");
        names.Append(scan.entry.cFileName);
        count++;
    }
    return count;
}
