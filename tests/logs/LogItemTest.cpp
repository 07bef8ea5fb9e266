// Time conversion, the decimal texts of the client's records and the cleared record.
#include <gtest/gtest.h>

#include <windows.h>

#include "logs/LogItem.h"

namespace {

// Each value is converted back with FileTimeToSystemTime, which gives UTC, so the expected fields
// hold in any time zone.
TEST(LogItem, UnixTimeToFileTimeCountsUnsignedSeconds) {
    const struct {
        uint32_t seconds;
        WORD year, month, day, hour, minute, second;
    } cases[] = {
        {0, 1970, 1, 1, 0, 0, 0},
        {1372107433, 2013, 6, 24, 20, 57, 13},
        {2147483647u, 2038, 1, 19, 3, 14, 7},
        {2147483648u, 2038, 1, 19, 3, 14, 8}, // not a negative time
        {4294967295u, 2106, 2, 7, 6, 28, 15},
    };
    for (const auto& c : cases) {
        FILETIME time = UnixTimeToFileTime(c.seconds);
        SYSTEMTIME st;
        ASSERT_TRUE(FileTimeToSystemTime(&time, &st)) << c.seconds;
        EXPECT_EQ(st.wYear, c.year) << c.seconds;
        EXPECT_EQ(st.wMonth, c.month) << c.seconds;
        EXPECT_EQ(st.wDay, c.day) << c.seconds;
        EXPECT_EQ(st.wHour, c.hour) << c.seconds;
        EXPECT_EQ(st.wMinute, c.minute) << c.seconds;
        EXPECT_EQ(st.wSecond, c.second) << c.seconds;
    }
}

// White space and one sign may come before the digits, and reading stops at the first other
// character. Without digits the result is 0, as in "- 5", where a space follows the sign. Values
// wrap modulo 2^32: "-1" gives 4294967295 and "4294967296" gives 0.
TEST(LogItem, ParseDecimalReadsTheLeadingNumber) {
    const struct {
        const char* in;
        uint32_t out;
    } cases[] = {
        {"69986", 69986},  {"  \t42", 42}, {"+7", 7},     {"-1", 4294967295u}, {"12abc", 12},
        {"abc", 0},        {"", 0},        {nullptr, 0},  {"- 5", 0},          {"4294967295", 4294967295u},
        {"4294967296", 0}, {"007", 7},     {"\n\r 9", 9}, {"1 2", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal(c.in), c.out) << (c.in ? c.in : "(none)");
}

// The first two characters are dropped whatever they are, so "99123" gives 123. With nothing after
// them the time is the zero FILETIME, but text without a number, as in "1-x", parses as 0 seconds
// and gives a real date.
TEST(LogItem, CallNameTimeSkipsTheTwoCharacterPrefix) {
    const struct {
        const char* in;
        uint32_t seconds;
        bool zero; // the zero FILETIME, which the list shows as no time
    } cases[] = {
        {"1-1372107433", 1372107433, false},
        {"1-", 0, true},
        {"12", 0, true},
        {"", 0, true},
        {nullptr, 0, true},
        {"1-x", 0, false}, // 1970-01-01
        {"1- 5", 5, false},
        {"99123", 123, false},
    };
    for (const auto& c : cases) {
        FILETIME got = CallNameTime(c.in);
        FILETIME want = c.zero ? FILETIME{} : UnixTimeToFileTime(c.seconds);
        EXPECT_EQ(got.dwLowDateTime, want.dwLowDateTime) << (c.in ? c.in : "(none)");
        EXPECT_EQ(got.dwHighDateTime, want.dwHighDateTime) << (c.in ? c.in : "(none)");
    }
}

TEST(LogItem, ClearedItemHasNothingAndTheDefaultSinkAccepts) {
    LogItem item;
    // The fill makes any byte that ClearLogItem misses show up. The comparison covers the whole
    // structure, padding included.
    memset(&item, 0xAB, sizeof item);
    ClearLogItem(item);
    LogItem zero;
    memset(&zero, 0, sizeof zero);
    EXPECT_EQ(memcmp(&item, &zero, sizeof item), 0);
    LogSink sink;
    // A plain LogSink returns 1 for an item and leaves its count at zero.
    EXPECT_EQ(sink.ReceiveItem(item), 1);
    EXPECT_EQ(sink.lockedFileCount, 0);
}

} // namespace
