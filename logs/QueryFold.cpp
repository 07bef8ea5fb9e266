#include "logs/QueryFold.h"

#include <windows.h>

namespace {

constexpr wchar_t kFullWidthFirst = 0xFF01; // FULLWIDTH EXCLAMATION MARK
constexpr wchar_t kFullWidthLast = 0xFF5E;  // FULLWIDTH TILDE
constexpr wchar_t kFullWidthShift = 0xFF01 - 0x21;

// Most texts are ASCII: their units fold without asking the system.
bool IsAscii(const wchar_t* text, int count) {
    for (int i = 0; i < count; i++) {
        if (text[i] >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void FoldTextInPlace(wchar_t* text, int count) {
    if (count <= 0)
        return;
    if (IsAscii(text, count)) {
        for (int i = 0; i < count; i++) {
            if (text[i] >= L'A' && text[i] <= L'Z')
                text[i] = static_cast<wchar_t>(text[i] + (L'a' - L'A'));
        }
        return;
    }
    for (int i = 0; i < count; i++) {
        if (text[i] >= kFullWidthFirst && text[i] <= kFullWidthLast)
            text[i] = static_cast<wchar_t>(text[i] - kFullWidthShift);
    }
    // The system's lower case covers every script it knows (Cyrillic, Greek, Latin with marks),
    // unit for unit; surrogate pairs stay as they are.
    CharLowerBuffW(text, static_cast<DWORD>(count));
}

void FoldText(const wchar_t* text, int count, wchar_t* out) {
    for (int i = 0; i < count; i++)
        out[i] = text[i];
    FoldTextInPlace(out, count);
}
