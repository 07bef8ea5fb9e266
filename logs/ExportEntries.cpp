#include "logs/ExportEntries.h"

#include <cstdlib>
#include <cstring>

#include "common/GrowTable.h"
#include "logs/ExportContent.h"
#include "logs/ExportMessageKeys.h"
#include "logs/MediaIndex.h"
#include "logs/MessageObjects.h"
#include "logs/TeamsCallLog.h"

namespace {

constexpr size_t kFirstCapacity = 64;
// A call index this large is given back when it is emptied instead of being cleared.
constexpr size_t kKeptTableCapacity = 1u << 16;

struct TypeName {
    const char* name;
    ExportMessageKind kind;
    size_t length;
};

// Takes the length from the array type, less its terminator: "Text" is an array of 5 and gives 4.
// Classification can then compare lengths before bytes.
template <size_t N> constexpr TypeName Type(const char (&name)[N], ExportMessageKind kind) {
    return TypeName{name, kind, N - 1};
}

const TypeName kExactTypes[] = {
    Type("Text", ExportChat),
    Type("RichText", ExportChat),
    Type("RichText/Html", ExportChat),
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
    // Setting the lowest bit keeps the hash of any present text, even an empty one, from being 0.
    return hash | 1; // 0 is an absent text
}

uint32_t HashCall(size_t conversation, const char* callId) {
    // Mixes in the conversation, so the same call id in two conversations normally starts at
    // different slots. Conversation 0 leaves the text's hash unchanged.
    return HashShort(callId) ^ (static_cast<uint32_t>(conversation) * 0x9E3779B1u);
}

// The call's first message: the earliest time; a known time before an unknown one; on equal
// times the later in the file, since each message list runs newest first.
bool Earlier(uint64_t time, uint32_t position, uint64_t otherTime, uint32_t otherPosition) {
    if (time != otherTime)
        return time && (!otherTime || time < otherTime);
    return position > otherPosition;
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
    uint32_t docId;
    uint32_t docIdLength;
    int32_t mediaKind;
};

struct ExportEntryBuilder::DeferredFile {
    uint32_t id;
    int32_t actionType;
    uint64_t time;
    int32_t fileSize;
    int32_t mediaKind;
    uint32_t userName; // offsets in deferredTexts_, kNoText for none
    uint32_t displayName;
    uint32_t chatId;
    uint32_t docId;
    uint32_t docIdLength;
};

// Both fields are text offsets and stay kNoText until EndConversation, as the id and the name are
// handed over only then.
struct ExportEntryBuilder::Conversation {
    uint32_t id;
    uint32_t displayName;
};

int32_t MediaKindOfType(const char* type) {
    if (!type)
        return -1;
    struct KindName {
        const char* type;
        MediaKind kind;
    };
    static const KindName kKinds[] = {
        {"RichText/UriObject", MediaPicture},         {"RichText/Media_Video", MediaVideo},
        {"RichText/Media_AudioMsg", MediaVoice},      {"RichText/Media_GenericFile", MediaFile},
        {"RichText/Media_CallRecording", MediaVideo}, {"RichText/Files", MediaFile},
    };
    for (const KindName& name : kKinds) {
        if (strcmp(type, name.type) == 0)
            return name.kind;
    }
    return -1;
}

ExportMessageKind ClassifyExportMessage(const char* type) {
    if (!type)
        return ExportUnknown;
    size_t length = TextLength(type);
    // Exact names go first: "RichText/Media_Card" is a system message but also begins with
    // "RichText/Media_", which would make it a file.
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

size_t ReplacedZerosLength(const char* text, size_t length) {
    size_t zeros = 0;
    for (size_t i = 0; i < length; i++)
        zeros += text[i] ? 0 : 1;
    return length + zeros * 2;
}

size_t CopyReplacingZeros(char* out, size_t capacity, const char* text, size_t length) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    size_t written = 0;
    for (size_t i = 0; i < length; i++) {
        if (text[i]) {
            if (written + 1 >= capacity)
                break;
            out[written++] = text[i];
        } else {
            if (written + 3 >= capacity)
                break;
            memcpy(out + written, kReplacement, 3);
            written += 3;
        }
    }
    out[written] = 0;
    return written;
}

ByteBuffer::~ByteBuffer() {
    free(data);
}

bool ByteBuffer::Reserve(size_t more) {
    // Limits the need to half the address range, so neither the sum nor the doubling below can
    // wrap.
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
    // The length includes the terminator, so an empty text has length 1 and can be told from an
    // absent one with length 0.
    buffer.length = length + 1;
    return true;
}

const char* TextOf(const ByteBuffer& buffer) {
    return buffer.length ? buffer.data : nullptr;
}

} // namespace

ExportEntryBuilder::ExportEntryBuilder(LogSink& sink) : sink_(sink) {}

