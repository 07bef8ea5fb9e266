#include "logs/TarMembers.h"

#include <cstdlib>
#include <cstring>

#include "logs/ExportArchive.h"
#include "logs/ExportContent.h"
#include "logs/MediaIndex.h"

namespace {

constexpr size_t kNameOffset = 0;
constexpr size_t kNameSize = 100;
constexpr size_t kSizeOffset = 124;
constexpr size_t kSizeSize = 12;
constexpr size_t kChecksumOffset = 148;
constexpr size_t kChecksumSize = 8;
constexpr size_t kTypeOffset = 156;
constexpr size_t kMagicOffset = 257;
constexpr size_t kPrefixOffset = 345;
constexpr size_t kPrefixSize = 155;
constexpr char kMessagesJson[] = "messages.json";

// An octal field: blanks, digits, then a blank or zero. GNU tar writes sizes of 8 GiB and more
// in base 256, marked by the high bit of the first byte.
bool ReadNumber(const uint8_t* field, size_t size, uint64_t& value) {
    value = 0;
    if (field[0] & 0x80) {
        if (field[0] != 0x80)
            return false; // negative, or more than 64 bits
        for (size_t i = 1; i < size; i++) {
            if (value >> 56)
                return false;
            value = (value << 8) | field[i];
        }
        return true;
    }
    size_t i = 0;
    while (i < size && field[i] == ' ')
        i++;
    size_t digits = 0;
    for (; i < size && field[i] >= '0' && field[i] <= '7'; i++, digits++)
        value = (value << 3) | static_cast<uint64_t>(field[i] - '0');
    for (; i < size; i++) {
        if (field[i] != ' ' && field[i] != 0)
            return false;
    }
    return digits > 0;
}

// The stored checksum is the sum of the header's bytes with its own field taken as blanks;
// some old writers summed signed bytes.
bool ChecksumMatches(const uint8_t* block) {
    uint64_t stored;
    if (!ReadNumber(block + kChecksumOffset, kChecksumSize, stored))
        return false;
    uint64_t unsignedSum = 0;
    int64_t signedSum = 0;
    for (size_t i = 0; i < kTarBlockSize; i++) {
        bool inField = i >= kChecksumOffset && i < kChecksumOffset + kChecksumSize;
        uint8_t byte = inField ? static_cast<uint8_t>(' ') : block[i];
        unsignedSum += byte;
        signedSum += static_cast<int8_t>(byte);
    }
    return stored == unsignedSum || static_cast<int64_t>(stored) == signedSum;
}

// Copies a field that may fill its whole size without a terminator.
size_t CopyField(char* out, size_t capacity, const uint8_t* field, size_t size) {
    size_t length = 0;
    while (length < size && field[length] && length + 1 < capacity) {
        out[length] = static_cast<char>(field[length]);
        length++;
    }
    out[length] = 0;
    return length;
}

constexpr char kMediaPrefix[] = "media/";
constexpr size_t kMediaPrefixLength = sizeof(kMediaPrefix) - 1;

bool IsMediaFolder(const char* part) {
    for (size_t i = 0; i < 5; i++) {
        char c = part[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kMediaPrefix[i])
            return false;
    }
    return true;
}

bool IsFileType(char type) {
    return type == '0' || type == 0 || type == '7';
}

// A member's data read from its start a block at a time, for names that run past any buffer.
struct DataReader {
    ArchiveFile& file;
    uint64_t at;
    uint64_t left;
    uint8_t block[kTarBlockSize];
    uint32_t have = 0;
    uint32_t next = 0;

    // False at the end of the data, or where the file ends before it.
    bool Next(char& byte) {
        if (next == have) {
            if (left == 0)
                return false;
            uint32_t want = left < kTarBlockSize ? static_cast<uint32_t>(left) : kTarBlockSize;
            have = file.ReadAt(at, block, want);
            next = 0;
            at += have;
            left = have == want ? left - have : 0;
            if (have == 0)
                return false;
        }
        byte = static_cast<char>(block[next++]);
        return true;
    }
};

// The last part of a name as its bytes come: only what follows the latest "/" is held, so a name
// of any length is matched by its end. A last part longer than the buffer is marked, not cut.
struct NameEnd {
    char text[kTarNameCapacity];
    size_t length = 0;
    bool overflow = false;
    bool inMedia = false; // the part before the last one is "media", where the objects are

