#include "logs/PlainText.h"

#include "common/SurrogatePairs.h"
#include "logs/PlainTextFiles.h"
#include "logs/PlainTextMarkup.h"

bool IsPlainAlready(const wchar_t* markup, int length) {
    for (int i = 0; i < length; i++) {
        wchar_t c = markup[i];
        if (c == L'<' || c == L'&' || c == L'\r' || c == L'\n')
            return false;
    }
    return true;
}

bool AppendPlainText(const wchar_t* markup, int length, TextBuffer& out) {
    int names = AppendFileMessageNames(markup, length, out);
    if (names != 0)
        return names > 0;
    return AppendRenderedMarkup(markup, length, out);
}

bool HasLineBreak(const wchar_t* text, int length) {
    for (int i = 0; i < length; i++) {
        if (text[i] == L'\r' || text[i] == L'\n')
            return true;
    }
    return false;
}

const wchar_t* CopyListText(const wchar_t* text, wchar_t* buffer, int capacity) {
    int length = 0;
    const wchar_t* at = text;
    for (; *at && length + 1 < capacity; at++) {
        if (*at == L'\r' || *at == L'\n') {
            buffer[length++] = kLineBreakMark;
            if (at[0] == L'\r' && at[1] == L'\n')
                at++;
        } else {
            buffer[length++] = *at;
        }
    }
    // Cut before a pair that does not fit whole.
    if (*at && length > 0 && IsHighSurrogate(buffer[length - 1]))
        length--;
    buffer[length] = L'\0';
    return buffer;
}
