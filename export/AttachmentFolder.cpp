#include "export/AttachmentFolder.h"

#include <windows.h>

#include "common/BoundedText.h"
#include "logs/JoinPath.h"

namespace {

constexpr int kNameTries = 100;

// Process-wide like the report path: one folder for the whole run, whichever command opened the
// first copy, and the window's shutdown removes it.
wchar_t programFolder[kMaxPath] = L"";
int copyCount = 0;

// A folder name that no one else uses: taken names (another instance, a leftover of a run that
// ended without its clean-up) are passed over rather than shared.
bool MakeNewFolder(const wchar_t* parent, const wchar_t* prefix, int& number, wchar_t (&folder)[kMaxPath]) {
    for (int tries = 0; tries < kNameTries; tries++) {
        wchar_t name[64];
        FormatText(name, L"%s%d", prefix, ++number);
        if (!JoinPath(folder, parent, name)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        if (CreateDirectoryW(folder, nullptr))
            return true;
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
}

void RemoveCopies(const wchar_t* folder) {
    wchar_t pattern[kMaxPath];
    if (!JoinPath(pattern, folder, L"*"))
        return;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        wchar_t path[kMaxPath];
        if (found.cFileName[0] == L'.' &&
            (found.cFileName[1] == L'\0' || (found.cFileName[1] == L'.' && found.cFileName[2] == L'\0')))
            continue;
        if (!JoinPath(path, folder, found.cFileName))
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            RemoveCopies(path);
            RemoveDirectoryW(path);
        } else {
            SetFileAttributesW(path, FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(path);
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace

bool MakeAttachmentCopyFolder(wchar_t (&folder)[kMaxPath]) {
    if (!programFolder[0]) {
        wchar_t temp[kMaxPath];
        DWORD length = GetTempPathW(kMaxPath, temp);
        if (length == 0 || length >= static_cast<DWORD>(kMaxPath))
            return false;
        wchar_t prefix[64];
        FormatText(prefix, L"Chronoquaint-%lu-", GetCurrentProcessId());
        int number = 0;
        wchar_t made[kMaxPath];
        if (!MakeNewFolder(temp, prefix, number, made))
            return false;
        CopyText(programFolder, made);
    }
    return MakeNewFolder(programFolder, L"", copyCount, folder);
}

void RemoveAttachmentFolder() {
    if (!programFolder[0])
        return;
    // Only what this run made is in it: its numbered folders, each with one copy.
    RemoveCopies(programFolder);
    RemoveDirectoryW(programFolder);
    programFolder[0] = L'\0';
    copyCount = 0;
}
