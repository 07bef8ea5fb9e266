// The messages.json of a data export, read as a stream of JSON events: the document is never
// held, only the message being read. RapidJSON's SAX reader descends one call per nesting level,
// which the handler bounds; it hands numbers over as text and leaves the UTF-8 of strings
// unchecked: the list's conversion replaces bad sequences, so one bad byte loses no history.
#include <cstdlib>
#include <cstring>

#include "logs/ExportArchive.h"
#include "logs/ExportEntries.h"

#include <rapidjson/reader.h>

namespace {

constexpr uint32_t kReadChunkSize = 256 * 1024;

// The input of the reader: the member's bytes in chunks, ending in a zero byte (RapidJSON's
// sign for the end of a stream) after the last one or at the first failed read.
class ChunkStream {
  public:
    using Ch = char;

    ChunkStream(ArchiveFile& file, uint64_t offset, uint64_t length, char* buffer)
        : file_(file), offset_(offset), left_(length), buffer_(buffer) {
        Refill();
    }

    Ch Peek() const { return *current_; }
    Ch Take() {
        Ch c = *current_;
        if (current_ < last_)
            ++current_;
        else
            Refill();
        return c;
    }
    size_t Tell() const { return count_ + static_cast<size_t>(current_ - buffer_); }

    // The characters of a string up to its next quote, backslash or control character that lie
    // in the current chunk before its last character (which Take must read, to refill). A word
    // at a time: the contents of a long history are hundreds of megabytes.
    size_t PlainRun() const {
        constexpr size_t kOnes = ~size_t{0} / 255;
        constexpr size_t kHighBits = kOnes * 0x80;
        const char* at = current_;
        while (static_cast<size_t>(last_ - at) >= sizeof(size_t)) {
            size_t word;
            memcpy(&word, at, sizeof(word));
            size_t quote = word ^ (kOnes * '"');
            size_t backslash = word ^ (kOnes * '\\');
            // A byte below 0x20, or one equal to the quote or the backslash, sets its high bit
            // here (bytes of 0x80 and above never do).
            size_t special = ((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) |
                             ((backslash - kOnes) & ~backslash);
            if (special & kHighBits)
                break;
            at += sizeof(word);
        }
        while (at < last_ && *at != '"' && *at != '\\' && static_cast<unsigned char>(*at) >= 0x20)
            ++at;
        return static_cast<size_t>(at - current_);
    }
    const char* Current() const { return current_; }
    void Skip(size_t count) { current_ += count; }

    // Never written to.
    Ch* PutBegin() { return nullptr; }
    void Put(Ch) {}
    void Flush() {}
    size_t PutEnd(Ch*) { return 0; }

  private:
    // Kept out of the reader's per-character loop.
    __attribute__((noinline)) void Refill() {
        if (ended_)
            return;
        count_ += readCount_;
        uint32_t want = left_ < kReadChunkSize ? static_cast<uint32_t>(left_) : kReadChunkSize;
        readCount_ = want ? file_.ReadAt(offset_, buffer_, want) : 0;
        offset_ += readCount_;
        left_ -= readCount_;
        current_ = buffer_;
        if (readCount_ < want || readCount_ == 0 || left_ == 0) {
            buffer_[readCount_] = '\0';
            last_ = buffer_ + readCount_;
            ended_ = true;
        } else {
            last_ = buffer_ + readCount_ - 1;
        }
    }

    ArchiveFile& file_;
    uint64_t offset_;
    uint64_t left_;
    char* buffer_;
    char* current_ = nullptr;
    char* last_ = nullptr;
    size_t count_ = 0; // only for RapidJSON's error offsets, so it may wrap past 4 GiB
    uint32_t readCount_ = 0;
    bool ended_ = false;
};

// A text taken from the stream; absent until set (a JSON null or another type leaves it absent).
struct Field {
    ByteBuffer buffer;
    bool present = false;

