#include "crash/HexDump.h"

namespace {

constexpr wchar_t kHexDigits[] = L"0123456789ABCDEF";

} // namespace

void FormatHexDump(const unsigned char (&bytes)[kDumpBytes], int group, wchar_t (&text)[kHexDumpSize]) {
    // 128 bytes need at most 3 characters each plus 2 per group: far below the buffer, but every
    // append still checks the room left.
    int length = 0;
    auto append = [&](wchar_t c) {
        if (length < kHexDumpSize - 1)
            text[length++] = c;
    };
    for (int i = 0; i < kDumpBytes; i++) {
        if (i > 0)
            append(L' ');
        if (group > 0 && i % group == 0) {
            append(L' ');
            append(L' ');
        }
        append(kHexDigits[bytes[i] >> 4]);
        append(kHexDigits[bytes[i] & 0x0F]);
    }
    text[length] = L'\0';
}
