// The copied rows go onto the clipboard from the file they were written to.
#include "export/WindowActions.h"

DWORD PutFileOnClipboard(const wchar_t* path) {
    EmptyClipboard();
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        CloseClipboard();
        return error;
    }
    DWORD error = 0;
    DWORD size = GetFileSize(file, nullptr);
    // The terminator goes after the last whole character; a stray odd byte is left out.
    HGLOBAL block = size == INVALID_FILE_SIZE ? nullptr : GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, size + 2);
    if (!block) {
        error = GetLastError();
    } else {
        auto* bytes = static_cast<BYTE*>(GlobalLock(block));
        DWORD read = 0;
        if (!bytes || !ReadFile(file, bytes, size, &read, nullptr) || read != size) {
            error = GetLastError();
            if (error == 0)
                error = ERROR_READ_FAULT;
            if (bytes)
                GlobalUnlock(block);
            GlobalFree(block);
        } else {
            DWORD end = size & ~static_cast<DWORD>(1);
            bytes[end] = 0;
            bytes[end + 1] = 0;
            GlobalUnlock(block);
            if (!SetClipboardData(CF_UNICODETEXT, block)) {
                error = GetLastError();
                GlobalFree(block);
            }
        }
    }
    CloseHandle(file);
    CloseClipboard();
    return error;
}
