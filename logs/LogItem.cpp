/*
 * Provides the defaults and conversions shared by the readers: cleared items, a sink that keeps
 * nothing, and times built from Unix seconds or call names.
 */
#include "logs/LogItem.h"

#include <cstring>

namespace {
// 1970-01-01 00:00:00 UTC counted in 100 ns steps from 1601-01-01.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000ULL;
// The call name carries its seconds after a prefix such as "1-".
constexpr size_t kCallNamePrefixLength = 2;

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
} // namespace

void ClearLogItem(LogItem& item) {
    item = LogItem{};
}

int LogSink::ReceiveItem(const LogItem&) {
    return 1;
}

FILETIME UnixTimeToFileTime(uint32_t seconds) {
    // Computed in 64 bits, so the largest 32-bit count of seconds fits; 1 gives
    // 116444736010000000.
    return FileTimeFromValue(kUnixEpochAsFileTime + static_cast<uint64_t>(seconds) * kFileTimeUnitsPerSecond);
}

uint32_t ParseDecimal(const char* text) {
    if (!text)
        return 0;
    while (IsSpace(*text))
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    uint32_t value = 0;
    // Unsigned arithmetic wraps, so "4294967296" reads as 0.
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    return negative ? 0u - value : value;
}

FILETIME CallNameTime(const char* callName) {
    // "1-" gives the zero time, while "1-x" parses as 0 and gives the start of 1970.
    if (!callName || strlen(callName) <= kCallNamePrefixLength)
        return FILETIME{};
    return UnixTimeToFileTime(ParseDecimal(callName + kCallNamePrefixLength));
}
