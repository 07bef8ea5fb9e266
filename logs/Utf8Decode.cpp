#include "logs/Utf8Decode.h"

#include <cstdint>
#include <cstring>

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Every byte from 1 to 0x7F: no top bit set, and none zero (a zero byte borrows and sets it).
bool IsFourAsciiBytes(uint32_t word) {
    return ((word | (word - 0x01010101u)) & 0x80808080u) == 0;
}

} // namespace

int DecodeWellFormedUtf8(const char* text, wchar_t* out, int capacity) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    int units = 0;
    while (*s) {
        // Most texts are mostly ASCII: a run of it is copied without the cases below, four bytes
        // at a time from an aligned address. Such a read may take up to three bytes after the
        // terminator, but never leaves the page that holds the terminator.
        while (*s && *s < 0x80 && units < capacity) {
            if ((reinterpret_cast<uintptr_t>(s) & 3) == 0 && units <= capacity - 4) {
                uint32_t word;
                std::memcpy(&word, s, sizeof(word));
                if (IsFourAsciiBytes(word)) {
                    out[units] = static_cast<wchar_t>(word & 0xFF);
                    out[units + 1] = static_cast<wchar_t>(word >> 8 & 0xFF);
                    out[units + 2] = static_cast<wchar_t>(word >> 16 & 0xFF);
                    out[units + 3] = static_cast<wchar_t>(word >> 24);
                    units += 4;
                    s += 4;
                    continue;
                }
            }
            out[units++] = static_cast<wchar_t>(*s++);
        }
        if (!*s)
            break;
        unsigned char lead = *s;
        uint32_t code;
        int length;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            if (!IsContinuation(s[1]))
                return -1;
            code = (lead & 0x1Fu) << 6 | (s[1] & 0x3Fu);
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            // Overlong forms (E0 below A0) and surrogates (ED from A0) are not well-formed.
            unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
            unsigned char high = lead == 0xED ? 0x9F : 0xBF;
            if (s[1] < low || s[1] > high || !IsContinuation(s[2]))
                return -1;
            code = (lead & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
            unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
            if (s[1] < low || s[1] > high || !IsContinuation(s[2]) || !IsContinuation(s[3]))
                return -1;
            code = (lead & 0x07u) << 18 | (s[1] & 0x3Fu) << 12 | (s[2] & 0x3Fu) << 6 | (s[3] & 0x3Fu);
            length = 4;
        } else {
            return -1;
        }
        if (code < 0x10000) {
            if (units >= capacity)
                return -1;
            out[units++] = static_cast<wchar_t>(code);
        } else {
            if (units + 2 > capacity)
                return -1;
            code -= 0x10000;
            out[units++] = static_cast<wchar_t>(0xD800 + (code >> 10));
            out[units++] = static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        }
        s += length;
    }
    return units;
}
