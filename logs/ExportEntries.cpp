#include "logs/ExportEntries.h"

#include <cstdlib>
#include <cstring>

#include "logs/ExportContent.h"

namespace {

constexpr size_t kFirstCapacity = 64;
// A call index this large is given back when it is emptied instead of being cleared.
constexpr size_t kKeptTableCapacity = 1u << 16;

struct TypeName {
    const char* name;
    ExportMessageKind kind;
    size_t length;
};

template <size_t N> constexpr TypeName Type(const char (&name)[N], ExportMessageKind kind) {
    return TypeName{name, kind, N - 1};
}

const TypeName kExactTypes[] = {
    Type("Text", ExportChat),
    Type("RichText", ExportChat),
    Type("Event/Call", ExportCall),
    Type("RichText/UriObject", ExportFileMessage),
    Type("RichText/Files", ExportFileMessage),
    Type("RichText/Media_Card", ExportSystem),
    Type("RichText/Contacts", ExportSystem),
    Type("RichText/Location", ExportSystem),
    Type("Poll", ExportSystem),
    Type("Notice", ExportSystem),
    Type("PopCard", ExportSystem),
    Type("Translation", ExportSystem),
    Type("Event/BingBot", ExportSystem),
    Type("InviteFreeRelationshipChanged/Initialized", ExportSystem),
};

const TypeName kTypePrefixes[] = {
    // Media_GenericFile, Media_Video, Media_AudioMsg, Media_CallRecording and any later medium
    // (the card, matched exactly above, is no file).
    Type("RichText/Media_", ExportFileMessage),
    Type("ThreadActivity/", ExportSystem),
    Type("EndToEndEncryption/", ExportSystem),
};

// FNV-1a: 32-bit multiplies only, as the program runs as a 32-bit process, where a 64-bit
// multiply takes several.
uint32_t HashShort(const char* text) {
    if (!text)
        return 0;
    uint32_t hash = 0x811C9DC5u;
    for (const char* at = text; *at; at++)
        hash = (hash ^ static_cast<unsigned char>(*at)) * 0x01000193u;
    return hash | 1; // 0 is an absent text
}

uint32_t HashCall(size_t conversation, const char* callId) {
    return HashShort(callId) ^ (static_cast<uint32_t>(conversation) * 0x9E3779B1u);
}

// The call's first message: the earliest time; a known time before an unknown one; on equal
// times the later in the file, since each message list runs newest first.
bool Earlier(uint64_t time, uint32_t position, uint64_t otherTime, uint32_t otherPosition) {
    if (time != otherTime)
        return time && (!otherTime || time < otherTime);
    return position > otherPosition;
}

template <typename T> bool GrowTable(T*& table, size_t& capacity, size_t needed) {
    if (needed <= capacity)
        return true;
    size_t next = capacity ? capacity : kFirstCapacity;
    while (next < needed)
        next *= 2;
    void* grown = realloc(table, next * sizeof(T));
    if (!grown)
        return false;
    table = static_cast<T*>(grown);
    capacity = next;
    return true;
}

} // namespace

struct ExportEntryBuilder::Pending {
    int32_t kind; // ExportCall or ExportFileMessage
    size_t conversation;
    uint32_t id;   // the message that stands for the entry
    int32_t phase; // calls: the phase of that message
    uint64_t firstTime;
    uint32_t firstPosition;
    uint32_t firstFrom;
    uint32_t callId;
    uint32_t callHash;
    uint32_t duration;
    uint32_t fileName;
    int32_t fileSize;
};

struct ExportEntryBuilder::Conversation {
    uint32_t id;
    uint32_t displayName;
};

ExportMessageKind ClassifyExportMessage(const char* type) {
    if (!type)
        return ExportUnknown;
    size_t length = TextLength(type);
    for (const TypeName& exact : kExactTypes) {
        if (exact.length == length && SameBytes(type, exact.name, length))
            return exact.kind;
    }
    for (const TypeName& prefix : kTypePrefixes) {
        if (prefix.length <= length && SameBytes(type, prefix.name, prefix.length))
            return prefix.kind;
    }
    return ExportUnknown;
}

