#include "logs/TeamsCallLog.h"

#include <cstring>

#include "logs/ExportContent.h"
#include "logs/ExportEntries.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace {

constexpr unsigned kMaxCallLogNesting = 64;
constexpr uint64_t kFileTimeUnitsPerMillisecond = 10000;
constexpr uint64_t kFileTimeUnitsPerSecond = 10000000;
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ULL;

enum CallField { NoField, StartField, ConnectField, EndField, DirectionField, StateField, OriginatorField,
                 TargetField, NameField };

struct FieldName {
    const char* name;
    CallField field;
};

// Top-level names; both spellings seen for the direction.
const FieldName kTopFields[] = {
    {"startTime", StartField},       {"connectTime", ConnectField}, {"endTime", EndField},
    {"callDirection", DirectionField}, {"direction", DirectionField}, {"callState", StateField},
    {"originator", OriginatorField}, {"target", TargetField},
};

void CopyText(char* out, size_t capacity, const char* text, size_t length) {
    CopyReplacingZeros(out, capacity, text, length);
}

// An ISO time, or epoch milliseconds as a number or a text of digits.
void ReadTime(const char* text, size_t length, FILETIME& time) {
    char buffer[64];
    CopyText(buffer, sizeof(buffer), text, length);
    if (ParseArrivalTime(buffer, time))
        return;
    uint64_t milliseconds = 0;
    size_t digits = 0;
    for (const char* at = buffer; *at >= '0' && *at <= '9' && digits < 16; at++, digits++)
        milliseconds = milliseconds * 10 + static_cast<uint64_t>(*at - '0');
    if (digits >= 10 && digits < 16 && (buffer[digits] == 0 || buffer[digits] == '.'))
        time = FileTimeFromValue(kUnixEpochAsFileTime + milliseconds * kFileTimeUnitsPerMillisecond);
}

class CallLogHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, CallLogHandler> {
  public:
    explicit CallLogHandler(CallLog& call) : call_(call) {}

    bool Default() {
        field_ = NoField;
        return true;
    }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) { return String(text, length, copy); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        switch (field_) {
        case StartField:
            ReadTime(text, length, call_.startTime);
            break;
        case ConnectField:
            ReadTime(text, length, call_.connectTime);
            break;
        case EndField:
            ReadTime(text, length, call_.endTime);
            break;
        case DirectionField: {
            char direction[16];
            CopyText(direction, sizeof(direction), text, length);
            if (strcmp(direction, "incoming") == 0)
                call_.direction = IncomingDirection;
            else if (strcmp(direction, "outgoing") == 0)
                call_.direction = OutgoingDirection;
            break;
        }
        case StateField:
            CopyText(call_.state, sizeof(call_.state), text, length);
            break;
        case OriginatorField:
            CopyText(call_.originator, sizeof(call_.originator), text, length);
            break;
        case TargetField:
            CopyText(call_.target, sizeof(call_.target), text, length);
            break;
        case NameField:
            CopyText(participant_ == 1 ? call_.originatorName : call_.targetName, kCallLogTextCapacity, text,
                     length);
            break;
        case NoField:
            break;
        }
        field_ = NoField;
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        field_ = NoField;
        if (depth_ == 1) {
            for (const FieldName& name : kTopFields) {
                if (strlen(name.name) == length && memcmp(name.name, text, length) == 0)
                    field_ = name.field;
            }
            nextParticipant_ = (length == 21 && memcmp(text, "originatorParticipant", 21) == 0)   ? 1
                               : (length == 17 && memcmp(text, "targetParticipant", 17) == 0) ? 2
                                                                                               : 0;
        } else if (depth_ == 2 && participant_ && length == 11 && memcmp(text, "displayName", 11) == 0) {
            field_ = NameField;
        }
        return true;
    }
    bool StartObject() {
        if (depth_ == 0)
            rootObject_ = true;
        participant_ = depth_ == 1 ? nextParticipant_ : participant_;
        return Open();
    }
    bool StartArray() {
        participant_ = depth_ == 1 ? 0 : participant_;
        return Open();
    }
    bool EndObject(rapidjson::SizeType) { return Close(); }
    bool EndArray(rapidjson::SizeType) { return Close(); }

    bool rootObject_ = false;

  private:
    bool Open() {
        field_ = NoField;
        return ++depth_ < kMaxCallLogNesting;
    }
    bool Close() {
        if (--depth_ == 1)
            participant_ = 0;
        field_ = NoField;
        return true;
    }

    CallLog& call_;
    unsigned depth_ = 0;
    CallField field_ = NoField;
    int participant_ = 0; // 1 inside originatorParticipant, 2 inside targetParticipant
    int nextParticipant_ = 0;
};

} // namespace

bool ParseCallLog(const char* json, CallLog& call) {
    call = CallLog{};
    if (!json)
        return false;
    rapidjson::MemoryStream stream(json, strlen(json));
    CallLogHandler handler(call);
    rapidjson::Reader reader;
    bool parsed = !reader.Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag>(
                           stream, handler)
                       .IsError();
    return parsed && handler.rootObject_;
}

uint32_t CallLogDuration(const CallLog& call) {
    uint64_t connect = FileTimeValue(call.connectTime);
    uint64_t end = FileTimeValue(call.endTime);
    if (!connect || end <= connect)
        return 0;
    uint64_t seconds = (end - connect) / kFileTimeUnitsPerSecond;
    return seconds > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(seconds);
}