    void Set(const char* text, size_t length) {
        present = false;
        buffer.length = 0;
        if (HasZeroByte(text, length)) {
            size_t replaced = ReplacedZerosLength(text, length);
            if (!buffer.Reserve(replaced + 1))
                return;
            buffer.length = CopyReplacingZeros(buffer.data, replaced + 1, text, length) + 1;
            present = true;
            return;
        }
        if (!buffer.Reserve(length + 1))
            return;
        CopyBytes(buffer.data, text, length);
        buffer.data[length] = 0;
        buffer.length = length + 1;
        present = true;
    }
    // Adds a text after the ones held, each ending in its zero (a list of doc ids).
    void Append(const char* text, size_t length) {
        if (HasZeroByte(text, length) || !buffer.Reserve(length + 1))
            return; // an id holding a zero names no stored object
        CopyBytes(buffer.data + buffer.length, text, length);
        buffer.data[buffer.length + length] = 0;
        buffer.length += length + 1;
        present = true;
        count++;
    }
    void Reset() {
        present = false;
        buffer.length = 0;
        count = 0;
    }
    size_t count = 0; // of the appended texts
    const char* Get() const { return present ? buffer.data : nullptr; }
};

enum Frame : uint8_t {
    RootFrame,
    ConversationsFrame,
    ConversationFrame,
    MessageListFrame,
    MessageFrame,
    PropertiesFrame,
    ReferencesFrame,
};

enum FieldKey : uint8_t {
    NoKey,
    UserIdKey,
    ConversationsKey,
    IdKey,
    DisplayNameKey,
    MessageListKey,
    ArrivalTimeKey,
    TypeKey,
    ContentKey,
    ConversationIdKey,
    FromKey,
    PropertiesKey,
    DeleteTimeKey,
    ServerGeneratedKey,
    ReferencesKey,
    FilesKey,
    CallLogKey,
};

struct KeyName {
    Frame frame;
    const char* name;
    FieldKey key;
    size_t length;
};

template <size_t N> constexpr KeyName Named(Frame frame, const char (&name)[N], FieldKey key) {
    return KeyName{frame, name, key, N - 1};
}

const KeyName kKeys[] = {
    Named(RootFrame, "userId", UserIdKey),
    Named(RootFrame, "conversations", ConversationsKey),
    Named(ConversationFrame, "id", IdKey),
    Named(ConversationFrame, "displayName", DisplayNameKey),
    Named(ConversationFrame, "MessageList", MessageListKey),
    Named(MessageFrame, "id", IdKey),
    Named(MessageFrame, "displayName", DisplayNameKey),
    Named(MessageFrame, "originalarrivaltime", ArrivalTimeKey),
    Named(MessageFrame, "messagetype", TypeKey),
    Named(MessageFrame, "content", ContentKey),
    Named(MessageFrame, "conversationid", ConversationIdKey),
    Named(MessageFrame, "from", FromKey),
    Named(MessageFrame, "properties", PropertiesKey),
    Named(PropertiesFrame, "deletetime", DeleteTimeKey),
    Named(PropertiesFrame, "isserversidegenerated", ServerGeneratedKey),
    Named(MessageFrame, "amsreferences", ReferencesKey),
    Named(PropertiesFrame, "files", FilesKey),
    Named(PropertiesFrame, "callLog", CallLogKey),
};

constexpr int kMaxFrames = 8; // the deepest known place is a message's properties, six down
constexpr uint32_t kMaxNesting = 256;

bool IsTrueText(const char* text, size_t length) {
    return (length == 4 && (SameBytes(text, "true", 4) || SameBytes(text, "True", 4))) ||
           (length == 1 && text[0] == '1');
}

// Follows where in the document each event is; anything outside the known places (unknown keys,
// values of an unexpected type, another shape altogether) is passed over whole.
class MessagesHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, MessagesHandler> {
  public:
    MessagesHandler(LogSink& sink, int32_t mediaStore) : entries_(sink) { entries_.SetMediaStore(mediaStore); }

