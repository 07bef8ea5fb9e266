// The cell texts and orderings of a history entry.
#include <gtest/gtest.h>

#include <string>

#include "lang/LanguageFile.h"
#include "logs/LogItem.h"
#include "logs/LogRow.h"
#include "logs/StringPool.h"
#include "tests/logs/PoolAndOptionsFixture.h"
#include "report/ReportListView.h"
#include "settings/Options.h"

namespace {

// Checks how a LogRow turns its fields into cell texts and how CompareTo orders two rows. The
// free-standing tests call the formatters directly with times built here from UTC parts.
// LogRowCells goes through GetCellText, which selects a field by column number and resolves text
// fields through their pool index. The GMT choice is a parameter in the first group but comes from
// options in the second, so the cell tests set it before reading the time column.
FILETIME UtcTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    FILETIME result = {};
    SystemTimeToFileTime(&time, &result);
    return result;
}

std::wstring TimeText(const FILETIME& time, bool inGmt) {
    wchar_t buffer[kTextBufferSize];
    FormatActionTime(time, inGmt, buffer, kTextBufferSize);
    // Returning the array builds a string from it, so the text outlives the local buffer.
    return buffer;
}

TEST(LogRowText, Duration) {
    // Zero gives an empty text, not 00:00:00. The largest value shows that the arithmetic stays
    // unsigned: 1193046 hours take 4294965600 seconds, and the remaining 1695 are 28 minutes and
    // 15 seconds.
    struct {
        uint32_t seconds;
        const wchar_t* text;
    } cases[] = {
        {0, L""},
        {59, L"00:00:59"},
        {3600, L"01:00:00"},
        {3661, L"01:01:01"},
        {360000, L"100:00:00"}, // hours are not limited to two digits
        {4294967295u, L"1193046:28:15"},
    };
    for (const auto& c : cases) {
        wchar_t buffer[kTextBufferSize];
        FormatDuration(c.seconds, buffer, kTextBufferSize);
        EXPECT_STREQ(c.text, buffer) << c.seconds;
    }
}

// The test runner pins the locale to en_US: short dates like 3/5/2024, times like 2:07:09 PM.
TEST(LogRowText, TimeInGmt) {
    // Times up to the end of 1985 show as empty, with the boundary tested one second to either
    // side. The all-ones value is one that FileTimeToSystemTime rejects, and it must give an empty
    // text as well.
    struct {
        const char* what;
        FILETIME time;
        const wchar_t* text;
    } cases[] = {
        {"afternoon", UtcTime(2024, 3, 5, 14, 7, 9), L"3/5/2024 2:07:09 PM"},
        {"first instant after 1985", UtcTime(1986, 1, 1, 0, 0, 0), L"1/1/1986 12:00:00 AM"},
        {"last instant of 1985", UtcTime(1985, 12, 31, 23, 59, 59), L""},
        {"unix epoch", UtcTime(1970, 1, 1, 0, 0, 0), L""},
        {"no time", FILETIME{0, 0}, L""},
        {"beyond any calendar date", FILETIME{0xFFFFFFFFu, 0xFFFFFFFFu}, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, TimeText(c.time, true)) << c.what;
}

// The remembered dates and hour patterns must give exactly what the system formats, for every
// hour, for days that share a cache slot, and on repeated use.
TEST(LogRowText, RememberedTextsMatchTheSystem) {
    // The reference calls the system for every time and joins date and clock with one space,
    // without any remembered text.
    auto systemText = [](const FILETIME& time) {
        SYSTEMTIME st;
        FileTimeToSystemTime(&time, &st);
        wchar_t date[128], clock[128];
        GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, date, 128);
        GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &st, nullptr, clock, 128);
        return std::wstring(date) + L" " + clock;
    };
    // The second pass repeats the same times, so texts remembered during the first are checked on
    // reuse.
    for (int pass = 0; pass < 2; pass++) {
        for (WORD hour = 0; hour < 24; hour++) {
            const WORD minutes[] = {0, 1, 9, 10, 11, 30, 59};
            for (WORD minute : minutes) {
                WORD second = static_cast<WORD>((hour * 7 + minute) % 60);
                // Years run from 1986 to at most 2105, past the point up to which times show as
                // empty. Hour 1, minute 0 gives 1986 + 37 = 2023.
                WORD year = static_cast<WORD>(1986 + (hour * 37 + minute) % 120);
                WORD month = static_cast<WORD>(1 + minute % 12);
                // Days stop at 28, so every combination is a real date, even in February.
                WORD day = static_cast<WORD>(1 + (hour + minute) % 28);
                FILETIME time = UtcTime(year, month, day, hour, minute, second);
                EXPECT_EQ(systemText(time), TimeText(time, true)) << year << "-" << month << "-" << day << " "
                                                                  << hour << ":" << minute << ":" << second;
            }
        }
    }
}