ByteBuffer::~ByteBuffer() {
    free(data);
}

bool ByteBuffer::Reserve(size_t more) {
    if (more > SIZE_MAX / 2 - length)
        return false;
    size_t needed = length + more;
    if (needed <= capacity)
        return true;
    size_t next = capacity ? capacity : kFirstCapacity;
    while (next < needed)
        next *= 2;
    void* grown = realloc(data, next);
    if (!grown)
        return false;
    data = static_cast<char*>(grown);
    capacity = next;
    return true;
}

namespace {

// Replaces the buffer's text; an absent text or a failed allocation leaves it empty (length 0,
// data may be null).
bool SetText(ByteBuffer& buffer, const char* text) {
    buffer.length = 0;
    if (!text)
        return false;
    size_t length = TextLength(text);
    if (!buffer.Reserve(length + 1))
        return false;
    CopyBytes(buffer.data, text, length + 1);
    buffer.length = length + 1;
    return true;
}

const char* TextOf(const ByteBuffer& buffer) {
    return buffer.length ? buffer.data : nullptr;
}

} // namespace

ExportEntryBuilder::ExportEntryBuilder(LogSink& sink) : sink_(sink) {}

ExportEntryBuilder::~ExportEntryBuilder() {
    free(pending_);
    free(conversations_);
    free(callIndex_);
}

void ExportEntryBuilder::SetOwner(const char* userId) {
    ownerKnown_ = SetText(owner_, userId);
    sink_.ReceiveOwner(userId);
}

void ExportEntryBuilder::BeginConversation() {
    conversationOpen_ = true;
    fallbackId_.length = 0;
    if (GrowTable(conversations_, conversationCapacity_, conversationCount_ + 1))
        conversations_[conversationCount_++] = Conversation{kNoText, kNoText};
}

void ExportEntryBuilder::EndConversation(const char* id, const char* displayName) {
    conversationOpen_ = false;
    if (conversationCount_) {
        Conversation& conversation = conversations_[conversationCount_ - 1];
        conversation.id = Store(id ? id : TextOf(fallbackId_));
        conversation.displayName = Store(displayName);
        sink_.ReceiveConversationName(id ? id : TextOf(fallbackId_), displayName);
    }
    memset(recent_, 0, sizeof(recent_));
    recentNext_ = 0;
    // Direction and sides need the owner; a file whose userId comes after its conversations
    // keeps everything until its end.
    if (ownerKnown_)
        Deliver();
}

void ExportEntryBuilder::Finish(bool conversationOpen, const char* id, const char* displayName) {
    if (conversationOpen && conversationOpen_)
        EndConversation(id, displayName);
    Deliver();
}

bool ExportEntryBuilder::IsRepeat(const ExportMessage& message, const FILETIME& time) {
    if (!message.id)
        return false;
    // The content by its length and its ends only: it is most of a long history's bytes, and a
    // repeat has the same id, sender and time anyway.
    Fingerprint print = {};
    print.id = HashShort(message.id);
    print.from = HashShort(message.from);
    print.type = HashShort(message.type);
    print.time = FileTimeValue(time);
    print.contentLength = message.content ? message.contentLength : ~size_t{0};
    size_t ends = message.contentLength < sizeof(uint64_t) ? message.contentLength : sizeof(uint64_t);
    if (message.content) {
        CopyBytes(reinterpret_cast<char*>(&print.contentHead), message.content, ends);
        CopyBytes(reinterpret_cast<char*>(&print.contentTail), message.content + message.contentLength - ends,
                  ends);
    }
    for (const Fingerprint& seen : recent_) {
        if (seen.id == print.id && seen.time == print.time && seen.from == print.from &&
            seen.type == print.type && seen.contentLength == print.contentLength &&
            seen.contentHead == print.contentHead && seen.contentTail == print.contentTail)
            return true;
    }
    recent_[recentNext_] = print;
    recentNext_ = (recentNext_ + 1) % kRecentCount;
    return false;
}

