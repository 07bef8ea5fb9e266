// A log sink for tests that keeps a copy of every item it receives (the readers' texts live only
// during ReceiveItem). Texts that the source did not give stay marked as missing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logs/LogItem.h"

struct RecordedText {
    bool present = false;
    std::string text;
    bool operator==(const char* other) const { return other ? present && text == other : !present; }
};

struct RecordedItem {
    uint32_t id;
    int32_t sourceKind;
    int32_t actionType;
    uint64_t actionTime; // FILETIME as one number
    RecordedText userName;
    RecordedText displayName;
    RecordedText chatId;
    uint32_t duration;
    RecordedText fileName;
    int32_t fileSize;
    RecordedText chatMessage;
    uint32_t media; // the file row's object in the media index, 0 for none
};

class RecordingSink : public LogSink {
  public:
    int ReceiveItem(const LogItem& item) override;
    // Items of one action type.
    size_t Count(int32_t actionType) const;

    std::vector<RecordedItem> items;
};

// The FILETIME of a Unix time, as RecordedItem keeps it.
uint64_t FileTimeOfUnix(uint32_t seconds);

// The item's fields that are not cleared, in the record's order, for comparing with a table:
// "id=7 kind=2 type=3 time=1372107433 user=alice display=Alice chat=#c duration=5 file=a.txt
// size=10 message=hi". The time is in Unix seconds (a zero FILETIME is left out); a text that is
// present but empty shows as "user=".
std::string Describe(const RecordedItem& item);
