// The time text of an entry: the user's short date, a blank, the user's time of day. Asking the
// system to format both for every row of a long history costs more than reading the history, yet a
// history holds many entries per day and the time of day depends on the hour alone once its minute
// and second digits are known. So the date text is remembered per day, and the time of day is
// built from a per-hour pattern whose digit positions were found by asking the system and checked
// against it; an hour whose text does not fit that shape is formatted by the system every time.
#include "logs/LogItem.h"
#include "logs/LogRow.h"

#include "common/BoundedText.h"

#include <cstdint>
#include <cwchar>

namespace {

constexpr int kDateTimePartSize = 128;  // characters of the date and of the time of day
constexpr WORD kLastUndatedYear = 1985; // the client writes such years for entries without a time
constexpr int kDateCacheSize = 2048;    // power of two: days remembered at once

struct DateEntry {
    uint32_t day; // year, month and day packed; 0 when unused
    wchar_t text[kDateTimePartSize];
};

enum HourState : uint8_t { HourUnknown, HourByPattern, HourBySystem };

struct HourPattern {
    HourState state;
    int minuteAt; // position of the two minute digits in text
    int secondAt;
    wchar_t text[kDateTimePartSize];
};

// Program-wide: the texts depend only on the user's locale, which stays as it is for the run.
DateEntry dateCache[kDateCacheSize];
HourPattern hourPatterns[24];

uint32_t DayKey(const SYSTEMTIME& time) {
    return (static_cast<uint32_t>(time.wYear) << 9) | (static_cast<uint32_t>(time.wMonth) << 5) | time.wDay;
}

const wchar_t* DateText(const SYSTEMTIME& time) {
    uint32_t key = DayKey(time);
    DateEntry& entry = dateCache[(key * 2654435761u >> 16) & (kDateCacheSize - 1)];
    if (entry.day != key) {
        if (!GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, entry.text, kDateTimePartSize))
            entry.text[0] = L'\0';
        entry.day = key;
    }
    return entry.text;
}

bool SystemTimeOfDay(SYSTEMTIME time, WORD hour, WORD minute, WORD second, wchar_t* text) {
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = 0;
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, text, kDateTimePartSize))
        return true;
    text[0] = L'\0';
    return false;
}

// Where probe differs from base: exactly two adjacent characters, 00 in base and 11 in probe.
int TwoDigitsAt(const wchar_t* base, const wchar_t* probe) {
    int at = -1;
    for (int i = 0; base[i] || probe[i]; i++) {
        if (base[i] == probe[i])
            continue;
        if (at >= 0 && i != at + 1)
            return -1;
        if (at < 0)
            at = i;
        if (base[i] != L'0' || probe[i] != L'1')
            return -1;
    }
    return at >= 0 && base[at + 1] == L'0' ? at : -1;
}

void PutTwoDigits(wchar_t* text, int at, int value) {
    text[at] = static_cast<wchar_t>(L'0' + value / 10);
    text[at + 1] = static_cast<wchar_t>(L'0' + value % 10);
}

void LearnHour(const SYSTEMTIME& time, HourPattern& pattern) {
    WORD hour = time.wHour;
    pattern.state = HourBySystem;
    wchar_t minuteProbe[kDateTimePartSize];
    wchar_t secondProbe[kDateTimePartSize];
    if (!SystemTimeOfDay(time, hour, 0, 0, pattern.text) || !SystemTimeOfDay(time, hour, 11, 0, minuteProbe) ||
        !SystemTimeOfDay(time, hour, 0, 11, secondProbe))
        return;
    if (std::wcslen(minuteProbe) != std::wcslen(pattern.text) ||
        std::wcslen(secondProbe) != std::wcslen(pattern.text))
        return;
    pattern.minuteAt = TwoDigitsAt(pattern.text, minuteProbe);
    pattern.secondAt = TwoDigitsAt(pattern.text, secondProbe);
    if (pattern.minuteAt < 0 || pattern.secondAt < 0)
        return;
    // The pattern must give what the system gives for times other than the probes.
    static const WORD checks[][2] = {{59, 59}, {7, 3}, {30, 45}};
    for (const auto& check : checks) {
        wchar_t expected[kDateTimePartSize];
        wchar_t built[kDateTimePartSize];
        if (!SystemTimeOfDay(time, hour, check[0], check[1], expected))
            return;
        CopyText(built, pattern.text);
        PutTwoDigits(built, pattern.minuteAt, check[0]);
        PutTwoDigits(built, pattern.secondAt, check[1]);
        if (std::wcscmp(built, expected) != 0)
            return;
    }
    pattern.state = HourByPattern;
}

void TimeOfDayText(const SYSTEMTIME& time, wchar_t* text) {
    HourPattern& pattern = hourPatterns[time.wHour % 24];
    if (pattern.state == HourUnknown)
        LearnHour(time, pattern);
    if (pattern.state == HourBySystem) {
        SystemTimeOfDay(time, time.wHour, time.wMinute, time.wSecond, text);
        return;
    }
    CopyText(text, kDateTimePartSize, pattern.text);
    PutTwoDigits(text, pattern.minuteAt, time.wMinute);
    PutTwoDigits(text, pattern.secondAt, time.wSecond);
}

// The offset in force now, not at the entry's date, as the system's plain conversion applies it.
// It is the same for every time, so it is asked for once a second rather than once a row.
bool ToLocalTime(const FILETIME& utc, FILETIME& local) {
    static DWORD askedAt;
    static bool known;
    static int64_t offset; // 100 ns units added to a UTC time
    DWORD now = GetTickCount() / 1000;
    if (!known || now != askedAt) {
        FILETIME converted;
        if (!FileTimeToLocalFileTime(&utc, &converted))
            return false;
        offset = static_cast<int64_t>(FileTimeValue(converted) - FileTimeValue(utc));
        askedAt = now;
        known = true;
    }
    uint64_t value = FileTimeValue(utc);
    uint64_t shifted = value + static_cast<uint64_t>(offset);
    if ((offset > 0 && shifted < value) || (offset < 0 && shifted > value))
        return false; // beyond the range of times
    local = FileTimeFromValue(shifted);
    return true;
}

} // namespace

void FormatActionTime(const FILETIME& utc, bool inGmt, wchar_t* buffer, int capacity) {
    buffer[0] = L'\0';
    if (utc.dwLowDateTime == 0 && utc.dwHighDateTime == 0)
        return;
    FILETIME shown = utc;
    if (!inGmt && !ToLocalTime(utc, shown))
        return;
    SYSTEMTIME time;
    if (!FileTimeToSystemTime(&shown, &time) || time.wYear <= kLastUndatedYear)
        return;
    wchar_t timePart[kDateTimePartSize];
    TimeOfDayText(time, timePart);
    // Joined by hand: a formatted print per row costs as much as building both parts.
    CopyText(buffer, capacity, DateText(time));
    int used = static_cast<int>(std::wcslen(buffer));
    if (used + 1 < capacity) {
        buffer[used++] = L' ';
        CopyText(buffer + used, capacity - used, timePart);
    }
}
