#include "logs/SourceFile.h"

HANDLE OpenSourceFile(LogSink& sink, const wchar_t* path, DWORD flagsAndAttributes) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              flagsAndAttributes, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
        CountUnreadableSource(sink, path);
    return file;
}
