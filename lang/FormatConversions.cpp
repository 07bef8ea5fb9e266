#include "lang/FormatConversions.h"

#include <cwchar>

namespace {

// What a conversion takes from the arguments: its `*` fields, its length modifier and its letter.
// Flags and the digits of widths and precisions take nothing.
struct Conversion {
    bool widthStar;
    bool precisionStar;
    wchar_t length[4]; // "", "h", "hh", "l", "ll", "L", "I", "I32", "I64", "w", "j", "z", "t"
    wchar_t letter;
};

enum ScanResult { ScanConversion, ScanEnd, ScanMalformed };

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

// Takes the longest length modifier at text, into length; the units taken.
int ReadLength(const wchar_t* text, wchar_t (&length)[4]) {
    static const wchar_t* const kModifiers[] = {L"I64", L"I32", L"hh", L"ll", L"h", L"l",
                                                L"L",   L"I",   L"w",  L"j",  L"z", L"t"};
    for (const wchar_t* modifier : kModifiers) {
        size_t units = wcslen(modifier);
        if (wcsncmp(text, modifier, units) == 0) {
            wmemcpy(length, modifier, units + 1);
            return static_cast<int>(units);
        }
    }
    length[0] = L'\0';
    return 0;
}

// The next conversion from position on, which moves past it.
ScanResult NextConversion(const wchar_t* text, int& position, Conversion& conversion) {
    for (;;) {
        while (text[position] && text[position] != L'%')
            position++;
        if (!text[position])
            return ScanEnd;
        if (text[position + 1] == L'%') {
            position += 2;
            continue;
        }
        break;
    }
    const wchar_t* at = text + position + 1;
    while (*at && wcschr(L"-+ #0", *at))
        at++;
    conversion.widthStar = *at == L'*';
    if (conversion.widthStar)
        at++;
    else
        while (IsDigit(*at))
            at++;
    conversion.precisionStar = false;
    if (*at == L'.') {
        at++;
        conversion.precisionStar = *at == L'*';
        if (conversion.precisionStar)
            at++;
        else
            while (IsDigit(*at))
                at++;
    }
    at += ReadLength(at, conversion.length);
    conversion.letter = *at;
    if (!*at || !wcschr(L"diouxXcCsSeEfFgGaApn", *at))
        return ScanMalformed;
    position = static_cast<int>(at - text) + 1;
    return ScanConversion;
}

bool SameConversion(const Conversion& a, const Conversion& b) {
    return a.letter == b.letter && a.widthStar == b.widthStar && a.precisionStar == b.precisionStar &&
           wcscmp(a.length, b.length) == 0;
}

} // namespace

bool HasSameConversions(const wchar_t* text, const wchar_t* builtIn) {
    if (!text || !builtIn)
        return false;
    int textPosition = 0;
    int builtInPosition = 0;
    for (;;) {
        Conversion fromText = {};
        Conversion fromBuiltIn = {};
        ScanResult textResult = NextConversion(text, textPosition, fromText);
        ScanResult builtInResult = NextConversion(builtIn, builtInPosition, fromBuiltIn);
        if (textResult == ScanMalformed || builtInResult == ScanMalformed || textResult != builtInResult)
            return false;
        if (textResult == ScanEnd)
            return true;
        if (!SameConversion(fromText, fromBuiltIn))
            return false;
    }
}
