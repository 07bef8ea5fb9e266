/*
 * Tests the pair of functions that turn a byte block into hexadecimal text and back. BytesToHex is
 * held to whole pairs and to the capacity of the text buffer, terminator included. HexToBytes is
 * held to the number of bytes it reports and to leaving the rest of the block untouched. The last
 * test sends each possible byte value through both.
 */
#include "settings/ConfigFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(BytesToHex, WritesUpperCasePairsWithOneSpaceBetween) {
    struct {
        std::vector<uint8_t> in;
        const wchar_t* out;
    } cases[] = {
        {{}, L""},
        {{0x2C}, L"2C"},
        {{0x2C, 0x00, 0x00, 0x00}, L"2C 00 00 00"},
        {{0x0F, 0xA0, 0xFF, 0x7e}, L"0F A0 FF 7E"},
    };
    for (const auto& c : cases) {
        // The old content proves that an empty block still writes a terminator.
        wchar_t text[64] = L"junk";
        BytesToHex(c.in.data(), static_cast<int>(c.in.size()), text, 64);
        EXPECT_STREQ(c.out, text);
    }
}

TEST(BytesToHex, CutsLongBlocksAndSmallBuffersAtWholePairs) {
    std::vector<uint8_t> block(kMaxHexBytes + 100, 0xAB);
    std::vector<wchar_t> text(kHexTextSize + 300, L'?');
    BytesToHex(block.data(), static_cast<int>(block.size()), text.data(), static_cast<int>(text.size()));
    // Each pair but the last is followed by a space, so n bytes need 3n - 1 characters: two bytes
    // give the five of AB AB. The 100 bytes beyond kMaxHexBytes are dropped.
    EXPECT_EQ(static_cast<size_t>(kMaxHexBytes * 3 - 1), std::wstring(text.data()).size());
    EXPECT_EQ(L"AB", std::wstring(text.data()).substr(kMaxHexBytes * 3 - 3));

    BytesToHex(block.data(), kMaxHexBytes, text.data(), kHexTextSize);
    // The longest block fills a buffer of kHexTextSize up to the place of the terminator.
    EXPECT_EQ(static_cast<size_t>(kHexTextSize - 1), std::wstring(text.data()).size());

    // A pair is written only if its space and the terminator fit as well. AB AB needs 6 places, so
    // a capacity of 5 still gives AB.
    struct {
        int capacity;
        const wchar_t* out;
    } small[] = {{1, L""}, {3, L"AB"}, {5, L"AB"}, {6, L"AB AB"}};
    for (const auto& c : small) {
        // Larger than the greatest capacity tried, so the guard character behind the stated end
        // can be read within the array.
        wchar_t buffer[8];
        for (auto& ch : buffer)
            ch = L'?';
        BytesToHex(block.data(), 3, buffer, c.capacity);
        EXPECT_STREQ(c.out, buffer) << c.capacity;
        EXPECT_EQ(L'?', buffer[c.capacity]) << "wrote past the buffer at capacity " << c.capacity;
    }
}

TEST(HexToBytes, SkipsSpacesAndReadsPairByPair) {
    struct {
        const wchar_t* in;
        int length;
        int parsed;
        std::vector<uint8_t> out; // the whole 6-byte block afterwards, which starts as EE
    } cases[] = {
        {L"2C 00 01", 6, 3, {0x2C, 0x00, 0x01, 0xEE, 0xEE, 0xEE}},
        {L"2C000001", 6, 4, {0x2C, 0x00, 0x00, 0x01, 0xEE, 0xEE}},
        {L"  2C   00  01   ", 6, 3, {0x2C, 0x00, 0x01, 0xEE, 0xEE, 0xEE}},
        {L"ab cd EF", 6, 3, {0xAB, 0xCD, 0xEF, 0xEE, 0xEE, 0xEE}},
        {L"01 02 03 04 05 06 07 08", 6, 6, {1, 2, 3, 4, 5, 6}},
        {L"01 02 03", 2, 2, {1, 2, 0xEE, 0xEE, 0xEE, 0xEE}},
        {L"", 6, 0, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {L"01 0", 6, 1, {0x01, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
        {L"01 zz 02", 6, 1, {0x01, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}},
    };
    // Parsing ends at the first thing that is not a full pair: a lone 0 or zz leaves the count at
    // 1, and the 02 after zz is not read. The length limits the bytes stored, so eight pairs fill
    // just six.
    for (const auto& c : cases) {
        std::vector<uint8_t> block(6, 0xEE);
        EXPECT_EQ(c.parsed, HexToBytes(c.in, block.data(), c.length)) << testing::PrintToString(c.in);
        EXPECT_EQ(c.out, block) << testing::PrintToString(c.in);
    }
}

TEST(HexToBytes, ReadsBackWhatBytesToHexWrote) {
    std::vector<uint8_t> block(256);
    // Runs from 255 down to 0, so each byte value occurs once.
    for (int i = 0; i < 256; ++i)
        block[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    // 256 pairs take 767 characters, and the terminator fills the last place.
    wchar_t text[256 * 3];
    BytesToHex(block.data(), 256, text, 256 * 3);
    std::vector<uint8_t> back(256, 0);
    EXPECT_EQ(256, HexToBytes(text, back.data(), 256));
    EXPECT_EQ(block, back);
}
