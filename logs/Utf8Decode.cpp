#include "logs/Utf8Decode.h"

#include <windows.h>

#include <emmintrin.h>

#include <cstdint>

namespace {

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Decodes the character at s into out[units...]. Returns the bytes it took, or -1 when it is not
// well-formed or does not fit.
inline int DecodeCharacter(const unsigned char* s, wchar_t* out, int& units, int capacity) {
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
    return length;
}

int DecodeByteWise(const unsigned char* s, wchar_t* out, int capacity) {
    int units = 0;
    while (*s) {
        // Most texts are mostly ASCII: a run of it is copied without the cases of a character.
        while (*s && *s < 0x80 && units < capacity)
            out[units++] = static_cast<wchar_t>(*s++);
        if (!*s)
            break;
        int length = DecodeCharacter(s, out, units, capacity);
        if (length < 0)
            return -1;
        s += length;
    }
    return units;
}

constexpr uintptr_t kPageSize = 4096;
constexpr int kChunk = 16;

// Runs of ASCII go sixteen bytes a step. A step reads up to fifteen bytes past the terminator,
// but only while those stay on the page where the step starts, which holds part of the text; and
// it writes sixteen units, which needs that much room even when fewer belong to the text.
__attribute__((target("sse2"))) int DecodeSixteenWise(const unsigned char* s, wchar_t* out, int capacity) {
    const __m128i zero = _mm_setzero_si128();
    int units = 0;
    for (;;) {
        while (units <= capacity - kChunk &&
               (reinterpret_cast<uintptr_t>(s) & (kPageSize - 1)) <= kPageSize - kChunk) {
            __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
            // A set bit for each byte that ends the run: the terminator, or the start of a
            // character of more than one byte.
            int ends = _mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + units + 8), _mm_unpackhi_epi8(bytes, zero));
            if (ends == 0) {
                s += kChunk;
                units += kChunk;
                continue;
            }
            int ascii = __builtin_ctz(static_cast<unsigned>(ends));
            s += ascii;
            units += ascii;
            break;
        }
        if (!*s)
            return units;
        int length = DecodeCharacter(s, out, units, capacity);
        if (length < 0)
            return -1;
        s += length;
    }
}

} // namespace

int DecodeWellFormedUtf8(const char* text, wchar_t* out, int capacity) {
    static const bool sixteenWise = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
    return DecodeWellFormedUtf8(text, out, capacity, sixteenWise);
}

int DecodeWellFormedUtf8(const char* text, wchar_t* out, int capacity, bool sixteenWise) {
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    return sixteenWise ? DecodeSixteenWise(s, out, capacity) : DecodeByteWise(s, out, capacity);
}
