// The cell texts and the orderings of one history entry.
#include "logs/LogItem.h"
#include "logs/LogRow.h"

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "logs/StringPool.h"
#include "report/ReportListView.h"
#include "res/resource.h"
#include "settings/Options.h"

void FormatDuration(uint32_t seconds, wchar_t* buffer, int capacity) {
    buffer[0] = L'\0';
    if (seconds == 0)
        return;
    FormatText(buffer, capacity, L"%2.2u:%2.2u:%2.2u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// The record number in decimal, without a formatted print for each of a million rows.
static const wchar_t* UnsignedText(uint32_t value, wchar_t* buffer) {
    wchar_t digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value);
    for (int i = 0; i < count; i++)
        buffer[i] = digits[count - 1 - i];
    buffer[count] = L'\0';
    return buffer;
}

const wchar_t* LogRow::GetCellText(int column, wchar_t* buffer) {
    switch (column) {
    case 0:
        return UnsignedText(id, buffer);
    case 1:
        return GetString(IDS_ACTION_TYPE_BASE + actionType);
    case 2: {
        const Options* options = GetProgramOptions();
        FormatActionTime(actionTime, options && options->showTimeInGMT, buffer, kTextBufferSize);
        return buffer;
    }
    case 3:
        return StringPool::GetText(userName);
    case 4:
        return StringPool::GetText(displayName);
    case 5:
        FormatDuration(duration, buffer, kTextBufferSize);
        return buffer;
    case 6:
        return StringPool::GetText(chatMessage);
    case 7:
        return StringPool::GetText(chatId);
    case 8:
        return StringPool::GetText(fileName);
    default:
        return L"";
    }
}

template <typename T> static int CompareValues(T own, T other) {
    return own > other ? 1 : (own < other ? -1 : 0);
}

// Numbers and times by value (the time as stored, so the GMT option does not change the order);
// the other columns by their texts.
int LogRow::CompareTo(int column, const ReportItem* otherItem) {
    const auto* other = static_cast<const LogRow*>(otherItem);
    switch (column) {
    case 0:
        return CompareValues(id, other->id);
    case 2:
        return CompareValues(FileTimeValue(actionTime), FileTimeValue(other->actionTime));
    case 5:
        return CompareValues(duration, other->duration);
    default:
        return kNoOwnOrder;
    }
}

void LogRow::Release() {}
