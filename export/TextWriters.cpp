#include "export/TextWriters.h"

#include "common/BoundedText.h"

#include <cstdarg>
#include <cstdlib>
#include <cwchar>

namespace {

// Every composed line is cut to its first 8191 characters (a cut line loses its line end).
constexpr int kMaxLineLength = kLineBufferSize - 1;

int AnsiLength(const wchar_t* text, int units) {
    return units > 0 ? WideCharToMultiByte(CP_ACP, 0, text, units, nullptr, 0, nullptr, nullptr) : 0;
}

// The number of leading units of text whose conversion fits in a piece. The cut falls between
// two characters of the code page (a double-byte character of code page 936 is never split, nor
// is a surrogate pair), since only whole characters are ever converted.
int FittingUnits(const wchar_t* text, int maxBytes) {
    int low = 0;
    int high = static_cast<int>(std::wcslen(text));
    while (low < high) {
        int middle = low + (high - low + 1) / 2;
        if (AnsiLength(text, middle) <= maxBytes)
            low = middle;
        else
            high = middle - 1;
    }
    if (CutSplitsPair(text, low))
        low--;
    return low;
}

// Where a cut markup line must end so that it does not stop inside a tag or an entity. Raw "<"
// and "&" in the line only ever open markup: the texts in it are escaped.
int MarkupCutLength(const wchar_t* line, int length) {
    for (int i = length - 1; i >= 0; i--) {
        if (line[i] == L'>')
            break;
        if (line[i] == L'<') {
            length = i;
            break;
        }
    }
    for (int i = length - 1; i >= 0; i--) {
        if (line[i] == L';')
            break;
        if (line[i] == L'&') {
            length = i;
            break;
        }
    }
    return length;
}

bool WriteLine(OutputFile& file, bool markup, const wchar_t* format, va_list args) {
    // One unit more than is ever written, so that a cut line can be told from one that fits.
    wchar_t line[kLineBufferSize + 1];
    int length = FormatTextV(line, kLineBufferSize + 1, format, args);
    if (length > kMaxLineLength) {
        length = kMaxLineLength;
        if (CutSplitsPair(line, length))
            length--;
        if (markup)
            length = MarkupCutLength(line, length);
    }
    return WriteWideText(file, line, length);
}

} // namespace

int ConvertToAnsi(const wchar_t* text, char* bytes, int maxBytes) {
    if (maxBytes <= 0)
        return 0;
    // The terminator needs one byte more; a text that fits is converted in one call.
    int converted = WideCharToMultiByte(CP_ACP, 0, text, -1, bytes, maxBytes + 1, nullptr, nullptr);
    if (converted > 0)
        return converted - 1;
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return 0;
    int units = FittingUnits(text, maxBytes);
    int written =
        units > 0 ? WideCharToMultiByte(CP_ACP, 0, text, units, bytes, maxBytes, nullptr, nullptr) : 0;
    return written > 0 ? written : 0;
}

bool WriteAnsiText(OutputFile& file, const wchar_t* text) {
    char bytes[kAnsiPieceSize];
    return WriteOutputBytes(file, bytes, ConvertToAnsi(text, bytes, kMaxAnsiPieceBytes));
}

bool WriteByteOrderMark(OutputFile& file) {
    static const unsigned char kMark[2] = {0xFF, 0xFE};
    return WriteOutputBytes(file, kMark, 2);
}

bool WriteFormattedLine(OutputFile& file, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = WriteLine(file, false, format, args);
    va_end(args);
    return ok;
}

bool WriteFormattedMarkupLine(OutputFile& file, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = WriteLine(file, true, format, args);
    va_end(args);
    return ok;
}
