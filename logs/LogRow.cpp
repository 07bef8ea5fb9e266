// The cell texts and the orderings of one history entry.
#include "logs/LogItem.h"
#include "logs/LogRow.h"

#include "common/BoundedText.h"
#include "lang/LanguageFile.h"
#include "logs/PlainTextCache.h"
#include "logs/StringPool.h"
#include "report/ReportListView.h"
#include "res/resource.h"
#include "settings/Options.h"

// Hours do not roll over into days: 90061 seconds give "25:01:01".
void FormatDuration(uint32_t seconds, wchar_t* buffer, int capacity) {
    buffer[0] = L'\0';
    if (seconds == 0)
        return;
    FormatText(buffer, capacity, L"%2.2u:%2.2u:%2.2u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// The record number in decimal, without a formatted print for each of a million rows.
static const wchar_t* UnsignedText(uint32_t value, wchar_t* buffer) {
    // Ten digits hold the largest value, 4294967295; the caller's buffer needs one unit more for
    // the terminator.
    wchar_t digits[10];
    int count = 0;
    // The body runs once even for 0, which gives "0".
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value);
    // The digits were collected lowest first (305 as 5, 0, 3), so they are copied backwards.
    for (int i = 0; i < count; i++)
        buffer[i] = digits[count - 1 - i];
    buffer[count] = L'\0';
    return buffer;
}

static bool ShowsPlainText() {
    const Options* options = GetProgramOptions();
    return options && options->showPlainText;
}

// Callers must use the returned pointer, not the buffer: only the number, time and duration
// columns write to the buffer, while the others return text held elsewhere.
const wchar_t* LogRow::GetCellText(int column, wchar_t* buffer) {
    switch (column) {
    case 0:
        return UnsignedText(id, buffer);
    case 1:
        // The string ids must follow the ActionType codes without gaps: an outgoing call (2) takes
        // the base plus 2.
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
    case kChatMessageColumn:
        return ShowsPlainText() ? PlainTextCache::GetPlainText(chatMessage)
                                : StringPool::GetText(chatMessage);
    case 7:
        return StringPool::GetText(chatId);
    case 8:
        return StringPool::GetText(fileName);
    default:
        return L"";
    }
}

// Must name the same text as GetCellText for each column, because Find keeps one answer per index
// and would otherwise reuse the answer of another text. The index can be -1 even when the result
// is true.
bool LogRow::GetPooledText(int column, int& index, bool& plain) const {
    plain = false;
    switch (column) {
    case 3:
        index = userName;
        return true;
    case 4:
        index = displayName;
        return true;
    case kChatMessageColumn:
        index = chatMessage;
        // The stored and the plain form of one index can differ, so Find keeps a separate answer
        // for each.
        plain = ShowsPlainText();
        return true;
    case 7:
        index = chatId;
        return true;
    case 8:
        index = fileName;
        return true;
    default:
        return false;
    }
}

const wchar_t* LogRow::GetListText(int column, wchar_t* buffer) {
    if (column == kChatMessageColumn && ShowsPlainText())
        return PlainTextCache::GetListText(chatMessage, buffer, kTextBufferSize);
    return GetCellText(column, buffer);
}

// A plain chat text keeps its line breaks; its Properties field shows up to this many lines and
// scrolls for the rest.
constexpr int kMaxMessageLines = 6;

// Counts one line more than the line breaks: two breaks give 3, and ten give 6, where the scan
// stops early.
int LogRow::GetCellLines(int column) {
    if (column != kChatMessageColumn || !ShowsPlainText())
        return 1;
    int lines = 1;
    for (const wchar_t* at = PlainTextCache::GetPlainText(chatMessage); *at && lines < kMaxMessageLines;
         at++) {
        if (*at == L'\n')
            lines++;
    }
    return lines;
}

// The result must depend on the column alone, since GetSortKeyKind asks a blank row to learn how a
// whole column sorts. When it is false, number is left unchanged.
bool LogRow::GetSortNumber(int column, uint64_t& number) const {
    switch (column) {
    case 0:
        number = id;
        return true;
    case 2:
        // As stored, in UTC, so the GMT option does not change the order.
        number = FileTimeValue(actionTime);
        return true;
    case 5:
        number = duration;
        return true;
    default:
        return false;
    }
}

// Numbers and times by value; the other columns by their texts.
int LogRow::CompareTo(int column, const ReportItem* otherItem) {
    // The cast is unchecked, so the other item must be a LogRow too.
    const auto* other = static_cast<const LogRow*>(otherItem);
    uint64_t own = 0;
    uint64_t theirs = 0;
    if (!GetSortNumber(column, own) || !other->GetSortNumber(column, theirs))
        return kNoOwnOrder;
    // Compared rather than subtracted: a difference of two unsigned 64-bit values has no sign and
    // may not fit an int.
    return own > theirs ? 1 : (own < theirs ? -1 : 0);
}

// The row owns no memory, so its bitwise copies can be dropped in any order.
void LogRow::Release() {}
