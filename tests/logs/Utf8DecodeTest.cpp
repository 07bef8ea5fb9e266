// The UTF-8 fast path must give exactly the system's conversion, or step aside.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "logs/Utf8Decode.h"

namespace {

std::wstring SystemConversion(const char* text) {
    wchar_t buffer[64];
    int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 64);
    return std::wstring(buffer, units > 0 ? units - 1 : 0);
}

TEST(Utf8Decode, WellFormedTextMatchesTheSystem) {
    const char* cases[] = {
        "",
        "alice.smith",
        "\xE8\xB5\xB5\xE7\xA3\x8A",                 // two Chinese characters
        "caf\xC3\xA9 \xC2\xB0",                     // two-byte forms
        "\xF0\x9F\x98\x80 ok",                      // an emoji: a surrogate pair
        "\xEF\xBF\xBF \xEE\x80\x80 \xF4\x8F\xBF\xBF", // the highest code points of each length
        "\xE0\xA0\x80 \xED\x9F\xBF \xF0\x90\x80\x80", // the lowest after the excluded ranges
    };
    for (const char* text : cases) {
        wchar_t out[64];
        int units = DecodeWellFormedUtf8(text, out, 64);
        ASSERT_GE(units, 0) << text;
        EXPECT_EQ(SystemConversion(text), std::wstring(out, units)) << text;
    }
}

// ASCII goes four bytes at a time from aligned addresses: every start offset, every length and
// every place of a two-byte character or a stray byte, around those words.
TEST(Utf8Decode, AsciiRunsAtEveryAlignmentMatchTheSystem) {
    alignas(16) char buffer[32];
    for (int offset = 0; offset < 4; offset++) {
        for (int length = 0; length <= 13; length++) {
            for (int special = -1; special < length; special++) {
                for (const char* inserted : {"\xC3\xA9", "\x80"}) {
                    std::string text;
                    for (int i = 0; i < length; i++) {
                        if (i == special)
                            text += inserted;
                        else
                            text += static_cast<char>('a' + i);
                    }
                    char* start = buffer + offset;
                    std::memset(buffer, 'x', sizeof(buffer)); // no terminator beyond the text's own
                    std::memcpy(start, text.c_str(), text.size() + 1);
                    wchar_t out[32];
                    int units = DecodeWellFormedUtf8(start, out, 32);
                    bool wellFormed = special < 0 || inserted[0] == '\xC3';
                    if (!wellFormed) {
                        EXPECT_EQ(-1, units) << offset << " " << text;
                        continue;
                    }
                    ASSERT_GE(units, 0) << offset << " " << text;
                    EXPECT_EQ(SystemConversion(start), std::wstring(out, units)) << offset << " " << text;
                    // One unit less room than the text needs.
                    if (units > 0) {
                        EXPECT_EQ(-1, DecodeWellFormedUtf8(start, out, units - 1)) << offset << " " << text;
                    }
                }
            }
        }
    }
}

TEST(Utf8Decode, LeavesMalformedTextToTheSystem) {
    const char* cases[] = {
        "\x80",             // a continuation without a lead byte
        "\xC0\xAF",         // overlong
        "\xC1\xBF",         // overlong
        "\xE0\x9F\xBF",     // overlong three-byte form
        "\xED\xA0\x80",     // a surrogate
        "\xF0\x8F\xBF\xBF", // overlong four-byte form
        "\xF4\x90\x80\x80", // beyond U+10FFFF
        "\xF5\x80\x80\x80", // no such lead byte
        "ab\xE8\xB5",       // cut off at the end
        "\xC3(",            // a lead byte without its continuation
    };
    for (const char* text : cases) {
        wchar_t out[64];
        EXPECT_EQ(-1, DecodeWellFormedUtf8(text, out, 64)) << text;
    }
}

TEST(Utf8Decode, StepsAsideWhenTheTextDoesNotFit) {
    wchar_t out[4];
    EXPECT_EQ(3, DecodeWellFormedUtf8("abc", out, 3));
    EXPECT_EQ(-1, DecodeWellFormedUtf8("abcd", out, 3));
    EXPECT_EQ(-1, DecodeWellFormedUtf8("ab\xF0\x9F\x98\x80", out, 3)); // the pair would not fit
}

} // namespace
