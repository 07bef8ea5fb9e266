#include "export/TextWriters.h"

#include "common/BoundedText.h"

#include <cstdarg>
#include <cstdlib>
#include <cwchar>

bool WriteAnsiText(OutputFile& file, const wchar_t* text) {
    // A piece is at most 8191 bytes once converted; the rest of a longer value is cut off.
    constexpr int kMaxPieceBytes = kAnsiPieceSize - 1;
    char bytes[kAnsiPieceSize];
    int converted = WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, kAnsiPieceSize, nullptr, nullptr);
    if (converted > 0)
        return WriteOutputBytes(file, bytes, converted - 1);
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return WriteOutputBytes(file, bytes, 0);
    int needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    char* whole = needed > 0 ? static_cast<char*>(std::malloc(static_cast<size_t>(needed))) : nullptr;
    if (!whole)
        return WriteOutputBytes(file, bytes, 0);
    WideCharToMultiByte(CP_ACP, 0, text, -1, whole, needed, nullptr, nullptr);
    bool ok = WriteOutputBytes(file, whole, needed - 1 < kMaxPieceBytes ? needed - 1 : kMaxPieceBytes);
    std::free(whole);
    return ok;
}

bool WriteByteOrderMark(OutputFile& file) {
    static const unsigned char kMark[2] = {0xFF, 0xFE};
    return WriteOutputBytes(file, kMark, 2);
}

bool WriteFormattedLine(OutputFile& file, const wchar_t* format, ...) {
    // Every composed line is cut to its first 8191 characters (a cut line loses its line end).
    wchar_t line[kLineBufferSize];
    va_list args;
    va_start(args, format);
    int length = FormatTextV(line, kLineBufferSize, format, args);
    va_end(args);
    return WriteWideText(file, line, length);
}
