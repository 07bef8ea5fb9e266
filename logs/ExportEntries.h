// Turns the messages of a data-export messages.json into log items: chat messages at once, calls
// (one entry per call id) and file messages once their conversation, and the owner, are known.
// The JSON reader feeds it message by message; it never sees the JSON itself.
//
//   ExportEntryBuilder entries(sink);
//   entries.BeginConversation();  entries.AddMessage(message) ...  entries.EndConversation(id, name);
//   entries.Finish(...);          // at the end of the file, or where it was damaged
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "logs/LogItem.h"

struct ExportFile;

// One message object as read; texts are zero-terminated UTF-8 or null when absent or null.
struct ExportMessage {
    uint32_t position; // among all message objects of the file, from 1
    const char* id;
    const char* displayName;
    const char* arrivalTime;
    const char* type;
    const char* content;
    size_t contentLength;
    const char* conversationId;
    const char* from;
    bool deleted;         // properties.deletetime is set
    bool serverGenerated; // properties.isserversidegenerated is true
    // The conversation's own id when the reader has seen it before this message, else null.
    const char* listConversationId;
    const char* files;      // properties.files: JSON inside a string
    const char* callLog;    // properties.callLog: JSON inside a string
    const char* references; // amsreferences: referenceCount doc ids, each ending in its zero
    size_t referenceCount;
};

enum ExportMessageKind : int32_t { ExportChat, ExportCall, ExportFileMessage, ExportSystem, ExportUnknown };
ExportMessageKind ClassifyExportMessage(const char* type);
// The kind of object a file message's type names (a MediaKind), -1 when the type does not say.
int32_t MediaKindOfType(const char* type);

// A growable byte buffer of its own: this code also builds on the host for fuzzing.
struct ByteBuffer {
    char* data = nullptr;
    size_t length = 0;
    size_t capacity = 0;
    ByteBuffer() = default;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    ~ByteBuffer();
    // Makes room for size more bytes; false when the heap cannot supply them.
    bool Reserve(size_t more);
};

constexpr uint32_t kNoText = 0xFFFFFFFFu;

// Copies and comparisons of the short texts that every message has (keys, ids, times, names).
// Under Wine each call into the C runtime's memcpy or strcmp costs more than these loops do for
// texts of a few dozen bytes; long texts still go to memcpy.
inline void CopyBytes(char* to, const char* from, size_t count) {
    constexpr size_t kShortCopy = 64;
    if (count > kShortCopy) {
        memcpy(to, from, count);
        return;
    }
    size_t i = 0;
    for (; i + sizeof(size_t) <= count; i += sizeof(size_t)) {
        size_t word;
        memcpy(&word, from + i, sizeof(word));
        memcpy(to + i, &word, sizeof(word));
    }
    for (; i < count; i++)
        to[i] = from[i];
}

inline bool SameBytes(const char* a, const char* b, size_t count) {
    for (size_t i = 0; i < count; i++) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

inline size_t TextLength(const char* text) {
    const char* at = text;
    while (*at)
        ++at;
    return static_cast<size_t>(at - text);
}

// A word at a time: the contents of a long history are hundreds of megabytes.
inline bool HasZeroByte(const char* text, size_t length) {
    constexpr size_t kOnes = ~size_t{0} / 255;
    constexpr size_t kHighBits = kOnes * 0x80;
    size_t i = 0;
    for (; i + sizeof(size_t) <= length; i += sizeof(size_t)) {
        size_t word;
        memcpy(&word, text + i, sizeof(word));
        if ((word - kOnes) & ~word & kHighBits)
            return true;
    }
    for (; i < length; i++) {
        if (!text[i])
            return true;
    }
    return false;
}

// The bytes of a JSON string that may hold "\u0000", zero-terminated, with each zero byte given
// as U+FFFD so that what follows it is still seen (a zero would end the text for every later
// reader). Gives the length written; cuts at capacity - 1 bytes.
size_t CopyReplacingZeros(char* out, size_t capacity, const char* text, size_t length);
// The length that CopyReplacingZeros needs (without the terminator).
size_t ReplacedZerosLength(const char* text, size_t length);

class ExportEntryBuilder {
  public:
    explicit ExportEntryBuilder(LogSink& sink);
    ~ExportEntryBuilder();
    ExportEntryBuilder(const ExportEntryBuilder&) = delete;
    ExportEntryBuilder& operator=(const ExportEntryBuilder&) = delete;

    void SetOwner(const char* userId);
    // File rows are registered in the media index under this store (logs/MediaIndex.h); -1, the
    // default, registers nothing.
    void SetMediaStore(int32_t store) { mediaStore_ = store; }
    void BeginConversation();
    void AddMessage(const ExportMessage& message);
    // The conversation's id and display name (null when it had none).
    void EndConversation(const char* id, const char* displayName);
    // Delivers whatever is still held. A conversation still open (a cut file) ends with what was
    // read of it.
    void Finish(bool conversationOpen, const char* id, const char* displayName);

    struct Pending;
    struct Conversation;

  private:
    bool IsRepeat(const ExportMessage& message, const FILETIME& time);
    void DeliverChat(const ExportMessage& message, const FILETIME& time, int32_t actionType);
    void AddCall(const ExportMessage& message, const FILETIME& time);
    void AddFiles(const ExportMessage& message, const FILETIME& time);
    void AddChat(const ExportMessage& message, const FILETIME& time);
    void AddCallLog(const ExportMessage& message, const FILETIME& time);
    void AddFileEntry(const ExportMessage& message, uint64_t time, const ExportFile& file, int32_t kind);
    void AddListedFiles(const ExportMessage& message, uint64_t time);
    void ApplyReferences(const ExportMessage& message, size_t firstEntry);
    Pending* NewPending();
    uint32_t Store(const char* text);
    uint32_t StoreSpan(const char* text, size_t length);
    const char* FileRowName(const Pending& entry, uint32_t& media);
    const char* Text(uint32_t offset) const;
    void Deliver();

    LogSink& sink_;
    int32_t mediaStore_ = -1;
    ByteBuffer nameBuffer_; // a file row's name made from its stored object
    ByteBuffer owner_;
    bool ownerKnown_ = false;
    bool conversationOpen_ = false;
    ByteBuffer fallbackId_; // the first message's conversationid, for a conversation without id

    // Calls and files wait for their conversation's id and name and for the owner.
    ByteBuffer texts_; // arena of their texts, addressed by offset
    Pending* pending_ = nullptr;
    size_t pendingCount_ = 0;
    size_t pendingCapacity_ = 0;
    Conversation* conversations_ = nullptr;
    size_t conversationCount_ = 0;
    size_t conversationCapacity_ = 0;
    uint32_t* callIndex_ = nullptr; // open addressing over pending_, 0 empty, else index + 1
    size_t callIndexCapacity_ = 0;
    size_t callCount_ = 0;

    // The latest messages of the current conversation: a repeat has the same time, and a list
    // runs in time order, so it follows its original closely.
    struct Fingerprint {
        uint32_t id;
        uint32_t from;
        uint32_t type;
        uint64_t time;
        size_t contentLength;
        uint64_t contentHead;
        uint64_t contentTail;
    };
    static constexpr size_t kRecentCount = 16;
    Fingerprint recent_[kRecentCount] = {};
    size_t recentNext_ = 0;
};