ExportEntryBuilder::~ExportEntryBuilder() {
    free(deferred_);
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
    if (GrowTable(conversations_, conversationCapacity_, conversationCount_ + 1, kFirstCapacity))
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
    DeliverDeferred();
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
    // An absent content gets a length no real one has, so it differs from an empty content.
    print.contentLength = message.content ? message.contentLength : ~size_t{0};
    // Takes up to 8 bytes from each end. A content of 5 bytes gives the same 5 as head and tail;
    // the rest stays zero from the initialization.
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
    // A ring: the newest fingerprint overwrites the oldest, so a repeat is found only among the
    // last kRecentCount different messages.
    recent_[recentNext_] = print;
    recentNext_ = (recentNext_ + 1) % kRecentCount;
    return false;
}

void ExportEntryBuilder::AddMessage(const ExportMessage& message) {
    if (message.conversationId && !fallbackId_.length)
        SetText(fallbackId_, message.conversationId);
    if (message.deleted || message.serverGenerated)
        return;
    // Only the loads that keep an index know their sources; a message another archive of the
    // load already gave is left out.
    if (mediaStore_ >= 0 &&
        ExportMessageKeys::HeldByOtherStore(
            mediaStore_, message.conversationId ? message.conversationId : message.listConversationId,
            message.id))
        return;
    FILETIME time;
    ParseArrivalTime(message.arrivalTime, time);
    if (IsRepeat(message, time))
        return;
    // Teams keeps each call as a message of its own, whatever its type: its text only names the
    // call.
    if (message.callLog) {
        AddCallLog(message, time);
        return;
    }
    switch (ClassifyExportMessage(message.type)) {
    case ExportChat:
        AddChat(message, time);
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

// Needs neither the owner nor the end of the conversation, so a chat reaches the sink before the
// calls and files of its own conversation.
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
    if (!GrowTable(pending_, pendingCapacity_, pendingCount_ + 1, kFirstCapacity) || !conversationCount_)
        return nullptr;
    Pending* entry = &pending_[pendingCount_++];
    *entry = Pending{};
    entry->conversation = conversationCount_ - 1;
    entry->firstFrom = kNoText;
    entry->callId = kNoText;
    entry->fileName = kNoText;
    entry->docId = kNoText;
    return entry;
}

uint32_t ExportEntryBuilder::StoreSpan(const char* text, size_t length) {
    if (texts_.length + length + 1 >= kNoText || !texts_.Reserve(length + 1))
        return kNoText;
    auto offset = static_cast<uint32_t>(texts_.length);
    CopyBytes(texts_.data + offset, text, length);
    texts_.data[offset + length] = 0;
    texts_.length += length + 1;
    return offset;
}

// The name a file row is shown under: the one the message gives, else the original name the
// object's description gives, else the stored member's file name, else the doc id. Registers
// the row's object in the media index when the reader keeps one.
const char* ExportEntryBuilder::FileRowName(const Pending& entry, uint32_t& media) {
    return FileRowName(Text(entry.fileName), Text(entry.docId), entry.docIdLength, entry.mediaKind,
                       entry.fileSize, media);
}

const char* ExportEntryBuilder::FileRowName(const char* named, const char* docId, uint32_t docIdLength,
                                            int32_t kind, int32_t fileSize, uint32_t& media) {
    media = 0;
    if (mediaStore_ < 0)
        return named ? named : docId;
    media = MediaIndex::AddObject(mediaStore_, static_cast<MediaKind>(kind), docId, docIdLength,
                                  fileSize > 0 ? static_cast<uint64_t>(fileSize) : 0);
    if (named || !docId)
        return named;
    const StoredObject* stored = MediaIndex::FindStored(mediaStore_, docId, docIdLength);
    if (stored && stored->originalName != kNoMediaText)
        return MediaIndex::Text(stored->originalName);
    size_t extension = stored ? TextLength(stored->contentExtension) : 0;
    if (!stored || stored->content.source < 0 || !extension)
        return docId;
    nameBuffer_.length = 0;
    if (!nameBuffer_.Reserve(docIdLength + 2 + extension + 1))
        return docId;
    CopyBytes(nameBuffer_.data, docId, docIdLength);
    CopyBytes(nameBuffer_.data + docIdLength, ".1", 2);
    CopyBytes(nameBuffer_.data + docIdLength + 2, stored->contentExtension, extension + 1);
    return nameBuffer_.data;
}

namespace {

uint32_t KeepText(ByteBuffer& texts, const char* text) {
    if (!text)
        return kNoText;
    size_t length = TextLength(text);
    if (texts.length + length + 1 >= kNoText || !texts.Reserve(length + 1))
        return kNoText;
    auto offset = static_cast<uint32_t>(texts.length);
    CopyBytes(texts.data + offset, text, length + 1);
    texts.length += length + 1;
    return offset;
}

} // namespace

void ExportEntryBuilder::Defer(const LogItem& item, const Pending& entry) {
    if (!GrowTable(deferred_, deferredCapacity_, deferredCount_ + 1, kFirstCapacity)) {
        uint32_t media;
        LogItem now = item;
        now.fileName = FileRowName(entry, media);
        now.media = media;
        sink_.ReceiveItem(now);
        return;
    }
    DeferredFile& file = deferred_[deferredCount_++];
    file.id = item.id;
    file.actionType = item.actionType;
    file.time = FileTimeValue(item.actionTime);
    file.fileSize = entry.fileSize;
    file.mediaKind = entry.mediaKind;
    file.userName = KeepText(deferredTexts_, item.userName);
    file.displayName = KeepText(deferredTexts_, item.displayName);
    file.chatId = KeepText(deferredTexts_, item.chatId);
    file.docId = KeepText(deferredTexts_, Text(entry.docId));
    file.docIdLength = file.docId == kNoText ? 0 : entry.docIdLength;
}

void ExportEntryBuilder::DeliverDeferred() {
    if (mediaWait_) {
        mediaWait_(mediaWaitContext_);
        mediaWait_ = nullptr;
    }
    auto text = [this](uint32_t offset) {
        return offset == kNoText ? nullptr : deferredTexts_.data + offset;
    };
    for (size_t i = 0; i < deferredCount_; i++) {
        const DeferredFile& file = deferred_[i];
        LogItem item;
        ClearLogItem(item);
        item.id = file.id;
        item.sourceKind = ExportArchive;
        item.actionType = file.actionType;
        item.actionTime = FileTimeFromValue(file.time);
        item.userName = text(file.userName);
        item.displayName = text(file.displayName);
        item.chatId = text(file.chatId);
        item.fileSize = file.fileSize;
        item.fileName = FileRowName(nullptr, text(file.docId), file.docIdLength, file.mediaKind,
                                    file.fileSize, item.media);
        sink_.ReceiveItem(item);
    }
    deferredCount_ = 0;
    deferredTexts_.length = 0;
}

uint32_t ExportEntryBuilder::Store(const char* text) {
    return KeepText(texts_, text);
}

const char* ExportEntryBuilder::Text(uint32_t offset) const {
    // The pointer holds only until the next Store, which may move the buffer.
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
        // The capacity is a power of two, so the mask takes the place of a remainder. Collisions
        // move on to the next slot, and a free slot ends the search.
        size_t slot = hash & (callIndexCapacity_ - 1);
        for (; callIndex_[slot]; slot = (slot + 1) & (callIndexCapacity_ - 1)) {
            Pending& other = pending_[callIndex_[slot] - 1];
            // The hash only saves work: different calls may share one, so the conversation and the
            // id text decide.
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
        // Handled apart from the phase, as the message that stands for the call need not be its
        // first. The sender of the first message is the caller.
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
    // Without its stored id the call can't be compared with later messages, so it stays out of the
    // index but is still delivered.
    if (call->callId == kNoText)
        return;
    // The index stays at most half full.
    if ((callCount_ + 1) * 2 > callIndexCapacity_) {
        size_t capacity = callIndexCapacity_ ? callIndexCapacity_ * 2 : kFirstCapacity;
        auto* index = static_cast<uint32_t*>(calloc(capacity, sizeof(uint32_t)));
        if (!index)
            return;
        for (size_t i = 0; i < pendingCount_; i++) {
            // The new call is skipped because it is inserted below, after the index has been
            // replaced; otherwise it would be entered twice.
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
    // Slots hold the entry's index plus one, leaving 0 for a free slot. An index also stays valid
    // when pending_ moves, which a pointer would not.
    callIndex_[slot] = static_cast<uint32_t>(call - pending_ + 1);
    callCount_++;
}

void ExportEntryBuilder::AddFileEntry(const ExportMessage& message, uint64_t time, const ExportFile& file,
                                      int32_t kind) {
    Pending* entry = NewPending();
    if (!entry)
        return;
    entry->kind = ExportFileMessage;
    entry->id = message.position;
    entry->firstTime = time;
    entry->firstPosition = message.position;
    entry->firstFrom = Store(message.from);
    entry->fileName = file.hasName ? Store(file.name) : kNoText;
    entry->fileSize = file.size;
    entry->mediaKind = kind >= 0 ? kind : file.kind;
    if (file.docId) {
        entry->docId = StoreSpan(file.docId, file.docIdLength);
        entry->docIdLength = entry->docId == kNoText ? 0 : static_cast<uint32_t>(file.docIdLength);
    }
}

namespace {

struct FileContext {
    ExportEntryBuilder* builder;
    const ExportMessage* message;
    uint64_t time;
    int32_t kind; // from the message type, -1 when it does not say
};

} // namespace

// amsreferences names the message's objects in the order of its files: it gives the doc id of a
// file whose markup has none.
void ExportEntryBuilder::ApplyReferences(const ExportMessage& message, size_t firstEntry) {
    const char* reference = message.references;
    for (size_t i = 0; i < message.referenceCount && firstEntry + i < pendingCount_; i++) {
        size_t length = TextLength(reference);
        Pending& entry = pending_[firstEntry + i];
        if (entry.kind == ExportFileMessage && entry.docId == kNoText && length) {
            entry.docId = StoreSpan(reference, length);
            entry.docIdLength = entry.docId == kNoText ? 0 : static_cast<uint32_t>(length);
        }
        reference += length + 1;
    }
}

// Files on cloud storage, which the export names but does not hold.
void ExportEntryBuilder::AddListedFiles(const ExportMessage& message, uint64_t time) {
    FileContext context = {this, &message, time, MediaFile};
    ForEachListedFile(
        message.files,
        [](const ExportFile& file, void* opaque) {
            auto* c = static_cast<FileContext*>(opaque);
            c->builder->AddFileEntry(*c->message, c->time, file, c->kind);
        },
        &context);
}

void ExportEntryBuilder::AddFiles(const ExportMessage& message, const FILETIME& time) {
    FileContext context = {this, &message, FileTimeValue(time), MediaKindOfType(message.type)};
    size_t first = pendingCount_;
    ForEachExportFile(
        message.content,
        [](const ExportFile& file, void* opaque) {
            auto* c = static_cast<FileContext*>(opaque);
            c->builder->AddFileEntry(*c->message, c->time, file, c->kind);
        },
        &context);
    ApplyReferences(message, first);
    AddListedFiles(message, FileTimeValue(time));
}

// A chat message of the newer clients may carry pictures and videos in its HTML, files on cloud
// storage, or objects named only by amsreferences: each is a file row, and the text beside them
// a chat row. A message that carries nothing is a chat row whatever its text, as before.
void ExportEntryBuilder::AddChat(const ExportMessage& message, const FILETIME& time) {
    FileContext context = {this, &message, FileTimeValue(time), -1};
    int objects = ForEachHtmlObject(
        message.content,
        [](const ExportFile& file, void* opaque) {
            auto* c = static_cast<FileContext*>(opaque);
            c->builder->AddFileEntry(*c->message, c->time, file, c->kind);
        },
        &context);
    if (objects == 0) {
        const char* reference = message.references;
        for (size_t i = 0; i < message.referenceCount; i++) {
            ExportFile file = {};
            file.docId = reference;
            file.docIdLength = TextLength(reference);
            file.kind = MediaFile;
            if (file.docIdLength) {
                AddFileEntry(message, context.time, file, -1);
                objects++;
            }
            reference += file.docIdLength + 1;
        }
    }
    size_t before = pendingCount_;
    AddListedFiles(message, context.time);
    objects += static_cast<int>(pendingCount_ - before);
    if (objects == 0 || HasOwnText(message.content))
        DeliverChat(message, time, ChatMessage);
}

void ExportEntryBuilder::AddCallLog(const ExportMessage& message, const FILETIME& time) {
    CallLog call;
    // A call log that is no JSON, or lacks fields, still gives the call with what could be read.
    ParseCallLog(message.callLog, call);
    const char* owner = ownerKnown_ ? TextOf(owner_) : nullptr;
    bool outgoing = call.direction == OutgoingDirection;
    if (call.direction == UnknownDirection)
        outgoing = SameIdentity(call.originator[0] ? call.originator : message.from, owner);
    const char* party = outgoing ? call.target : call.originator;
    const char* partyName = outgoing ? call.targetName : call.originatorName;
    LogItem item;
    ClearLogItem(item);
    item.id = message.position;
    item.sourceKind = ExportArchive;
    item.actionType = outgoing ? OutgoingCall : IncomingCall;
    item.actionTime = FileTimeValue(call.startTime) ? call.startTime : time;
    item.duration = CallLogDuration(call);
    item.userName = party[0] ? SkipIdentityPrefix(party) : nullptr;
    item.displayName = partyName[0] ? partyName : nullptr;
    item.chatId = message.conversationId ? message.conversationId : message.listConversationId;
    sink_.ReceiveItem(item);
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
            item.fileSize = entry.fileSize;
            // The export names the chat a file was sent in, so it can stand with that chat's
            // messages (see ConversationOf).
            item.chatId = conversationId;
            if (mediaWait_ && entry.fileName == kNoText && entry.docId != kNoText) {
                Defer(item, entry);
                continue;
            }
            item.fileName = FileRowName(entry, item.media);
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
