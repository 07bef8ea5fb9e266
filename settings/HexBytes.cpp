#include "settings/ConfigFile.h"

#include <cstdint>

static int HexDigitValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

void BytesToHex(const void* bytes, int length, wchar_t* text, int capacity) {
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    if (capacity <= 0)
        return;
    // Three characters per byte keep kMaxHexBytes bytes inside one 8192-character value.
    if (length > kMaxHexBytes)
        length = kMaxHexBytes;
    const uint8_t* in = static_cast<const uint8_t*>(bytes);
    int out = 0;
    for (int i = 0; i < length; ++i) {
        int needed = (i > 0 ? 1 : 0) + 2;
        if (out + needed > capacity - 1)
            break;
        if (i > 0)
            text[out++] = L' ';
        text[out++] = kDigits[in[i] >> 4];
        text[out++] = kDigits[in[i] & 0x0F];
    }
    text[out] = L'\0';
}

int HexToBytes(const wchar_t* text, void* bytes, int length) {
    uint8_t* out = static_cast<uint8_t*>(bytes);
    int count = 0;
    const wchar_t* p = text;
    while (count < length) {
        while (*p == L' ')
            ++p;
        if (!p[0])
            break;
        // A lone digit at the end or a pair that is not hexadecimal ends the value: guessing at
        // the rest would put wrong bytes into the caller's record.
        int high = HexDigitValue(p[0]);
        int low = p[1] ? HexDigitValue(p[1]) : -1;
        if (high < 0 || low < 0)
            break;
        out[count++] = static_cast<uint8_t>(high << 4 | low);
        p += 2;
    }
    return count;
}
