#include "logs/PlainTextTags.h"

#include <cstdlib>

namespace {

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\f';
}

bool IsQuote(wchar_t c) {
    return c == L'"' || c == L'\'';
}

// Whether the quote at at opens an attribute value: the last unit before it that is no space is
// "=". A tag's name starts with a letter, so the look back never leaves the tag that holds it;
// it crosses only the spaces before one quote, so all looks together stay linear.
bool OpensValue(const wchar_t* text, const wchar_t* at) {
    const wchar_t* before = at;
    while (before > text && IsSpace(before[-1]))
        before--;
    return before > text && before[-1] == L'=';
}

wchar_t LowerAscii(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

TagEnds::~TagEnds() {
    std::free(table);
}

const wchar_t* TagEnds::Find(const wchar_t* from) {
    if (failed)
        return nullptr;
    if (table) {
        int close = from >= tableStart && from < end ? table[from - tableStart] : -1;
        return close >= 0 ? text + close : nullptr;
    }
    for (const wchar_t* at = from; at < end; at++) {
        if (*at == L'>')
            return at;
        if (IsQuote(*at) && OpensValue(text, at)) {
            wchar_t quote = *at;
            for (at++; at < end && *at != quote; at++) {
            }
            if (at >= end)
                break;
        }
    }
    // The text ends inside this tag. Every later tag would read to the end again, so the answers
    // for every later start are worked out at once, from the end back: a start's answer is its
    // own ">", or the answer after the quote that closes the value it opens, or the next unit's.
    auto count = static_cast<size_t>(end - from);
    table = static_cast<int*>(std::malloc(sizeof(int) * (count ? count : 1)));
    if (!table) {
        failed = true;
        return nullptr;
    }
    tableStart = from;
    int nextDouble = -1;
    int nextSingle = -1;
    auto answerAt = [&](int position) { return text + position < end ? table[text + position - from] : -1; };
    for (const wchar_t* at = end; at-- > from;) {
        int position = static_cast<int>(at - text);
        int answer;
        if (*at == L'>') {
            answer = position;
        } else if (IsQuote(*at) && OpensValue(text, at)) {
            int closing = *at == L'"' ? nextDouble : nextSingle;
            answer = closing < 0 ? -1 : answerAt(closing + 1);
        } else {
            answer = answerAt(position + 1);
        }
        table[at - from] = answer;
        if (*at == L'"')
            nextDouble = position;
        else if (*at == L'\'')
            nextSingle = position;
    }
    return nullptr;
}

const wchar_t* TextSearch::Find(const wchar_t* from, const wchar_t* end) {
    if (none)
        return nullptr;
    if (found && found >= from)
        return found;
    for (const wchar_t* at = from; end - at >= length; at++) {
        int i = 0;
        while (i < length && (anyCase ? LowerAscii(at[i]) : at[i]) == pattern[i])
            i++;
        if (i == length)
            return found = at;
    }
    none = true;
    return nullptr;
}

bool IsName(const wchar_t* name, int length, const wchar_t* lowerName) {
    int i = 0;
    for (; i < length && lowerName[i]; i++) {
        if (LowerAscii(name[i]) != lowerName[i])
            return false;
    }
    return i == length && !lowerName[i];
}

bool FindAttribute(const wchar_t* attributes, const wchar_t* close, const wchar_t* lowerName,
                   const wchar_t*& value, int& length) {
    const wchar_t* at = attributes;
    while (at < close) {
        while (at < close && (IsSpace(*at) || *at == L'/'))
            at++;
        const wchar_t* name = at;
        while (at < close && !IsSpace(*at) && *at != L'=' && *at != L'/')
            at++;
        int nameLength = static_cast<int>(at - name);
        while (at < close && IsSpace(*at))
            at++;
        const wchar_t* start = at;
        const wchar_t* stop = at;
        bool hasValue = at < close && *at == L'=';
        if (hasValue) {
            for (at++; at < close && IsSpace(*at); at++) {
            }
            if (at < close && IsQuote(*at)) {
                wchar_t quote = *at;
                start = ++at;
                while (at < close && *at != quote)
                    at++;
                stop = at;
                if (at < close)
                    at++;
            } else {
                start = at;
                while (at < close && !IsSpace(*at))
                    at++;
                stop = at;
            }
        }
        if (nameLength > 0 && IsName(name, nameLength, lowerName)) {
            value = start;
            length = hasValue ? static_cast<int>(stop - start) : 0;
            return true;
        }
        if (nameLength == 0 && !hasValue && at < close)
            at++;
    }
    return false;
}
