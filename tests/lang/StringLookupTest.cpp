// GetString with and without a translation file, the built-in-only numbers, the cache's limits,
// and the "general" values read at start, from UTF-16 and from ANSI files.
#include "LanguageFileFixture.h"

#include "lang/LanguageFile.h"

#include <string>

TEST_F(LanguageFileTest, WithoutAFileTheBuiltInTextsAreUsedAndKept) {
    LoadLanguageFile();
    EXPECT_STREQ(L"", GetLanguageFilePath());
    const wchar_t* items = GetString(4);
    EXPECT_STREQ(L"%d 项目(s)", items);
    // EXPECT_EQ on two wchar_t pointers compares addresses, so this fails if the second call
    // returns an equal text stored elsewhere.
    EXPECT_EQ(items, GetString(4)) << "the cached text is handed out again";
    EXPECT_STREQ(L"%d 项目(s)", GetString(4 | kBuiltInOnly));
    // A number with no text anywhere gives an empty string, not null, so callers can use the
    // result unchecked.
    EXPECT_STREQ(L"", GetString(31999));
    EXPECT_FALSE(IsRightToLeft());
    EXPECT_STREQ(L"", GetLanguageCharset());
    EXPECT_STREQ(L"", GetTranslatorName());
}

TEST_F(LanguageFileTest, PathIsTheProgramsWithLngIniForItsExtension) {
    const std::wstring suffix = L"\\lang_tests_lng.ini";
    // Guards the subtraction below: with a path shorter than the suffix the unsigned difference
    // would wrap and substr would throw.
    ASSERT_GT(path_.size(), suffix.size());
    EXPECT_EQ(suffix, path_.substr(path_.size() - suffix.size()));
    LoadUtf16(L"[strings]\n4=x\n");
    EXPECT_EQ(path_, std::wstring(GetLanguageFilePath()));
}

