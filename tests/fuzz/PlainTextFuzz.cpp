// libFuzzer target for the plain text of chat markup and HTML. Each input byte is one UTF-16 unit:
// ASCII as it is, so that markup is easy to reach, and the upper half a few units that matter
// (both halves of a pair, a CJK character, a non-breaking space). A text that renders slowly
// enough to pass the time limit is a finding, as a crash or a read out of bounds is.
#include <cstdint>
#include <cstdlib>

#include "common/TextBuffer.h"
#include "logs/PlainText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const wchar_t kUpper[8] = {0xD83D, 0xDE02, 0x4E2D, 0x00A0, 0x00E9, 0x2026, 0xDC00, 0xFFFF};
    auto* markup = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * (size + 1)));
    if (!markup)
        return 0;
    for (size_t i = 0; i < size; i++)
        markup[i] = data[i] < 0x80 ? static_cast<wchar_t>(data[i]) : kUpper[data[i] & 7];
    markup[size] = L'\0';
    int length = static_cast<int>(size);
    TextBuffer out;
    if (AppendPlainText(markup, length, out)) {
        // A rendered text is never more than twice its markup (each lone CR or LF becomes CR LF).
        if (out.Length() > 2 * length + 2)
            std::abort();
        if (IsPlainAlready(markup, length) && out.Length() != length)
            std::abort();
    }
    out.Free();
    std::free(markup);
    return 0;
}
