#include "logs/DbbRecordScanner.h"

#include <cstring>

namespace {

// Field tags as the client numbers them (two bytes, little-endian, after a lead byte).
enum DbbTag : uint16_t {
    kTagCallName = 440,
    kTagTransferDirection = 705,
    kTagTransferUser = 708,
    kTagTransferDisplayName = 712,
    kTagTransferByte = 717,
    kTagTransferTime = 725,
    kTagTransferFiveBytes = 729,
    kTagFileName = 732,
    kTagTransferText = 736,
    kTagFileSize = 740,
    kTagTransferJump = 744,
    kTagChatId = 992,
    kTagMessageTime = 997,
    kTagMessageAuthor = 1000,
    kTagMessageDisplayName = 1004,
    kTagMessageBody = 1020,
    kTagMessageJump = 1153,
    kTagCallUser = 1944,
    kTagCallDisplayName = 1948,
    kTagCallDuration = 1957,
    kTagCallDirection = 1969,
    kTagCallByte = 1973,
    kTagTransferTail = 2041,
};

constexpr uint8_t kRecordMarker[4] = {0x6C, 0x33, 0x33, 0x6C};
constexpr size_t kRecordLengthOffset = 4;
constexpr size_t kRecordIdOffset = 8;
constexpr size_t kRecordHeaderSize = 8; // marker and length; the length counts what follows
constexpr size_t kFirstTagOffset = 18;
// A field is a lead byte, a two-byte tag and its value; stepping over a value of n bytes and the
// next lead byte lands on the next tag.
constexpr size_t kFieldStep = 3;

// Lead byte and tag of the fields that the jump searches aim at.
constexpr uint8_t kDurationField[3] = {0x00, 0xA5, 0x07};
constexpr uint8_t kFileNameField[3] = {0x03, 0xDC, 0x02};
constexpr uint8_t kTransferTailField[3] = {0x03, 0xF9, 0x07};
constexpr uint8_t kMessageField[3] = {0x03, 0xFC, 0x03};
constexpr uint8_t kTextLead = 0x03;

// Windows searched by the jumps, as offsets counted the way each jump counts them.
constexpr size_t kCallNameJumpMax = 10;
constexpr size_t kDisplayNameJumpMin = 4;
constexpr size_t kDisplayNameJumpMax = 20;
constexpr size_t kTransferJumpMin = 5;
constexpr size_t kTransferJumpMax = 55;
constexpr size_t kMessageJumpMin = 10;
constexpr size_t kMessageJumpMax = 20;

uint16_t ReadUint16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadUint32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool Matches(const uint8_t* p, const uint8_t (&pattern)[3]) {
    return p[0] == pattern[0] && p[1] == pattern[1] && p[2] == pattern[2];
}

const char* Text(const uint8_t* value) {
    return reinterpret_cast<const char*>(value);
}

// How far one record's fields may reach, and the count of what the walk has read.
struct FieldWalk {
    const uint8_t* data;
    size_t end;    // no field of the record reaches this position
    size_t* steps; // fields looked at and text bytes measured; null when not counted
};

// Bytes of a value at value that lie before the walk's end.
size_t Room(const FieldWalk& walk, const uint8_t* value) {
    size_t offset = static_cast<size_t>(value - walk.data);
    return offset < walk.end ? walk.end - offset : 0;
}

// The length of the text at value when its terminator lies before the walk's end. A text that runs
// on past the record is no field of it: measuring such texts again for every record that they
// run through is what would make a scan quadratic. (The zero tail ends any text in the buffer.)
bool MeasureText(const FieldWalk& walk, const uint8_t* value, size_t& length) {
    size_t room = Room(walk, value);
    length = strnlen(Text(value), room);
    if (walk.steps)
        *walk.steps += length + 1;
    return length < room;
}

bool Fits(const FieldWalk& walk, const uint8_t* value, size_t n) {
    return Room(walk, value) >= n;
}

uint32_t DecodeNum3(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0] & 0x7F) | static_cast<uint32_t>(bytes[1] & 0x7F) << 7 |
           static_cast<uint32_t>(bytes[2] & 0x7F) << 14;
}

