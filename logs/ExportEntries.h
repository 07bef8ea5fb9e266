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

#include "logs/LogItem.h"

// One message object as read; texts are zero-terminated UTF-8 or null when absent or null.
struct ExportMessage {
    uint32_t position; // among all message objects of the file, from 1
    const char* id;
    const char* displayName;
    const char* arrivalTime;
    const char* type;
    const char* content;
    const char* conversationId;
    const char* from;
    bool deleted;         // properties.deletetime is set
    bool serverGenerated; // properties.isserversidegenerated is true
    // The conversation's own id when the reader has seen it before this message, else null.
    const char* listConversationId;
};

enum ExportMessageKind : int32_t { ExportChat, ExportCall, ExportFileMessage, ExportSystem, ExportUnknown };
ExportMessageKind ClassifyExportMessage(const char* type);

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

class ExportEntryBuilder {
  public:
    explicit ExportEntryBuilder(LogSink& sink);
    ~ExportEntryBuilder();
    ExportEntryBuilder(const ExportEntryBuilder&) = delete;
    ExportEntryBuilder& operator=(const ExportEntryBuilder&) = delete;

    void SetOwner(const char* userId);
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
    bool IsRepeat(const ExportMessage& message);
    void DeliverChat(const ExportMessage& message, int32_t actionType);
    void AddCall(const ExportMessage& message);
    void AddFiles(const ExportMessage& message);
    Pending* NewPending();
    uint32_t Store(const char* text);
    const char* Text(uint32_t offset) const;
    void Deliver();

    LogSink& sink_;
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

    // Messages of the current conversation seen so far, by a hash of all their fields.
    uint64_t* seen_ = nullptr;
    size_t seenCapacity_ = 0;
    size_t seenCount_ = 0;
};
