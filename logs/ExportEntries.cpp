#include "logs/ExportEntries.h"

#include <cstdlib>
#include <cstring>

#include "logs/ExportContent.h"

namespace {

constexpr size_t kFirstCapacity = 64;
// A set or index this large is given back when its conversation ends instead of being emptied.
constexpr size_t kKeptTableCapacity = 1u << 16;

struct TypeName {
    const char* name;
    ExportMessageKind kind;
};

const TypeName kExactTypes[] = {
    {"Text", ExportChat},
    {"RichText", ExportChat},
    {"Event/Call", ExportCall},
    {"RichText/UriObject", ExportFileMessage},
    {"RichText/Files", ExportFileMessage},
    {"RichText/Media_Card", ExportSystem},
    {"RichText/Contacts", ExportSystem},
    {"RichText/Location", ExportSystem},
    {"Poll", ExportSystem},
    {"Notice", ExportSystem},
    {"PopCard", ExportSystem},
    {"Translation", ExportSystem},
    {"Event/BingBot", ExportSystem},
    {"InviteFreeRelationshipChanged/Initialized", ExportSystem},
};

const TypeName kTypePrefixes[] = {
    // Media_GenericFile, Media_Video, Media_AudioMsg, Media_CallRecording and any later medium
    // (the card, matched exactly above, is no file).
    {"RichText/Media_", ExportFileMessage},
    {"ThreadActivity/", ExportSystem},
    {"EndToEndEncryption/", ExportSystem},
};

uint64_t Mix(uint64_t hash, uint64_t value) {
    hash ^= value + 0x9E3779B97F4A7C15ULL + (hash << 6) + (hash >> 2);
    return hash * 0xFF51AFD7ED558CCDULL;
}

// Eight bytes at a time: the contents of a long history are hundreds of megabytes.
uint64_t HashText(uint64_t hash, const char* text) {
    if (!text)
        return Mix(hash, 0x6E756C6CULL);
    size_t length = strlen(text);
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        memcpy(&word, text + i, 8);
        hash = Mix(hash, word);
    }
    uint64_t tail = 0;
    memcpy(&tail, text + i, length - i);
    return Mix(Mix(hash, tail), length);
}

uint32_t HashCall(size_t conversation, const char* callId) {
    uint64_t hash = HashText(Mix(0, conversation), callId);
    return static_cast<uint32_t>(hash ^ (hash >> 32));
}

uint64_t ValueOf(const FILETIME& time) {
    return FileTimeValue(time);
}

FILETIME TimeOf(uint64_t value) {
    FILETIME time;
    time.dwLowDateTime = static_cast<uint32_t>(value);
    time.dwHighDateTime = static_cast<uint32_t>(value >> 32);
    return time;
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
    uint32_t id;  // the message that stands for the entry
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
    for (const TypeName& exact : kExactTypes) {
        if (strcmp(type, exact.name) == 0)
            return exact.kind;
    }
    for (const TypeName& prefix : kTypePrefixes) {
        if (strncmp(type, prefix.name, strlen(prefix.name)) == 0)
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
    size_t length = strlen(text);
    if (!buffer.Reserve(length + 1))
        return false;
    memcpy(buffer.data, text, length + 1);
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
    free(seen_);
}

void ExportEntryBuilder::SetOwner(const char* userId) {
    ownerKnown_ = SetText(owner_, userId);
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
    }
    if (seenCapacity_ > kKeptTableCapacity) {
        free(seen_);
        seen_ = nullptr;
        seenCapacity_ = 0;
    } else if (seen_) {
        memset(seen_, 0, seenCapacity_ * sizeof(*seen_));
    }
    seenCount_ = 0;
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

bool ExportEntryBuilder::IsRepeat(const ExportMessage& message) {
    if (!message.id)
        return false;
    uint64_t hash = Mix(0, 1);
    const char* fields[] = {message.id, message.arrivalTime, message.type, message.from, message.content};
    for (const char* field : fields)
        hash = HashText(hash, field);
    hash |= 1; // 0 marks a free slot
    if (seenCount_ * 2 >= seenCapacity_) {
        size_t capacity = seenCapacity_ ? seenCapacity_ * 2 : kFirstCapacity;
        auto* table = static_cast<uint64_t*>(calloc(capacity, sizeof(uint64_t)));
        if (!table)
            return false;
        for (size_t i = 0; i < seenCapacity_; i++) {
            if (!seen_[i])
                continue;
            size_t slot = static_cast<size_t>(seen_[i]) & (capacity - 1);
            while (table[slot])
                slot = (slot + 1) & (capacity - 1);
            table[slot] = seen_[i];
        }
        free(seen_);
        seen_ = table;
        seenCapacity_ = capacity;
    }
    size_t slot = static_cast<size_t>(hash) & (seenCapacity_ - 1);
    while (seen_[slot]) {
        if (seen_[slot] == hash)
            return true;
        slot = (slot + 1) & (seenCapacity_ - 1);
    }
    seen_[slot] = hash;
    seenCount_++;
    return false;
}

void ExportEntryBuilder::AddMessage(const ExportMessage& message) {
    if (message.conversationId && !fallbackId_.length)
        SetText(fallbackId_, message.conversationId);
    if (message.deleted || message.serverGenerated || IsRepeat(message))
        return;
    switch (ClassifyExportMessage(message.type)) {
    case ExportChat:
        DeliverChat(message, ChatMessage);
        break;
    case ExportUnknown:
        // Like the other readers' records of a kind they do not know: delivered without a kind,
        // so the list shows no row for it.
        DeliverChat(message, UnknownAction);
        break;
    case ExportCall:
        AddCall(message);
        break;
    case ExportFileMessage:
        AddFiles(message);
        break;
    case ExportSystem:
        break;
    }
}

void ExportEntryBuilder::DeliverChat(const ExportMessage& message, int32_t actionType) {
    LogItem item;
    ClearLogItem(item);
    item.id = message.position;
    item.sourceKind = ExportArchive;
    item.actionType = actionType;
    ParseArrivalTime(message.arrivalTime, item.actionTime);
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
    size_t length = strlen(text);
    if (texts_.length + length + 1 >= kNoText || !texts_.Reserve(length + 1))
        return kNoText;
    uint32_t offset = static_cast<uint32_t>(texts_.length);
    memcpy(texts_.data + offset, text, length + 1);
    texts_.length += length + 1;
    return offset;
}

const char* ExportEntryBuilder::Text(uint32_t offset) const {
    return offset == kNoText ? nullptr : texts_.data + offset;
}

void ExportEntryBuilder::AddCall(const ExportMessage& message) {
    CallParts parts;
    ParseCallParts(message.content, parts);
    FILETIME time;
    ParseArrivalTime(message.arrivalTime, time);
    uint64_t timeValue = ValueOf(time);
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

void ExportEntryBuilder::AddFiles(const ExportMessage& message) {
    struct Context {
        ExportEntryBuilder* builder;
        const ExportMessage* message;
        uint64_t time;
    } context = {this, &message, 0};
    FILETIME time;
    ParseArrivalTime(message.arrivalTime, time);
    context.time = ValueOf(time);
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
        item.actionTime = TimeOf(entry.firstTime);
        // The other party: in a one-to-one chat the conversation names it, in a group the
        // conversation itself is the party.
        item.userName = IsOneToOneConversation(conversationId) ? SkipIdentityPrefix(conversationId) : conversationId;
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
