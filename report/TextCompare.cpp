/*
 * Walks zero-terminated texts unit by unit and folds each unit as it is read, so no lowered copy
 * is made.
 */
#include "report/TextCompare.h"

static wchar_t FoldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

static wchar_t Fold(wchar_t c, bool matchCase) {
    return matchCase ? c : FoldAscii(c);
}

int CompareAsciiNoCase(const wchar_t* a, const wchar_t* b) {
    for (;; a++, b++) {
        wchar_t x = FoldAscii(*a);
        wchar_t y = FoldAscii(*b);
        if (x != y)
            return x < y ? -1 : 1;
        // Both units are equal here, so this one test ends both texts together.
        if (x == L'\0')
            return 0;
    }
}

bool TextEquals(const wchar_t* a, const wchar_t* b, bool matchCase) {
    for (;; a++, b++) {
        if (Fold(*a, matchCase) != Fold(*b, matchCase))
            return false;
        if (*a == L'\0')
            return true;
    }
}

bool TextContains(const wchar_t* haystack, const wchar_t* needle, bool matchCase) {
    for (const wchar_t* start = haystack;; start++) {
        const wchar_t* h = start;
        const wchar_t* n = needle;
        // The haystack's terminator differs from any needle unit left, so h never runs past it.
        while (*n != L'\0' && Fold(*h, matchCase) == Fold(*n, matchCase)) {
            h++;
            n++;
        }
        // Tested before the haystack's end, so an empty needle is found even in an empty haystack.
        if (*n == L'\0')
            return true;
        if (*start == L'\0')
            return false;
    }
}