    bool Default() { return Scalar(nullptr, 0, false); }
    bool Null() { return Scalar(nullptr, 0, false); }
    bool Bool(bool value) { return Scalar(nullptr, 0, value); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return Scalar(text, length, false); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        // A number is taken only where a time mark may be one; elsewhere it counts as absent.
        return key_ == DeleteTimeKey ? Scalar(text, length, false) : Scalar(nullptr, 0, false);
    }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (skipDepth_)
            return true;
        key_ = NoKey;
        Frame frame = frames_[depth_ - 1];
        for (const KeyName& name : kKeys) {
            if (name.length == length && name.frame == frame && SameBytes(name.name, text, length)) {
                key_ = name.key;
                break;
            }
        }
        return true;
    }

    bool StartObject() {
        if (TooDeep())
            return false;
        if (skipDepth_ || depth_ >= kMaxFrames)
            return Skip();
        if (depth_ == 0) {
            rootObject_ = true;
            return Push(RootFrame);
        }
        Frame parent = frames_[depth_ - 1];
        if (parent == ConversationsFrame) {
            conversationId_.present = false;
            conversationName_.present = false;
            entries_.BeginConversation();
            return Push(ConversationFrame);
        }
        if (parent == MessageListFrame) {
            BeginMessage();
            return Push(MessageFrame);
        }
        if (parent == MessageFrame && key_ == PropertiesKey)
            return Push(PropertiesFrame);
        return Skip();
    }

    bool StartArray() {
        if (TooDeep())
            return false;
        if (skipDepth_ || depth_ == 0 || depth_ >= kMaxFrames)
            return Skip();
        Frame parent = frames_[depth_ - 1];
        if (parent == RootFrame && key_ == ConversationsKey)
            return Push(ConversationsFrame);
        if (parent == ConversationFrame && key_ == MessageListKey)
            return Push(MessageListFrame);
        if (parent == MessageFrame && key_ == ReferencesKey)
            return Push(ReferencesFrame);
        return Skip();
    }

    bool EndObject(rapidjson::SizeType) { return End(); }
    bool EndArray(rapidjson::SizeType) { return End(); }

    // At the end of the document, or where it was damaged.
    void Finish() {
        bool open = false;
        for (int i = 0; i < depth_; i++)
            open = open || frames_[i] == ConversationFrame;
        entries_.Finish(open, conversationId_.Get(), conversationName_.Get());
    }

    // An export is one object; an array, a number or a text in its place is some other file.
    bool RootWasObject() const { return rootObject_; }

  private:
    // The reader descends one call deeper for each nested value, and the handler is told of each
    // before the descent: refusing here bounds the stack whatever the input. Exports nest a few
    // levels; anything this deep is damage.
    bool TooDeep() const { return static_cast<uint32_t>(depth_) + skipDepth_ >= kMaxNesting; }

    bool Skip() {
        ++skipDepth_;
        return true;
    }

    bool Push(Frame frame) {
        frames_[depth_++] = frame;
        key_ = NoKey;
        return true;
    }

    bool End() {
        if (skipDepth_) {
            --skipDepth_;
            key_ = NoKey;
            return true;
        }
        if (depth_ == 0)
            return true;
        Frame frame = frames_[--depth_];
        if (frame == MessageFrame)
            EndMessage();
        else if (frame == ConversationFrame)
            entries_.EndConversation(conversationId_.Get(), conversationName_.Get());
        key_ = NoKey;
        return true;
    }

