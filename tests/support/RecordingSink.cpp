#include "tests/support/RecordingSink.h"

namespace {

// Keeps a null text apart from an empty one: null leaves present at its default, while an empty
// text sets it.
RecordedText Copy(const char* text) {
    RecordedText copy;
    if (text) {
        copy.present = true;
        copy.text = text;
    }
    return copy;
}

} // namespace

int RecordingSink::ReceiveItem(const LogItem& item) {
    RecordedItem copy;
    copy.id = item.id;
    copy.sourceKind = item.sourceKind;
    copy.actionType = item.actionType;
    copy.actionTime = FileTimeValue(item.actionTime);
    copy.userName = Copy(item.userName);
    copy.displayName = Copy(item.displayName);
    copy.chatId = Copy(item.chatId);
    copy.duration = item.duration;
    copy.fileName = Copy(item.fileName);
    copy.fileSize = item.fileSize;
    copy.chatMessage = Copy(item.chatMessage);
    copy.media = item.media;
    items.push_back(copy);
    return 1;
}

size_t RecordingSink::Count(int32_t actionType) const {
    size_t count = 0;
    for (const RecordedItem& item : items)
        count += item.actionType == actionType ? 1 : 0;
    return count;
}

uint64_t FileTimeOfUnix(uint32_t seconds) {
    return FileTimeValue(UnixTimeToFileTime(seconds));
}

namespace {

// A zero is skipped unless always is set, so a missing number in the line means 0.
void AddNumber(std::string& out, const char* name, long long value, bool always = false) {
    if (value == 0 && !always)
        return;
    if (!out.empty())
        out += ' ';
    out += name;
    out += '=';
    out += std::to_string(value);
}

// A text that is present but empty still prints its name and the equals sign, while an absent one
// prints nothing.
void AddText(std::string& out, const char* name, const RecordedText& text) {
    if (!text.present)
        return;
    if (!out.empty())
        out += ' ';
    out += name;
    out += '=';
    out += text.text;
}

} // namespace

std::string Describe(const RecordedItem& item) {
    std::string out;
    AddNumber(out, "id", item.id);
    AddNumber(out, "kind", item.sourceKind);
    AddNumber(out, "type", item.actionType);
    if (item.actionTime != 0) {
        // File times count units of 100 nanoseconds, 10000000 to a second. The difference is made
        // signed so that a time before 1970 comes out negative, and the division drops fractions:
        // 15000000 units print as time=1. Passing true keeps time=0 for 1970 itself, which differs
        // from an item with no time.
        long long units = static_cast<long long>(item.actionTime - FileTimeOfUnix(0));
        AddNumber(out, "time", units / 10000000, true);
    }
    AddText(out, "user", item.userName);
    AddText(out, "display", item.displayName);
    AddText(out, "chat", item.chatId);
    AddNumber(out, "duration", item.duration);
    AddText(out, "file", item.fileName);
    AddNumber(out, "size", item.fileSize);
    AddText(out, "message", item.chatMessage);
    return out;
}
