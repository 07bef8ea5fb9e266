// The stored row of one accepted history entry: numbers and StringPool indexes only, so the item
// store can copy it bitwise.
#pragma once

#include <windows.h>
#include <cstdint>

#include "report/ReportItem.h"

// The column of chat texts, which the plain-text option renders.
constexpr int kChatMessageColumn = 6;
// The column of file names, where an exported page shows a file row's object.
constexpr int kFileNameColumn = 8;

class LogRow : public ReportItem {
public:
    const wchar_t* GetCellText(int column, wchar_t* buffer) override;
    const wchar_t* GetListText(int column, wchar_t* buffer) override;
    int GetCellLines(int column) override;
    int CompareTo(int column, const ReportItem* other) override;
    void Release() override;
    // The value CompareTo orders a column by: true for the record number, the time and the
    // duration; false for the columns ordered by their texts.
    bool GetSortNumber(int column, uint64_t& number) const;
    // The pool index whose text GetCellText gives for column (its plain text when plain comes
    // back set); false for the columns whose texts are made from numbers.
    bool GetPooledText(int column, int& index, bool& plain) const;

    FILETIME actionTime = {}; // UTC
    int32_t sourceKind = 0;
    int32_t actionType = 0;
    int32_t fileSize = 0;
    uint32_t id = 0;
    int32_t userName = -1; // StringPool indexes, -1 for none
    int32_t displayName = -1;
    int32_t fileName = -1;
    int32_t chatMessage = -1;
    int32_t chatId = -1;
    uint32_t duration = 0; // seconds
    uint32_t media = 0;    // an archive file row's object (logs/ArchiveMedia.h), 0 for none
};

// The time text of a UTC time in local time or GMT: the user's short date, a blank, the time of
// day. Empty for a zero time, an unconvertible one, or a year of 1985 or earlier.
void FormatActionTime(const FILETIME& utc, bool inGmt, wchar_t* buffer, int capacity);
// "%2.2d:%2.2d:%2.2d" of hours (not limited to two digits), minutes, seconds; empty for 0.
void FormatDuration(uint32_t seconds, wchar_t* buffer, int capacity);