TEST_F(LanguageFileTest, StringsSectionReplacesTextsExceptForBuiltInOnlyNumbers) {
    // The section is spelled "[Strings]" here and "[strings]" in the other tests; both must be
    // found, as profile section names ignore case.
    LoadUtf16(L"[Strings]\n"
              L"4=%d items\n"
              L"5=\n"
              L"1101=Incoming call\n"
              L"30000=Only in the file\n");
    // The cases share one load and one cache, so their order is part of the test: each lookup may
    // find what an earlier one cached.
    struct Case {
        int id;
        const wchar_t* text;
    } cases[] = {
        {4 | kBuiltInOnly, L"%d 项目(s)"}, // asked first: the cache must still keep the two apart
        {4, L"%d items"},
        {4 | kBuiltInOnly, L"%d 项目(s)"},
        {5, L",选定 %d "}, // an empty value does not replace the built-in text
        {1101, L"Incoming call"},
        {1101 | kBuiltInOnly, L"拨入电话"},
        {30000, L"Only in the file"},
        {30000 | kBuiltInOnly, L""},
        {30001, L""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, GetString(c.id)) << std::hex << c.id;
}

// A translated text is a format where the built-in one is: it is taken only when it asks for the
// same arguments, and the built-in text stands in for it otherwise.
TEST_F(LanguageFileTest, TranslationWithOtherConversionsGivesWayToTheBuiltInText) {
    // Number 15 has the right conversions in the wrong order, "%d" before "%s", and is refused.
    // Number 1102 is accepted because "%%" asks for no argument, and it comes back with both
    // percent signs still in it.
    LoadUtf16(L"[strings]\n"
              L"4=%s items %s %s\n"
              L"5=, %5d selected\n"
              L"15=%d in %s\n"
              L"1101=Incoming call %s\n"
              L"1102=100%% outgoing\n");
    struct Case {
        int id;
        const wchar_t* text;
    } cases[] = {
        {4, L"%d 项目(s)"},
        {5, L", %5d selected"},
        {15, L"只显示会话 %s: %d 项目(s)"},
        {1101, L"拨入电话"},
        {1102, L"100%% outgoing"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, GetString(c.id)) << c.id;
}

TEST_F(LanguageFileTest, CacheHoldsAtMost256Texts) {
    std::wstring file = L"[strings]\n";
    for (int i = 0; i < 300; ++i)
        file += std::to_wstring(20000 + i) + L"=text " + std::to_wstring(i) + L"\n";
    LoadUtf16(file);
    // Looking a number up is what fills the cache, so these 256 calls take every place. The file
    // holds 300 texts, so 20256 below is missing for want of room and not for want of a
    // translation.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(L"text " + std::to_wstring(i), std::wstring(GetString(20000 + i))) << i;
    EXPECT_STREQ(L"", GetString(20256)) << "the 257th number finds the cache full";
    // Number 4 has a built-in text, yet a full cache gives an empty one for it as well: the limit
    // holds for any number not cached before.
    EXPECT_STREQ(L"", GetString(4));
    EXPECT_STREQ(L"text 7", GetString(20007)) << "cached texts stay available";
}

TEST_F(LanguageFileTest, CachePoolHolds32768CharactersTerminatorsIncluded) {
    // Seven texts of 4095 characters use 7 * 4096 = 28672 of the pool. A text fits while
    // used + length + 2 < 32768: 4093 characters do, 4094 do not.
    std::wstring file = L"[strings]\n";
    for (int i = 0; i < 7; ++i)
        file +=
            std::to_wstring(21000 + i) + L"=" + std::wstring(4095, static_cast<wchar_t>(L'a' + i)) + L"\n";
    // One character too many: 28672 + 4094 + 2 = 32768, which is not below the limit. It is asked
    // for before 21101, while the pool still holds just the seven texts.
    file += L"21100=" + std::wstring(4094, L'x') + L"\n";
    // The longest text that still fits: 28672 + 4093 + 2 = 32767. That it is found after 21100 was
    // refused also shows that a refused text uses up none of the pool. Afterwards 28672 + 4094 =
    // 32766 characters are taken.
    file += L"21101=" + std::wstring(4093, L'y') + L"\n";
    file += L"21102=" + std::wstring(5000, L'z') + L"\n";
    LoadUtf16(file);
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(4095u, std::wstring(GetString(21000 + i)).size()) << i;
    EXPECT_STREQ(L"", GetString(21100));
    EXPECT_EQ(4093u, std::wstring(GetString(21101)).size());
    EXPECT_STREQ(L"", GetString(21102)) << "no room left, even for a text cut to 4095";
}

TEST_F(LanguageFileTest, ValueLongerThanTheBufferIsCutTo4095Characters) {
    // The value is read into 4096 characters, the last of which is the terminator, so 4095 of the
    // 5000 remain.
    LoadUtf16(L"[strings]\n22000=" + std::wstring(5000, L'q') + L"\n");
    EXPECT_EQ(std::wstring(4095, L'q'), std::wstring(GetString(22000)));
}

TEST_F(LanguageFileTest, GeneralValuesAreReadAtStart) {
    struct Case {
        const wchar_t* rtl;
        bool rightToLeft;
    } cases[] = {{L"1", true}, {L"2", false}, {L"0", false}, {L"", false}, {L"yes", false}};
    // Only "1" switches to right to left; another number, a word or an empty value leaves it off.
    for (const auto& c : cases) {
        // Drops the state of the case before, so a value seen below can only come from the file
        // loaded next.
        FreeLanguageFile();
        LoadUtf16(std::wstring(L"[General]\nRTL=") + c.rtl + L"\ncharset=gb2312\nTranslatorName=张三\n" +
                  L"TranslatorURL=https://example.org/zhang\n");
        EXPECT_EQ(c.rightToLeft, IsRightToLeft()) << testing::PrintToString(std::wstring(c.rtl));
        EXPECT_STREQ(L"gb2312", GetLanguageCharset());
        EXPECT_STREQ(L"张三", GetTranslatorName());
        EXPECT_STREQ(L"https://example.org/zhang", GetTranslatorUrl());
    }
}

TEST_F(LanguageFileTest, GeneralTextsAreCutToTheirSizes) {
    // Each value is longer than its limit: 80 against 62 for the charset and the name, 300 against
    // 254 for the address. The charset is all letters, so the check on its characters lets it
    // through and only its length matters.
    LoadUtf16(L"[general]\ncharset=" + std::wstring(80, L'c') + L"\nTranslatorName=" +
              std::wstring(80, L'n') + L"\nTranslatorURL=" + std::wstring(300, L'u') + L"\n");
    EXPECT_EQ(std::wstring(62, L'c'), GetLanguageCharset());
    EXPECT_EQ(std::wstring(62, L'n'), GetTranslatorName());
    EXPECT_EQ(std::wstring(254, L'u'), GetTranslatorUrl());
}

// The charset lands in a single-quoted attribute of the HTML page: only a name is taken.
TEST_F(LanguageFileTest, CharsetIsTakenOnlyWhenItIsAName) {
    // Letters, digits, "-", "_", "." and ":" pass. One other character empties the whole value
    // instead of cutting it there: gb2312 with a quote after it gives "", not "gb2312".
    const struct {
        const wchar_t* value;
        const wchar_t* taken;
    } cases[] = {
        {L"utf-8", L"utf-8"},
        {L"ISO_8859-1:1987", L"ISO_8859-1:1987"},
        {L"x.mac.Chinese_Simp", L"x.mac.Chinese_Simp"},
        {L"utf-8'><script>alert(1)</script>", L""},
        {L"big5' onload='x", L""},
        {L"gb2312\"", L""},
        {L"utf 8", L""},
        {L"utf-8;x", L""},
        {L"汉字", L""},
        {L"", L""},
    };
    for (const auto& c : cases) {
        FreeLanguageFile();
        LoadUtf16(std::wstring(L"[general]\ncharset=") + c.value + L"\n");
        EXPECT_STREQ(c.taken, GetLanguageCharset()) << testing::PrintToString(std::wstring(c.value));
    }
}

TEST_F(LanguageFileTest, AnsiFileIsReadInTheSystemCodePage) {
    // The tests run with code page 1252, where 0xE9 is "é".
    ASSERT_EQ(1252u, GetACP());
    // A hex escape runs on for as long as hex digits follow. Each \xE9 here is followed by "t", a
    // backslash or the closing quote, so it stays one byte; a letter from a to f after it would be
    // swallowed.
    LoadAnsi("[general]\r\nTranslatorName=Ren\xE9\r\n[strings]\r\n8=Journal de Skype \xE9t\xE9\r\n");
    EXPECT_STREQ(L"Ren\xE9", GetTranslatorName());
    EXPECT_STREQ(L"Journal de Skype \xE9t\xE9", GetString(8));
    EXPECT_STREQ(L"Skype 日志", GetString(8 | kBuiltInOnly));
}
