// Walks the entries of one folder that match a wildcard pattern, in the order the file system
// lists them ("." and ".." included):
//     DirectoryScan scan(folder, L"*.dbb");
//     while (scan.Next()) use(scan.entry, scan.entryPath);
// The system's search handle is closed when the entries run out or the scan goes out of scope.
#pragma once

#include <windows.h>

#include "logs/LongPath.h"

// Folder, search path and entry path, in characters: as long as the system allows.
constexpr int kScanPathLength = kLongPathSize - 1;

struct DirectoryScan {
    DirectoryScan(const wchar_t* folder, const wchar_t* pattern);
    ~DirectoryScan();
    DirectoryScan(const DirectoryScan&) = delete;
    DirectoryScan& operator=(const DirectoryScan&) = delete;

    // Moves to the next entry; false when there are no more (or the search path was too long).
    bool Next();
    bool IsDirectory() const { return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    // True for the "." and ".." entries.
    bool IsDotEntry() const;

    wchar_t folder[kScanPathLength + 1];
    wchar_t searchPath[kScanPathLength + 1]; // empty when it would not fit: finds nothing
    WIN32_FIND_DATAW entry;
    wchar_t entryPath[kScanPathLength + 1]; // empty when it would not fit
    HANDLE handle = INVALID_HANDLE_VALUE;
    bool finished = false;
};