void ExportEntryBuilder::AddMessage(const ExportMessage& message) {
    if (message.conversationId && !fallbackId_.length)
        SetText(fallbackId_, message.conversationId);
    if (message.deleted || message.serverGenerated)
        return;
    FILETIME time;
    ParseArrivalTime(message.arrivalTime, time);
    if (IsRepeat(message, time))
        return;
    switch (ClassifyExportMessage(message.type)) {
    case ExportChat:
        DeliverChat(message, time, ChatMessage);
        break;
    case ExportUnknown:
        // Like the other readers' records of a kind they do not know: delivered without a kind,
        // so the list shows no row for it.
        DeliverChat(message, time, UnknownAction);
        break;
    case ExportCall:
        AddCall(message, time);
        break;
    case ExportFileMessage:
        AddFiles(message, time);
        break;
    case ExportSystem:
        break;
    }
}

void ExportEntryBuilder::DeliverChat(const ExportMessage& message, const FILETIME& time, int32_t actionType) {
    LogItem item;
    ClearLogItem(item);
    item.id = message.position;
    item.sourceKind = ExportArchive;
    item.actionType = actionType;
    item.actionTime = time;
    item.userName = SkipIdentityPrefix(message.from);
    item.displayName = message.displayName;
    item.chatMessage = message.content;
    item.chatId = message.conversationId ? message.conversationId : message.listConversationId;
    sink_.ReceiveItem(item);
}

ExportEntryBuilder::Pending* ExportEntryBuilder::NewPending() {
    if (!GrowTable(pending_, pendingCapacity_, pendingCount_ + 1) || !conversationCount_)
        return nullptr;
    Pending* entry = &pending_[pendingCount_++];
    *entry = Pending{};
    entry->conversation = conversationCount_ - 1;
    entry->firstFrom = kNoText;
    entry->callId = kNoText;
    entry->fileName = kNoText;
    return entry;
}

uint32_t ExportEntryBuilder::Store(const char* text) {
    if (!text)
        return kNoText;
    size_t length = TextLength(text);
    if (texts_.length + length + 1 >= kNoText || !texts_.Reserve(length + 1))
        return kNoText;
    uint32_t offset = static_cast<uint32_t>(texts_.length);
    CopyBytes(texts_.data + offset, text, length + 1);
    texts_.length += length + 1;
    return offset;
}

const char* ExportEntryBuilder::Text(uint32_t offset) const {
    return offset == kNoText ? nullptr : texts_.data + offset;
}

void ExportEntryBuilder::AddCall(const ExportMessage& message, const FILETIME& time) {
    CallParts parts;
    ParseCallParts(message.content, parts);
    uint64_t timeValue = FileTimeValue(time);
    size_t conversation = conversationCount_ ? conversationCount_ - 1 : 0;
    uint32_t hash = HashCall(conversation, parts.callId);

    Pending* call = nullptr;
    if (parts.callId[0] && callIndex_) {
        size_t slot = hash & (callIndexCapacity_ - 1);
        for (; callIndex_[slot]; slot = (slot + 1) & (callIndexCapacity_ - 1)) {
            Pending& other = pending_[callIndex_[slot] - 1];
            if (other.callHash == hash && other.conversation == conversation &&
                strcmp(Text(other.callId), parts.callId) == 0) {
                call = &other;
                break;
            }
        }
    }
    if (call) {
        // The ended message stands for the call, else the missed one, else the started one.
        if (parts.phase > call->phase) {
            call->phase = parts.phase;
            call->id = message.position;
        }
        if (parts.duration > call->duration)
            call->duration = parts.duration;
        if (Earlier(timeValue, message.position, call->firstTime, call->firstPosition)) {
            call->firstTime = timeValue;
            call->firstPosition = message.position;
            call->firstFrom = Store(message.from);
        }
        return;
    }
    call = NewPending();
    if (!call)
        return;
    call->kind = ExportCall;
    call->id = message.position;
    call->phase = parts.phase;
    call->firstTime = timeValue;
    call->firstPosition = message.position;
    call->firstFrom = Store(message.from);
    call->duration = parts.duration;
    call->callHash = hash;
    if (!parts.callId[0])
        return; // a call without id is a call of its own
    call->callId = Store(parts.callId);
    if (call->callId == kNoText)
        return;
    // The index stays at most half full.
    if ((callCount_ + 1) * 2 > callIndexCapacity_) {
        size_t capacity = callIndexCapacity_ ? callIndexCapacity_ * 2 : kFirstCapacity;
        auto* index = static_cast<uint32_t*>(calloc(capacity, sizeof(uint32_t)));
        if (!index)
            return;
        for (size_t i = 0; i < pendingCount_; i++) {
            if (pending_[i].kind != ExportCall || pending_[i].callId == kNoText || &pending_[i] == call)
                continue;
            size_t slot = pending_[i].callHash & (capacity - 1);
            while (index[slot])
                slot = (slot + 1) & (capacity - 1);
            index[slot] = static_cast<uint32_t>(i + 1);
        }
        free(callIndex_);
        callIndex_ = index;
        callIndexCapacity_ = capacity;
    }
    size_t slot = hash & (callIndexCapacity_ - 1);
    while (callIndex_[slot])
        slot = (slot + 1) & (callIndexCapacity_ - 1);
    callIndex_[slot] = static_cast<uint32_t>(call - pending_ + 1);
    callCount_++;
}

