// Bounded copies and formatting into fixed wide-character buffers. Every fixed buffer of the
// program (260-unit paths, 8192-character lines, 256-character labels) is filled through these,
// with the size taken from the array itself, so a text never runs past its buffer.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cwchar>

// Copies at most capacity - 1 characters and always terminates (capacity > 0).
void CopyText(wchar_t* dst, int capacity, const wchar_t* src);
// Formats with the system's wide printf rules (%s is a wide text) into at most capacity - 1
// characters, always terminated; a longer result is cut. Returns the length written.
int FormatText(wchar_t* dst, int capacity, const wchar_t* format, ...);
int FormatTextV(wchar_t* dst, int capacity, const wchar_t* format, va_list args);

template <size_t N> void CopyText(wchar_t (&dst)[N], const wchar_t* src) {
    CopyText(dst, static_cast<int>(N), src);
}

template <size_t N> int FormatText(wchar_t (&dst)[N], const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    int n = FormatTextV(dst, static_cast<int>(N), format, args);
    va_end(args);
    return n;
}

// Unbounded copies and formatting are banned: use CopyText and FormatText.
#define wcscpy wcscpy_is_banned_use_CopyText
#define wcscat wcscat_is_banned_use_CopyText
#define lstrcpyW lstrcpyW_is_banned_use_CopyText
#define lstrcatW lstrcatW_is_banned_use_CopyText
#define wsprintfW wsprintfW_is_banned_use_FormatText