    // A value at the current place: text (null for a null or a value of another type), or a flag.
    bool Scalar(const char* text, size_t length, bool flag) {
        if (skipDepth_ || depth_ == 0)
            return true;
        Frame frame = frames_[depth_ - 1];
        if (frame == ReferencesFrame) {
            if (text)
                references_.Append(text, length);
            return true;
        }
        Field* field = nullptr;
        switch (key_) {
        case UserIdKey:
            if (text) {
                Field owner;
                owner.Set(text, length);
                entries_.SetOwner(owner.Get());
            }
            break;
        case IdKey:
            field = frame == ConversationFrame ? &conversationId_ : &messageId_;
            break;
        case DisplayNameKey:
            field = frame == ConversationFrame ? &conversationName_ : &displayName_;
            break;
        case ArrivalTimeKey:
            field = &arrivalTime_;
            break;
        case TypeKey:
            field = &type_;
            break;
        case ContentKey:
            field = &content_;
            break;
        case ConversationIdKey:
            field = &messageConversation_;
            break;
        case FromKey:
            field = &from_;
            break;
        case DeleteTimeKey:
            deleted_ = text && length > 0 && !(length == 1 && text[0] == '0');
            break;
        case ServerGeneratedKey:
            serverGenerated_ = flag || (text && IsTrueText(text, length));
            break;
        case FilesKey:
            field = &files_;
            break;
        case CallLogKey:
            field = &callLog_;
            break;
        default:
            break;
        }
        if (field) {
            if (text)
                field->Set(text, length);
            else
                field->present = false;
        }
        key_ = NoKey;
        return true;
    }

    void BeginMessage() {
        ++position_;
        Field* fields[] = {&messageId_, &displayName_,         &arrivalTime_, &type_,
                           &content_,   &messageConversation_, &from_, &files_, &callLog_};
        for (Field* field : fields)
            field->present = false;
        references_.Reset();
        deleted_ = false;
        serverGenerated_ = false;
    }

    void EndMessage() {
        ExportMessage message;
        message.position = position_;
        message.id = messageId_.Get();
        message.displayName = displayName_.Get();
        message.arrivalTime = arrivalTime_.Get();
        message.type = type_.Get();
        message.content = content_.Get();
        message.contentLength = content_.present ? content_.buffer.length - 1 : 0;
        message.conversationId = messageConversation_.Get();
        message.from = from_.Get();
        message.deleted = deleted_;
        message.serverGenerated = serverGenerated_;
        message.listConversationId = conversationId_.Get();
        message.files = files_.Get();
        message.callLog = callLog_.Get();
        message.references = references_.Get();
        message.referenceCount = references_.count;
        entries_.AddMessage(message);
    }

    ExportEntryBuilder entries_;
    Frame frames_[kMaxFrames] = {};
    int depth_ = 0;
    uint32_t skipDepth_ = 0;
    FieldKey key_ = NoKey;
    uint32_t position_ = 0;
    bool rootObject_ = false;

    Field conversationId_;
    Field conversationName_;
    Field messageId_;
    Field displayName_;
    Field arrivalTime_;
    Field type_;
    Field content_;
    Field messageConversation_;
    Field from_;
    Field files_;
    Field callLog_;
    Field references_;
    bool deleted_ = false;
    bool serverGenerated_ = false;
};

} // namespace

namespace rapidjson {
// RapidJSON copies a string from a stream of its own kind in one run and from any other stream
// character by character, which costs most of the reading of a long history; this gives the
// chunk stream the same run copy.
template <>
template <>
inline void GenericReader<UTF8<>, UTF8<>, CrtAllocator>::ScanCopyUnescapedString(ChunkStream& is,
                                                                                 StackStream<char>& os) {
    size_t count = is.PlainRun();
    if (count) {
        CopyBytes(static_cast<char*>(os.Push(static_cast<SizeType>(count))), is.Current(), count);
        is.Skip(count);
    }
}
} // namespace rapidjson

bool ParseExportMessages(ArchiveFile& file, uint64_t offset, uint64_t length, LogSink& sink, int32_t mediaStore) {
    // One spare byte for the zero that ends the stream.
    char* buffer = static_cast<char*>(malloc(kReadChunkSize + 1));
    if (!buffer)
        return false;
    bool whole;
    {
        ChunkStream stream(file, offset, length, buffer);
        MessagesHandler handler(sink, mediaStore);
        rapidjson::Reader reader;
        whole = !reader
                     .Parse<rapidjson::kParseStopWhenDoneFlag | rapidjson::kParseNumbersAsStringsFlag>(
                         stream, handler)
                     .IsError() &&
                handler.RootWasObject();
        handler.Finish();
    }
    free(buffer);
    return whole;
}
