// The UTF-8 fast path must give exactly the system's conversion, or step aside, whichever way it
// decodes: sixteen bytes a step or a byte at a time.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "logs/Utf8Decode.h"

namespace {

std::wstring SystemConversion(const char* text) {
    wchar_t buffer[128];
    int units = MultiByteToWideChar(CP_UTF8, 0, text, -1, buffer, 128);
    return std::wstring(buffer, units > 0 ? units - 1 : 0);
}

const bool kWays[] = {true, false};

TEST(Utf8Decode, WellFormedTextMatchesTheSystem) {
    const char* cases[] = {
        "",
        "alice.smith",
        "\xE8\xB5\xB5\xE7\xA3\x8A",                   // two Chinese characters
        "caf\xC3\xA9 \xC2\xB0",                       // two-byte forms
        "\xF0\x9F\x98\x80 ok",                        // an emoji: a surrogate pair
        "\xEF\xBF\xBF \xEE\x80\x80 \xF4\x8F\xBF\xBF", // the highest code points of each length
        "\xE0\xA0\x80 \xED\x9F\xBF \xF0\x90\x80\x80", // the lowest after the excluded ranges
        "a message of more than sixteen bytes, \xE8\xB5\xB5 and then some more of them",
    };
    for (bool sixteenWise : kWays) {
        for (const char* text : cases) {
            wchar_t out[96];
            int units = DecodeWellFormedUtf8(text, out, 96, sixteenWise);
            ASSERT_GE(units, 0) << text;
            EXPECT_EQ(SystemConversion(text), std::wstring(out, units)) << text << " " << sixteenWise;
        }
    }
}

// Every start offset, every length around the sixteen-byte steps and every place of a two-byte
// character or a stray byte.
TEST(Utf8Decode, RunsAtEveryOffsetAndLengthMatchTheSystem) {
    alignas(16) char buffer[64];
    for (bool sixteenWise : kWays) {
        for (int offset = 0; offset < 16; offset += 3) {
            for (int length = 0; length <= 34; length++) {
                for (int special = -1; special < length; special++) {
                    for (const char* inserted : {"\xC3\xA9", "\x80"}) {
                        std::string text;
                        for (int i = 0; i < length; i++)
                            text += i == special ? std::string(inserted)
                                                 : std::string(1, static_cast<char>('a' + i % 26));
                        std::memset(buffer, 'x', sizeof(buffer)); // no terminator but the text's own
                        char* start = buffer + offset;
                        std::memcpy(start, text.c_str(), text.size() + 1);
                        wchar_t out[64];
                        int units = DecodeWellFormedUtf8(start, out, 64, sixteenWise);
                        if (special >= 0 && inserted[0] == '\x80') {
                            EXPECT_EQ(-1, units) << offset << " " << text;
                            continue;
                        }
                        ASSERT_GE(units, 0) << offset << " " << text;
                        EXPECT_EQ(SystemConversion(start), std::wstring(out, units)) << offset << " " << text;
                        // One unit less room than the text needs.
                        if (units > 0) {
                            EXPECT_EQ(-1, DecodeWellFormedUtf8(start, out, units - 1, sixteenWise))
                                << offset << " " << text;
                        }
                    }
                }
            }
        }
    }
}

// A text that ends at the last byte of a page, with no access to the next one: a step must never
// read across.
TEST(Utf8Decode, NeverReadsIntoTheNextPage) {
    constexpr size_t kPage = 4096;
    auto* pages =
        static_cast<char*>(VirtualAlloc(nullptr, 2 * kPage, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(nullptr, pages);
    DWORD old = 0;
    ASSERT_TRUE(VirtualProtect(pages + kPage, kPage, PAGE_NOACCESS, &old));
    for (bool sixteenWise : kWays) {
        for (int length = 0; length < 40; length++) {
            char* start = pages + kPage - 1 - length;
            std::memset(start, 'q', static_cast<size_t>(length));
            start[length] = '\0';
            wchar_t out[64];
            EXPECT_EQ(length, DecodeWellFormedUtf8(start, out, 64, sixteenWise)) << length;
        }
    }
    VirtualFree(pages, 0, MEM_RELEASE);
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
    for (bool sixteenWise : kWays) {
        for (const char* text : cases) {
            wchar_t out[64];
            EXPECT_EQ(-1, DecodeWellFormedUtf8(text, out, 64, sixteenWise)) << text;
        }
    }
}

TEST(Utf8Decode, StepsAsideWhenTheTextDoesNotFit) {
    for (bool sixteenWise : kWays) {
        wchar_t out[4];
        EXPECT_EQ(3, DecodeWellFormedUtf8("abc", out, 3, sixteenWise));
        EXPECT_EQ(-1, DecodeWellFormedUtf8("abcd", out, 3, sixteenWise));
        EXPECT_EQ(-1,
                  DecodeWellFormedUtf8("ab\xF0\x9F\x98\x80", out, 3, sixteenWise)); // the pair would not fit
    }
}

} // namespace
