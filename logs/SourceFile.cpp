#include "logs/SourceFile.h"

#include "logs/LongPath.h"

HANDLE OpenSourceFile(LogSink& sink, const wchar_t* path, DWORD flagsAndAttributes) {
    wchar_t open[kLongPathSize];
    // A file the loader found but whose path the system cannot take is no missing file.
    if (!MakeLongPath(open, path)) {
        CountUnreadableSource(sink, path);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(open, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              flagsAndAttributes, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION || error == ERROR_FILENAME_EXCED_RANGE)
            CountUnreadableSource(sink, path);
    }
    return file;
}