void SetDirection(uint8_t value, ActionType one, ActionType two, LogItem& item) {
    if (value == 1)
        item.actionType = one;
    else if (value == 2)
        item.actionType = two;
}

// The call name holds the start time; the duration field follows it within a few bytes.
bool ReadCallName(const FieldWalk& walk, const uint8_t* value, LogItem& item, size_t& n) {
    size_t length;
    if (!MeasureText(walk, value, length))
        return false;
    item.actionTime = CallNameTime(Text(value));
    n = length + 1;
    for (size_t k = 0; k <= kCallNameJumpMax; ++k) {
        if (Matches(value + length + 1 + k, kDurationField)) {
            n = length + 1 + k;
            break;
        }
    }
    return true;
}

// Something of varying size follows the display name of a transfer; the next field starts after
// the next byte 03 (the lead byte of a text field).
bool ReadTransferDisplayName(const FieldWalk& walk, const uint8_t* value, LogItem& item, size_t& n) {
    size_t length;
    if (!MeasureText(walk, value, length))
        return false;
    item.displayName = Text(value);
    n = length + 1;
    for (size_t k = kDisplayNameJumpMin; k <= kDisplayNameJumpMax; ++k) {
        if (value[length + 1 + k] == kTextLead) {
            n = length + 1 + k;
            break;
        }
    }
    return true;
}

// Returns the distance from the value to the target field's lead byte, or 0 when none is found.
size_t FindJumpTarget(const uint8_t* value, size_t first, size_t last, const uint8_t (&target)[3],
                      const uint8_t (&other)[3]) {
    for (size_t k = first; k <= last; ++k) {
        if (Matches(value + k, target) || Matches(value + k, other))
            return k;
    }
    return 0;
}

bool TextField(const FieldWalk& walk, const uint8_t* value, const char** field, size_t& n) {
    size_t length;
    if (!MeasureText(walk, value, length))
        return false;
    if (field)
        *field = Text(value);
    n = length + 1;
    return true;
}

bool IsMarkerAt(const uint8_t* p) {
    return memcmp(p, kRecordMarker, sizeof kRecordMarker) == 0;
}

// Position of the first marker at or after start whose four bytes lie in the data, or size.
size_t FindMarker(const uint8_t* data, size_t size, size_t start) {
    if (size < sizeof kRecordMarker)
        return size;
    for (size_t pos = start; pos <= size - sizeof kRecordMarker; ++pos) {
        const void* hit = memchr(data + pos, kRecordMarker[0], size - sizeof kRecordMarker + 1 - pos);
        if (!hit)
            return size;
        pos = static_cast<size_t>(static_cast<const uint8_t*>(hit) - data);
        if (IsMarkerAt(data + pos))
            return pos;
    }
    return size;
}

bool KeepRecord(SourceKind kind, LogItem& item) {
    switch (kind) {
    case ChatMsgFile:
        if (!item.chatMessage)
            return false;
        item.actionType = ChatMessage;
        return true;
    case TransferFile:
        return item.fileName != nullptr;
    case CallMemberFile:
        return true;
    default:
        return false;
    }
}

} // namespace

uint32_t DecodeTime5(const uint8_t* bytes) {
    // Continuation bits are not checked, and byte 4's bits above the fourth fall off the result.
    return static_cast<uint32_t>(bytes[0] & 0x7F) | static_cast<uint32_t>(bytes[1] & 0x7F) << 7 |
           static_cast<uint32_t>(bytes[2] & 0x7F) << 14 | static_cast<uint32_t>(bytes[3] & 0x7F) << 21 |
           static_cast<uint32_t>(bytes[4]) << 28;
}

