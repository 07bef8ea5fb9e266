#include "common/TextBuffer.h"

#include "common/GrowArray.h"

#include <cstdlib>
#include <cwchar>

bool TextBuffer::Reserve(int n) {
    bool fresh = text == nullptr;
    if (!GrowArray(capacity, n, text, growStep))
        return false;
    if (fresh) {
        text[0] = L'\0';
        length = 0;
        lengthTracked = true;
    }
    return true;
}

int TextBuffer::Length() const {
    if (lengthTracked)
        return length;
    return text ? static_cast<int>(std::wcslen(text)) : 0;
}

bool TextBuffer::Append(const wchar_t* more, int count) {
    if (count < 0)
        count = static_cast<int>(std::wcslen(more));
    int used = Length();
    if (!Reserve(used + count))
        return false;
    wmemcpy(text + used, more, static_cast<size_t>(count));
    text[used + count] = L'\0';
    length = used + count;
    lengthTracked = true;
    return true;
}

void TextBuffer::Free() {
    std::free(text);
    text = nullptr;
    capacity = length = 0;
    lengthTracked = false;
}

void ClearText(TextBuffer& text) {
    text.length = 0;
    text.lengthTracked = true;
    if (text.text)
        text.text[0] = L'\0';
}