    void Restart() {
        length = 0;
        overflow = false;
        inMedia = false;
    }
    void Add(char c) {
        if (c == '/') {
            inMedia = !overflow && length == 5 && IsMediaFolder(text);
            length = 0;
            overflow = false;
        } else if (length + 1 < sizeof(text)) {
            text[length++] = c;
        } else {
            overflow = true;
        }
    }
    // The held last part, after "media/" when it is in that folder (the empty text when it did
    // not fit, which matches no member).
    void CopyTo(char* out, size_t capacity) const {
        size_t prefix = inMedia ? kMediaPrefixLength : 0;
        size_t n = overflow || prefix + length >= capacity ? 0 : length;
        if (n && prefix)
            memcpy(out, kMediaPrefix, prefix);
        else
            prefix = 0;
        memcpy(out + prefix, text, n);
        out[prefix + n] = 0;
    }
};

// A GNU long name: the data up to its first zero byte.
void ReadLongName(DataReader& data, NameEnd& name) {
    char c;
    while (data.Next(c) && c != 0)
        name.Add(c);
}

constexpr size_t kMaxPaxLengthDigits = 19; // keeps a record's length within 64 bits

// The "path" record of a pax header's data ("27 path=some/long/name\n"), the last one when there
// are several. False when there is none or the records are damaged.
bool ReadPaxPath(DataReader& data, NameEnd& path) {
    static const char kPathKey[] = "path=";
    constexpr size_t kPathKeyLength = sizeof(kPathKey) - 1;
    bool found = false;
    char c;
    while (data.Next(c)) {
        uint64_t length = 0;
        uint64_t used = 0;
        for (; c >= '0' && c <= '9'; used++) {
            if (used == kMaxPaxLengthDigits)
                return false;
            length = length * 10 + static_cast<uint64_t>(c - '0');
            if (!data.Next(c))
                return false;
        }
        if (used == 0 || c != ' ' || length <= used + 1)
            return false;
        used++;
        // The keyword, matched against "path=" as it comes; the value follows its "=".
        size_t matched = 0;
        bool isPath = true;
        bool inValue = false;
        while (!inValue && used < length) {
            if (!data.Next(c))
                return false;
            used++;
            isPath = isPath && matched < kPathKeyLength && c == kPathKey[matched];
            matched++;
            inValue = c == '=';
        }
        isPath = isPath && inValue && matched == kPathKeyLength;
        if (isPath)
            path.Restart();
        // The record's last byte is its newline, which is no part of the value.
        for (; used < length; used++) {
            if (!data.Next(c))
                return false;
            if (isPath && !(used + 1 == length && c == '\n'))
                path.Add(c);
        }
        found = found || isPath;
    }
    return found;
}

} // namespace

TarBlockKind ReadTarHeader(const uint8_t* block, TarHeader& header) {
    header = TarHeader{};
    bool zero = true;
    for (size_t i = 0; i < kTarBlockSize && zero; i++)
        zero = block[i] == 0;
    if (zero)
        return TarEndBlock;
    if (!ChecksumMatches(block) || !ReadNumber(block + kSizeOffset, kSizeSize, header.size))
        return TarDamagedBlock;
    header.type = static_cast<char>(block[kTypeOffset]);
    size_t length = 0;
    // Only ustar headers have a prefix field; older ones keep other data there.
    if (memcmp(block + kMagicOffset, "ustar", 5) == 0 && block[kPrefixOffset]) {
        length = CopyField(header.name, sizeof(header.name), block + kPrefixOffset, kPrefixSize);
        header.name[length++] = '/';
    }
    CopyField(header.name + length, sizeof(header.name) - length, block + kNameOffset, kNameSize);
    return TarMemberBlock;
}

bool IsMessagesJsonName(const char* name) {
    const char* slash = strrchr(name, '/');
    const char* last = slash ? slash + 1 : name;
    size_t length = sizeof(kMessagesJson) - 1;
    if (strlen(last) != length)
        return false;
    for (size_t i = 0; i < length; i++) {
        char c = last[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != kMessagesJson[i])
            return false;
    }
    return true;
}

