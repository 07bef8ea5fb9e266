/*
 * Checks both directions of ConfigFile, whose first constructor argument chooses them: with true
 * the Exchange calls write the caller's variables to the file, with false the same calls fill the
 * variables from it. The tests expect values in the [General] section alone, and a default where a
 * key is missing there. Each test keeps its file in a TestFolder of its own and compares either
 * the raw text or the values read. Where one test does both, the saving object is closed by an
 * inner scope before the file is read again.
 */
#include "settings/ConfigFile.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestFolder.h"

TEST(ConfigFile, SavingStartsFromAnEmptyFileAndWritesDecimalText) {
    TestFolder folder(L"cfg");
    std::wstring path = folder.File(L"a.cfg");
    // Both the foreign section and the stale key must be gone afterwards, so saving cannot be a
    // merge into the old file.
    ASSERT_TRUE(folder.Write(L"a.cfg", "[Other]\r\nKept=1\r\n[General]\r\nStale=2\r\n"));
    {
        ConfigFile config(true, path.c_str());
        // Read before the first Exchange call, which shows that the constructor itself empties the
        // file.
        EXPECT_EQ("", folder.Read(L"a.cfg"));
        uint32_t big = 0xFFFFFFFFu;
        int16_t negative = -5;
        uint16_t word = 0xFFFF;
        int32_t number = 1234;
        wchar_t text[] = L"some text";
        EXPECT_NE(0, config.ExchangeUInt(L"UInt", big, 0));
        EXPECT_NE(0, config.ExchangeShort(L"Short", negative, 0));
        EXPECT_NE(0, config.ExchangeWord(L"Word", word, 0));
        EXPECT_NE(0, config.ExchangeInt(L"Int", number, 0));
        EXPECT_NE(0, config.ExchangeString(L"Text", text, L"", 32));
        EXPECT_NE(0, config.ExchangeInt(L"Gone", number, 0));
        // The expected text below has no trace of this key, so deleting takes out the whole line
        // and not just the value.
        EXPECT_NE(0, config.DeleteValue(L"Gone"));
    }
    // The keys stand in the order of the calls. 0xFFFFFFFF is written as a signed number and
    // becomes -1, while the 16-bit 0xFFFF stays 65535.
    EXPECT_EQ("[General]\r\nUInt=-1\r\nShort=-5\r\nWord=65535\r\nInt=1234\r\nText=some text\r\n",
              folder.Read(L"a.cfg"));
}

TEST(ConfigFile, LoadingReadsValuesOrTheDefaults) {
    TestFolder folder(L"cfg");
    std::wstring path = folder.File(L"b.cfg");
    ASSERT_TRUE(folder.Write(L"b.cfg", "[General]\r\nUInt=-1\r\nShort=-5\r\nWord=65535\r\n"
                                       "Wide=70000\r\nLetters=abc\r\nLeading=12abc\r\nText=hello\r\n"
                                       "[Other]\r\nMissing=9\r\n"));
    ConfigFile config(false, path.c_str());
    EXPECT_EQ("[General]", folder.Read(L"b.cfg").substr(0, 9)) << "loading must not touch the file";

    // The default of 7 applies only to a key that is absent from [General]. Text without a leading
    // number gives 0, and 12abc gives the 12 it starts with.
    struct {
        const wchar_t* key;
        int32_t defaultValue;
        int32_t expected;
    } ints[] = {
        {L"Letters", 7, 0},
        {L"Leading", 7, 12},
        {L"Missing", 7, 7},
        {L"UInt", 0, -1},
    };
    for (const auto& c : ints) {
        // 99 is none of the expected results, so a call that left the variable alone would be
        // caught.
        int32_t value = 99;
        EXPECT_NE(0, config.ExchangeInt(c.key, value, c.defaultValue));
        EXPECT_EQ(c.expected, value) << testing::PrintToString(c.key);
    }

    uint32_t big = 0;
    config.ExchangeUInt(L"UInt", big, 0);
    EXPECT_EQ(0xFFFFFFFFu, big);
    int16_t negative = 0;
    config.ExchangeShort(L"Short", negative, 0);
    EXPECT_EQ(-5, negative);
    int16_t cutShort = 0;
    // 70000 is 0x11170, and the low 16 bits 0x1170 make 4464. The value is cut, not clamped to the
    // largest short.
    config.ExchangeShort(L"Wide", cutShort, 0);
    EXPECT_EQ(static_cast<int16_t>(70000 & 0xFFFF), cutShort);
    uint16_t word = 0;
    config.ExchangeWord(L"Word", word, 0);
    EXPECT_EQ(0xFFFF, word);
    uint16_t missingWord = 0;
    // The default comes back unsigned and whole, though it is above the range of a signed short.
    config.ExchangeWord(L"Missing", missingWord, 0xBEEF);
    EXPECT_EQ(0xBEEF, missingWord);

    // The capacity of 4 includes the terminator, so three letters of hello remain.
    wchar_t text[4] = L"";
    config.ExchangeString(L"Text", text, L"none", 4);
    EXPECT_STREQ(L"hel", text);
    config.ExchangeString(L"Missing", text, L"no", 4);
    EXPECT_STREQ(L"no", text);
}

