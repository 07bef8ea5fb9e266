#include "logs/DbbLogReader.h"

#include <windows.h>

#include <cstring>

#include "logs/DbbRecordScanner.h"
#include "logs/SourceFile.h"

namespace {

// Nothing fits in a file this small: the first field starts at byte 17 of a record.
constexpr LONGLONG kSmallestReadFile = 13;
// One read takes the whole file, so its size and the slack must fit a 32-bit count.
constexpr LONGLONG kLargestReadFile = 0x7FFFFFFF - static_cast<LONGLONG>(kDbbBufferSlack);

// False when the file could not be read (a file too small to hold a record is read, as empty).
bool ReadOpenFile(LogSink& sink, SourceKind kind, HANDLE file) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size) || size.QuadPart > kLargestReadFile)
        return false;
    if (size.QuadPart < kSmallestReadFile)
        return true;
    DWORD dataSize = static_cast<DWORD>(size.QuadPart);
    HANDLE heap = GetProcessHeap();
    auto* buffer = static_cast<uint8_t*>(HeapAlloc(heap, 0, dataSize + kDbbBufferSlack));
    if (!buffer)
        return false;
    DWORD got = 0;
    bool read = ReadFile(file, buffer, dataSize, &got, nullptr) != FALSE;
    if (read) {
        // The client may have cut the file since its size was taken: only what was read is data,
        // and the scanner relies on zeros right after it.
        memset(buffer + got, 0, dataSize - got + kDbbBufferSlack);
        ScanDbbRecords(buffer, got, kind, sink);
    }
    HeapFree(heap, 0, buffer);
    return read;
}

} // namespace

void ReadDbbFile(LogSink& sink, SourceKind kind, const wchar_t* path) {
    HANDLE file = OpenSourceFile(sink, path, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE)
        return;
    if (!ReadOpenFile(sink, kind, file))
        CountUnreadableSource(sink, path);
    CloseHandle(file);
}
