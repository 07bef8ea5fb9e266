#include "logs/QueryFold.h"

#include <windows.h>

namespace {

constexpr wchar_t kFullWidthFirst = 0xFF01; // FULLWIDTH EXCLAMATION MARK
constexpr wchar_t kFullWidthLast = 0xFF5E;  // FULLWIDTH TILDE
constexpr wchar_t kFullWidthShift = 0xFF01 - 0x21;

// Units whose scripts have no letter case (CJK, kana, Hangul, surrogate pairs): most of a Chinese
// history, which then never has to be handed to the system.
bool HasNoCase(wchar_t c) {
    return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xDFFF);
}

} // namespace

void FoldTextInPlace(wchar_t* text, int count) {
    int i = 0;
    while (i < count) {
        wchar_t c = text[i];
        if (c < 0x80) {
            if (c >= L'A' && c <= L'Z')
                text[i] = static_cast<wchar_t>(c + (L'a' - L'A'));
            i++;
            continue;
        }
        if (c >= kFullWidthFirst && c <= kFullWidthLast) {
            c = static_cast<wchar_t>(c - kFullWidthShift);
            text[i++] = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
            continue;
        }
        if (HasNoCase(c)) {
            i++;
            continue;
        }
        // A run of other units goes to the system's lower case, which covers every script it knows
        // (Cyrillic, Greek, Latin with marks), unit for unit.
        int start = i;
        while (i < count && text[i] >= 0x80 && !HasNoCase(text[i]) &&
               !(text[i] >= kFullWidthFirst && text[i] <= kFullWidthLast))
            i++;
        CharLowerBuffW(text + start, static_cast<DWORD>(i - start));
    }
}

void FoldText(const wchar_t* text, int count, wchar_t* out) {
    // ASCII, most of any history, folds as it is copied; the first other unit hands the rest to
    // the full fold.
    int i = 0;
    for (; i < count && text[i] < 0x80; i++) {
        wchar_t c = text[i];
        out[i] = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
    }
    if (i == count)
        return;
    for (int k = i; k < count; k++)
        out[k] = text[k];
    FoldTextInPlace(out + i, count - i);
}
