#include "common/BoundedText.h"

#include <cstdio>

void CopyText(wchar_t* dst, int capacity, const wchar_t* src) {
    if (capacity <= 0)
        return;
    int i = 0;
    if (src) {
        for (; i < capacity - 1 && src[i]; ++i)
            dst[i] = src[i];
    }
    dst[i] = L'\0';
}

int FormatText(wchar_t* dst, int capacity, const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatTextV(dst, capacity, format, args);
    va_end(args);
    return n;
}

int FormatTextV(wchar_t* dst, int capacity, const wchar_t* format, va_list args) {
    if (capacity <= 0)
        return 0;
    // The CRT's _vsnwprintf writes no terminator when it cuts, so room for one is kept back.
    int n = _vsnwprintf(dst, static_cast<size_t>(capacity - 1), format, args);
    dst[capacity - 1] = L'\0';
    if (n < 0 || n > capacity - 1)
        n = static_cast<int>(wcslen(dst));
    return n;
}