TEST(LogRowText, LocalTimeUsesTheCurrentOffset) {
    FILETIME utc = UtcTime(2024, 7, 1, 12, 0, 0);
    FILETIME local = {};
    // FileTimeToLocalFileTime applies the offset in force now, not the one valid on the given
    // date, and the formatter must do likewise.
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    EXPECT_EQ(TimeText(local, true), TimeText(utc, false));
    // The zero time must be recognized before the offset could turn it into some other value.
    EXPECT_EQ(L"", TimeText(FILETIME{0, 0}, false));
}

struct LogRowCells : PoolAndOptionsTest {
    std::wstring Cell(LogRow& row, int column) {
        wchar_t buffer[kTextBufferSize];
        // Reads through the returned pointer, not the buffer, and copies the text while the buffer
        // still exists.
        return row.GetCellText(column, buffer);
    }
};

TEST_F(LogRowCells, EveryColumn) {
    LogRow row;
    row.id = 4294967295u;
    row.actionType = OutgoingCall;
    row.actionTime = UtcTime(2024, 3, 5, 14, 7, 9);
    row.userName = StringPool::Intern(L"alice");
    row.displayName = StringPool::Intern(L"Alice A.");
    row.duration = 59;
    row.chatMessage = StringPool::Intern(L"<b>hi</b> &amp;");
    row.chatId = StringPool::Intern(L"#alice/$bob;1");
    // Index -1 stands for no text and must give an empty cell without a pool lookup failing.
    row.fileName = -1;
    options.showTimeInGMT = 1;
    struct {
        int column;
        std::wstring text;
    } cases[] = {
        {0, L"4294967295"}, // unsigned
        {1, GetString(1102)},
        {2, L"3/5/2024 2:07:09 PM"},
        {3, L"alice"},
        {4, L"Alice A."},
        {5, L"00:00:59"},
        {6, L"<b>hi</b> &amp;"}, // nothing decoded
        {7, L"#alice/$bob;1"},
        {8, L""}, // no text
        {9, L""},
        {-1, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.text, Cell(row, c.column)) << c.column;
}

TEST_F(LogRowCells, TimeColumnFollowsTheGmtOption) {
    LogRow row;
    row.actionTime = UtcTime(2024, 7, 1, 12, 0, 0);
    options.showTimeInGMT = 1;
    EXPECT_EQ(TimeText(row.actionTime, true), Cell(row, 2));
    options.showTimeInGMT = 0;
    EXPECT_EQ(TimeText(row.actionTime, false), Cell(row, 2));
}

TEST(LogRowOrder, OwnOrdersAndTextFallback) {
    LogRow low;
    LogRow high;
    low.id = 9;
    // Read as signed this would be negative and sort before 9.
    high.id = 0x80000000u; // above every signed value
    low.duration = 59;
    high.duration = 3600;
    // The low part is at its maximum here and zero in the other row, so comparing low parts first
    // would reverse the order.
    low.actionTime = FILETIME{0xFFFFFFFFu, 1};
    high.actionTime = FILETIME{0, 2}; // the high part decides
    for (int column : {0, 2, 5}) {
        EXPECT_EQ(-1, low.CompareTo(column, &high)) << column;
        EXPECT_EQ(1, high.CompareTo(column, &low)) << column;
        EXPECT_EQ(0, low.CompareTo(column, &low)) << column;
    }
    // kNoOwnOrder tells the caller that the row does not rank this column itself; column 9, past
    // the last one, gets the same answer.
    for (int column : {1, 3, 4, 6, 7, 8, 9})
        EXPECT_EQ(kNoOwnOrder, low.CompareTo(column, &high)) << column;
}

} // namespace
