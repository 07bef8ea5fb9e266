// The two halves of a UTF-16 surrogate pair, which every cut of a text must keep together: a lone
// half is no character, and no export format can hold one.
#pragma once

inline bool IsHighSurrogate(wchar_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool IsLowSurrogate(wchar_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
// Whether cutting text after its first length units would split a surrogate pair (the text
// being at least length + 1 units long).
inline bool CutSplitsPair(const wchar_t* text, int length) {
    return length > 0 && IsHighSurrogate(text[length - 1]) && IsLowSurrogate(text[length]);
}
