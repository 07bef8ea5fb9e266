#include "export/MediaCopy.h"

bool CopyMediaToFile(MediaReader& reader, const MediaMember& member, const wchar_t* path) {
    // A new file first. Under Wine, replacing (CREATE_ALWAYS) opens with truncation, and the
    // Linux file system then writes a replaced file out when it is closed, which made the close
    // of each large video wait about 25 ms; a file that is new needs none of that.
    HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE && (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS))
        file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = CopyMediaMember(reader, member, file);
    DWORD error = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(path);
        SetLastError(error ? error : ERROR_WRITE_FAULT);
    }
    return ok;
}

bool CopyMediaToFile(const MediaMember& member, const wchar_t* path) {
    MediaReader reader;
    bool ok = CopyMediaToFile(reader, member, path);
    DWORD error = GetLastError();
    CloseMediaReader(reader);
    SetLastError(error);
    return ok;
}