namespace {

// ParseDbbField for a walk that no field may leave: a field whose value (or text terminator) lies
// at or past the walk's end ends the record's fields, as an unknown tag does.
bool ParseField(const FieldWalk& walk, size_t& position, LogItem& item) {
    if (walk.steps)
        ++*walk.steps;
    if (Room(walk, walk.data + position) < 2)
        return false;
    const uint8_t* value = walk.data + position + 2;
    size_t n = 0;
    bool fits = true;
    switch (ReadUint16(walk.data + position)) {
    case kTagCallName:
        fits = ReadCallName(walk, value, item, n);
        break;
    case kTagTransferDirection:
        if ((fits = Fits(walk, value, 1)))
            SetDirection(value[0], ReceiveFile, SendFile, item);
        n = 1;
        break;
    case kTagTransferUser:
    case kTagMessageAuthor:
    case kTagCallUser:
        fits = TextField(walk, value, &item.userName, n);
        break;
    case kTagTransferDisplayName:
        fits = ReadTransferDisplayName(walk, value, item, n);
        break;
    case kTagTransferByte:
    case kTagCallByte:
        n = 1;
        fits = Fits(walk, value, n);
        break;
    case kTagTransferTime:
    case kTagMessageTime:
        n = 5;
        if ((fits = Fits(walk, value, n)))
            item.actionTime = UnixTimeToFileTime(DecodeTime5(value));
        break;
    case kTagTransferFiveBytes:
        n = 5;
        fits = Fits(walk, value, n);
        break;
    case kTagFileName:
        fits = TextField(walk, value, &item.fileName, n);
        break;
    case kTagTransferText:
    case kTagTransferTail:
        fits = TextField(walk, value, nullptr, n);
        break;
    case kTagFileSize:
        if ((fits = TextField(walk, value, nullptr, n)))
            item.fileSize = static_cast<int32_t>(ParseDecimal(Text(value)));
        break;
    case kTagTransferJump:
        n = FindJumpTarget(value, kTransferJumpMin, kTransferJumpMax, kFileNameField, kTransferTailField);
        if (n == 0)
            return false;
        break;
    case kTagChatId:
        fits = TextField(walk, value, &item.chatId, n);
        break;
    case kTagMessageDisplayName:
    case kTagCallDisplayName:
        fits = TextField(walk, value, &item.displayName, n);
        break;
    case kTagMessageBody:
        fits = TextField(walk, value, &item.chatMessage, n);
        break;
    case kTagMessageJump:
        n = FindJumpTarget(value, kMessageJumpMin, kMessageJumpMax, kMessageField, kMessageField);
        if (n == 0)
            return false;
        break;
    case kTagCallDuration:
        // The client writes nothing this program needs after the duration.
        if (Fits(walk, value, 3))
            item.duration = DecodeNum3(value);
        return false;
    case kTagCallDirection:
        if ((fits = Fits(walk, value, 1)))
            SetDirection(value[0], IncomingCall, OutgoingCall, item);
        n = 1;
        break;
    default:
        return false;
    }
    if (!fits)
        return false;
    position += n + kFieldStep;
    return true;
}

} // namespace

bool ParseDbbField(const uint8_t* data, size_t& position, LogItem& item) {
    return ParseField(FieldWalk{data, SIZE_MAX, nullptr}, position, item);
}

void ScanDbbRecords(const uint8_t* data, size_t size, SourceKind kind, LogSink& sink, size_t* steps) {
    size_t marker = FindMarker(data, size, 0);
    while (marker < size) {
        uint32_t length = ReadUint32(data + marker + kRecordLengthOffset);
        // Compared in 64 bits: a length near 4 GB must not wrap the search backwards. A length
        // that does not fit the file loses its own record only: the search goes on after its marker.
        if (static_cast<uint64_t>(marker) + length > size) {
            marker = FindMarker(data, size, marker + 1);
            continue;
        }
        size_t next = FindMarker(data, size, marker + kRecordHeaderSize + length);

        LogItem item;
        ClearLogItem(item);
        item.id = ReadUint32(data + marker + kRecordIdOffset);
        item.sourceKind = kind;
        // A record's fields may run on past its declared end (into padding, or because the length
        // is too short), but never into the next record the scan visits: the walk ends where that
        // one begins. After the last record it may read the zeros that follow the data, as every
        // read past the data does. So no byte is walked for two records, and the scan stays linear.
        FieldWalk walk{data, next < size ? next : size + kDbbZeroTail, steps};
        size_t position = marker + kFirstTagOffset;
        int accepted = 0;
        while (ParseField(walk, position, item))
            ++accepted;
        if (accepted > 0 && KeepRecord(kind, item))
            sink.ReceiveItem(item);
        marker = next;
    }
}