void ExportEntryBuilder::AddFiles(const ExportMessage& message, const FILETIME& time) {
    struct Context {
        ExportEntryBuilder* builder;
        const ExportMessage* message;
        uint64_t time;
    } context = {this, &message, FileTimeValue(time)};
    ForEachExportFile(
        message.content,
        [](const ExportFile& file, void* opaque) {
            auto* c = static_cast<Context*>(opaque);
            Pending* entry = c->builder->NewPending();
            if (!entry)
                return;
            entry->kind = ExportFileMessage;
            entry->id = c->message->position;
            entry->firstTime = c->time;
            entry->firstPosition = c->message->position;
            entry->firstFrom = c->builder->Store(c->message->from);
            entry->fileName = file.hasName ? c->builder->Store(file.name) : kNoText;
            entry->fileSize = file.size;
        },
        &context);
}

void ExportEntryBuilder::Deliver() {
    const char* owner = ownerKnown_ ? TextOf(owner_) : nullptr;
    for (size_t i = 0; i < pendingCount_; i++) {
        const Pending& entry = pending_[i];
        const Conversation& conversation = conversations_[entry.conversation];
        const char* conversationId = Text(conversation.id);
        bool mine = SameIdentity(Text(entry.firstFrom), owner);
        LogItem item;
        ClearLogItem(item);
        item.id = entry.id;
        item.sourceKind = ExportArchive;
        item.actionTime = FileTimeFromValue(entry.firstTime);
        // The other party: in a one-to-one chat the conversation names it, in a group the
        // conversation itself is the party.
        item.userName =
            IsOneToOneConversation(conversationId) ? SkipIdentityPrefix(conversationId) : conversationId;
        item.displayName = Text(conversation.displayName);
        if (entry.kind == ExportCall) {
            item.actionType = mine ? OutgoingCall : IncomingCall;
            item.duration = entry.duration;
        } else {
            item.actionType = mine ? SendFile : ReceiveFile;
            item.fileName = Text(entry.fileName);
            item.fileSize = entry.fileSize;
        }
        sink_.ReceiveItem(item);
    }
    pendingCount_ = 0;
    callCount_ = 0;
    if (callIndex_ && callIndexCapacity_ > kKeptTableCapacity) {
        free(callIndex_);
        callIndex_ = nullptr;
        callIndexCapacity_ = 0;
    } else if (callIndex_) {
        memset(callIndex_, 0, callIndexCapacity_ * sizeof(*callIndex_));
    }
    texts_.length = 0;
    // An open conversation keeps its slot: its calls and files still come.
    if (conversationOpen_ && conversationCount_) {
        conversations_[0] = Conversation{kNoText, kNoText};
        conversationCount_ = 1;
    } else {
        conversationCount_ = 0;
    }
}