TarWalk WalkTarMembers(ArchiveFile& file, TarMemberFound found, void* context) {
    uint8_t block[kTarBlockSize];
    TarHeader header;
    char longName[kTarNameCapacity];
    bool haveLongName = false;
    bool whole = true;
    uint64_t offset = 0;
    uint64_t dataEnd = 0; // of the member before offset
    for (bool first = true;; first = false) {
        uint32_t got = file.ReadAt(offset, block, kTarBlockSize);
        if (got != kTarBlockSize) {
            // A file that ends between members lacks only the end blocks (and perhaps the padding
            // of the last member); one that ends inside a header, or inside the last member's
            // data, was cut.
            if (first)
                return NoTar;
            uint8_t last;
            bool endsHere = got == 0 && (dataEnd == 0 || file.ReadAt(dataEnd - 1, &last, 1) == 1);
            return endsHere && whole ? TarWhole : TarDamaged;
        }
        TarBlockKind kind = ReadTarHeader(block, header);
        if (kind != TarMemberBlock) {
            if (first)
                return NoTar;
            return kind == TarEndBlock && whole ? TarWhole : TarDamaged;
        }
        uint64_t data = offset + kTarBlockSize;
        uint64_t padded = header.size + (kTarBlockSize - 1);
        if (padded < header.size || data + (padded & ~static_cast<uint64_t>(kTarBlockSize - 1)) < data)
            return TarDamaged; // a size that wraps the offset around: nothing after it can be found
        uint64_t next = data + (padded & ~static_cast<uint64_t>(kTarBlockSize - 1));
        dataEnd = data + header.size;

        if (header.type == 'L' || header.type == 'x') {
            // The name of the next member, longer than its own header can hold.
            DataReader reader{file, data, header.size, {}};
            NameEnd nameEnd;
            if (header.type == 'L') {
                ReadLongName(reader, nameEnd);
                haveLongName = true;
            } else {
                haveLongName = ReadPaxPath(reader, nameEnd);
            }
            nameEnd.CopyTo(longName, sizeof(longName));
        } else {
            const char* name = haveLongName ? longName : header.name;
            if (IsFileType(header.type) && !found(name, data, header.size, context))
                whole = false;
            haveLongName = false;
        }
        offset = next;
    }
}

namespace {

constexpr uint64_t kMaxDescriptionSize = 1u << 20; // descriptions are a few hundred bytes

struct MessagesMember {
    uint64_t offset;
    uint64_t size;
};

// What the walk finds: the messages.json members, read once the walk is over so that the media
// members after them are known by then, and the media members, filed at once.
struct WalkTarget {
    ArchiveFile* file;
    const ExportMediaTarget* media;
    MessagesMember* members = nullptr;
    size_t count = 0;
    size_t capacity = 0;
    bool lost = false; // a messages.json member that could not be kept
};

// Files one media member; a description is read at once for its original name. False when the
// description could not be read whole or is no JSON object.
bool FileMediaMember(WalkTarget& target, const char* name, uint64_t offset, uint64_t size) {
    const ExportMediaTarget& media = *target.media;
    MediaPart part = MediaIndex::AddMember(media.store, media.source, name, strlen(name), offset, size);
    if (part != DescriptionPart)
        return true;
    if (size > kMaxDescriptionSize)
        return false;
    char* bytes = static_cast<char*>(malloc(static_cast<size_t>(size) + 1));
    if (!bytes)
        return false;
    uint32_t got = target.file->ReadAt(offset, bytes, static_cast<uint32_t>(size));
    char originalName[kFileNameCapacity];
    size_t nameLength = 0;
    bool whole = got == size && ReadDescriptionName(bytes, got, originalName, sizeof(originalName), nameLength);
    if (nameLength) {
        const char* docId;
        size_t docIdLength;
        const char* extension;
        size_t extensionLength;
        ParseMediaMemberName(name, strlen(name), docId, docIdLength, extension, extensionLength);
        MediaIndex::SetOriginalName(media.store, docId, docIdLength, originalName, nameLength);
    }
    free(bytes);
    return whole;
}

bool MemberFound(const char* name, uint64_t offset, uint64_t size, void* opaque) {
    auto* target = static_cast<WalkTarget*>(opaque);
    if (IsMessagesJsonName(name)) {
        if (target->count == target->capacity) {
            size_t capacity = target->capacity ? target->capacity * 2 : 4;
            void* grown = realloc(target->members, capacity * sizeof(MessagesMember));
            if (!grown) {
                target->lost = true;
                return false;
            }
            target->members = static_cast<MessagesMember*>(grown);
            target->capacity = capacity;
        }
        target->members[target->count++] = MessagesMember{offset, size};
        return true;
    }
    return !target->media || FileMediaMember(*target, name, offset, size);
}

} // namespace

bool ReadExportFile(ArchiveFile& file, ExportFileForm form, LogSink& sink, const ExportMediaTarget* media) {
    int32_t store = media ? media->store : -1;
    if (form == MessagesOnly)
        return ParseExportMessages(file, 0, UINT64_MAX, sink, store);
    WalkTarget target;
    target.file = &file;
    target.media = media;
    TarWalk walk = WalkTarMembers(file, MemberFound, &target);
    bool whole = walk == TarWhole;
    for (size_t i = 0; i < target.count; i++) {
        if (!ParseExportMessages(file, target.members[i].offset, target.members[i].size, sink, store))
            whole = false;
    }
    free(target.members);
    if (walk == NoTar)
        return form == TarOrMessages ? ParseExportMessages(file, 0, UINT64_MAX, sink, store) : true;
    return whole;
}