TEST(ConfigFile, BytesKeepTheBlockWhenTheKeyIsEmptyOrMissing) {
    TestFolder folder(L"cfg");
    std::wstring path = folder.File(L"c.cfg");
    // Short mixes a pair run together with a double space, and Long holds one byte more than the
    // call below asks for.
    ASSERT_TRUE(folder.Write(L"c.cfg", "[General]\r\nShort=0A0B  0C\r\nEmpty=\r\nLong=01 02 03 04\r\n"));
    ConfigFile config(false, path.c_str());
    struct {
        const wchar_t* key;
        int result;
        unsigned char out[3];
    } cases[] = {
        {L"Short", 1, {0x0A, 0x0B, 0x0C}},
        {L"Empty", 0, {0xEE, 0xEE, 0xEE}},
        {L"Missing", 0, {0xEE, 0xEE, 0xEE}},
        {L"Long", 1, {0x01, 0x02, 0x03}},
    };
    for (const auto& c : cases) {
        // The block is one byte longer than the length passed on. 0xEE shows which bytes were left
        // alone, and the fourth must still have it in each case.
        unsigned char block[4] = {0xEE, 0xEE, 0xEE, 0xEE};
        EXPECT_EQ(c.result, config.ExchangeBytes(c.key, block, 3) != 0) << testing::PrintToString(c.key);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(c.out[i], block[i]) << testing::PrintToString(c.key) << " byte " << i;
        EXPECT_EQ(0xEE, block[3]) << "wrote past the caller's length";
    }
}

TEST(ConfigFile, LongestByteBlockSurvivesTheFile) {
    TestFolder folder(L"cfg");
    std::wstring path = folder.File(L"d.cfg");
    static unsigned char block[kMaxHexBytes + 10];
    // 31 is odd, so the low bytes repeat only after 256 steps and a shifted or lost byte shows up.
    // At i = 9 the product 279 is stored as 23.
    for (int i = 0; i < kMaxHexBytes + 10; ++i)
        block[i] = static_cast<unsigned char>(i * 31);
    {
        ConfigFile config(true, path.c_str());
        config.ExchangeBytes(L"Block", block, kMaxHexBytes + 10);
    }
    // Static storage starts at zero, which the last loop relies on: the ten bytes past
    // kMaxHexBytes must still be zero after loading.
    static unsigned char back[kMaxHexBytes + 10];
    ConfigFile config(false, path.c_str());
    EXPECT_NE(0, config.ExchangeBytes(L"Block", back, kMaxHexBytes + 10));
    for (int i = 0; i < kMaxHexBytes; ++i)
        ASSERT_EQ(block[i], back[i]) << i;
    for (int i = kMaxHexBytes; i < kMaxHexBytes + 10; ++i)
        EXPECT_EQ(0, back[i]) << "bytes beyond the cut are not stored";
}
