// The process-wide pool of distinct texts and the UTF-8 conversion into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "logs/StringPool.h"

namespace {

// Checks that the pool gives each distinct text one lasting index, counted from 0 in order of
// first appearance, and that UTF-8 texts are converted and cut on their way in. The pool is shared
// by the whole process, so the fixture clears it before and after each test; without that the
// expected indexes would depend on which tests ran earlier.
struct StringPoolTest : ::testing::Test {
    void SetUp() override { StringPool::Clear(); }
    void TearDown() override { StringPool::Clear(); }
};

// The steps build on each other and cannot be reordered: nine calls meet six distinct texts, so
// the indexes end at 5 and the count at 6.
TEST_F(StringPoolTest, EachDistinctTextIsStoredOnce) {
    struct {
        const wchar_t* text;
        int index;
    } steps[] = {
        {L"alice", 0},  {L"bob", 1}, {L"alice", 0}, {L"Alice", 2}, // case matters
        {L"", 3},       {L"", 3},    {L"bob", 1},   {L"alic", 4},  // a prefix is another text
        {L"alicee", 5},
    };
    for (const auto& step : steps)
        EXPECT_EQ(step.index, StringPool::Intern(step.text)) << step.text;
    EXPECT_EQ(6, StringPool::Count());
    EXPECT_STREQ(L"Alice", StringPool::GetText(2));
    EXPECT_STREQ(L"alic", StringPool::GetText(4));
}

TEST_F(StringPoolTest, TextOutsideThePoolIsEmpty) {
    StringPool::Intern(L"x");
    // With one text stored, 1 is the first index past the end. -1 is also what Utf8ToPoolIndex
    // gives for null, so that result can be passed on and reads as empty.
    for (int index : {-1, 1, 1000})
        EXPECT_STREQ(L"", StringPool::GetText(index)) << index;
}

TEST_F(StringPoolTest, ClearStartsAgainAtIndexZero) {
    StringPool::Intern(L"one");
    StringPool::Intern(L"two");
    StringPool::Clear();
    EXPECT_EQ(0, StringPool::Count());
    EXPECT_STREQ(L"", StringPool::GetText(0));
    // Stored in the opposite order from before, so an index remembered from before the Clear would
    // show.
    EXPECT_EQ(0, StringPool::Intern(L"two"));
    EXPECT_EQ(1, StringPool::Intern(L"one"));
}

TEST_F(StringPoolTest, ManyTextsKeepTheirIndexes) {
    // Enough texts to grow the pool, its start table and its index several times over.
    constexpr int kTexts = 30000;
    std::vector<std::wstring> texts;
    // 100003 is prime, so the products leave different remainders for all these i and no text
    // repeats. For i = 13, 102947 % 100003 gives "user2944" plus three dots.
    for (int i = 0; i < kTexts; i++)
        texts.push_back(L"user" + std::to_wstring(i * 7919 % 100003) + std::wstring(i % 5, L'.'));
    for (int i = 0; i < kTexts; i++)
        ASSERT_EQ(i, StringPool::Intern(texts[i].c_str()));
    // Asks again from the last to the first: each text must be found under its old index after all
    // the growth, not stored anew.
    for (int i = kTexts - 1; i >= 0; i--)
        ASSERT_EQ(i, StringPool::Intern(texts[i].c_str()));
    for (int i = 0; i < kTexts; i++)
        ASSERT_EQ(texts[i], StringPool::GetText(i));
    EXPECT_EQ(kTexts, StringPool::Count());
}

TEST_F(StringPoolTest, CountedTextsNeedNoTerminator) {
    const wchar_t text[] = L"abcdef";
    EXPECT_EQ(0, StringPool::Intern(text, 3));
    EXPECT_EQ(0, StringPool::Intern(L"abc"));
    EXPECT_STREQ(L"abc", StringPool::GetText(0));
}

TEST_F(StringPoolTest, Utf8TextsAreConvertedAndCut) {
    // The limit counts UTF-16 units, not bytes: 32766 letters plus a two-byte letter are 32768
    // bytes but 32767 units, and stay whole. A pair after 32766 letters would need 32768 units and
    // is dropped entirely.
    constexpr size_t kLimit = 32767;
    struct {
        const char* what;
        std::string utf8;
        std::wstring stored;
    } cases[] = {
        {"chinese", "\xe5\xbc\xa0\xe4\xb8\x89", L"\u5f20\u4e09"},
        {"empty", "", L""},
        {"at the limit", std::string(kLimit, 'a'), std::wstring(kLimit, L'a')},
        {"beyond the limit", std::string(40000, 'b'), std::wstring(kLimit, L'b')},
        {"two-byte letter last", std::string(kLimit - 1, 'c') + "\xc3\xa9",
         std::wstring(kLimit - 1, L'c') + L"\u00e9"},
        // Cut before the pair, never between its halves.
        {"surrogate pair across the limit", std::string(kLimit - 1, 'd') + "\xf0\x9f\x98\x80",
         std::wstring(kLimit - 1, L'd')},
        {"surrogate pair just inside the limit", std::string(kLimit - 2, 'e') + "\xf0\x9f\x98\x80x",
         std::wstring(kLimit - 2, L'e') + L"\xd83d\xde00"},
    };
    for (const auto& c : cases) {
        int index = Utf8ToPoolIndex(c.utf8.c_str());
        ASSERT_GE(index, 0) << c.what;
        EXPECT_EQ(c.stored, StringPool::GetText(index)) << c.what;
    }
    // Null gets no entry, unlike the empty text, which has an index of its own.
    EXPECT_EQ(-1, Utf8ToPoolIndex(nullptr));
}

} // namespace
