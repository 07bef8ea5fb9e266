#include "logs/TarMembers.h"

#include <cstring>

#include "logs/ExportArchive.h"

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

bool IsFileType(char type) {
    return type == '0' || type == 0 || type == '7';
}

// The "path" record of a pax header's data ("27 path=some/long/name\n").
bool FindPaxPath(const char* data, size_t size, char* out, size_t capacity) {
    size_t at = 0;
    while (at < size) {
        size_t length = 0;
        size_t i = at;
        for (; i < size && data[i] >= '0' && data[i] <= '9'; i++) {
            length = length * 10 + static_cast<size_t>(data[i] - '0');
            if (length > size)
                return false;
        }
        if (i >= size || data[i] != ' ' || length <= i - at + 1 || at + length > size)
            return false;
        const char* record = data + i + 1;
        size_t recordSize = at + length - (i + 1);
        if (recordSize > 5 && memcmp(record, "path=", 5) == 0) {
            size_t valueSize = recordSize - 5 - (record[recordSize - 1] == '\n' ? 1 : 0);
            if (valueSize >= capacity)
                valueSize = capacity - 1;
            memcpy(out, record + 5, valueSize);
            out[valueSize] = 0;
            return true;
        }
        at += length;
    }
    return false;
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
            char names[kTarNameCapacity];
            uint32_t want = header.size < sizeof(names) - 1 ? static_cast<uint32_t>(header.size)
                                                            : static_cast<uint32_t>(sizeof(names) - 1);
            uint32_t read = file.ReadAt(data, names, want);
            names[read] = 0;
            if (header.type == 'L') {
                memcpy(longName, names, read + 1);
                haveLongName = true;
            } else {
                haveLongName = FindPaxPath(names, read, longName, sizeof(longName));
            }
        } else {
            const char* name = haveLongName ? longName : header.name;
            if (IsFileType(header.type) && IsMessagesJsonName(name) && !found(data, header.size, context))
                whole = false;
            haveLongName = false;
        }
        offset = next;
    }
}

bool ReadExportFile(ArchiveFile& file, ExportFileForm form, LogSink& sink) {
    if (form == MessagesOnly)
        return ParseExportMessages(file, 0, UINT64_MAX, sink);
    struct Target {
        ArchiveFile* file;
        LogSink* sink;
    } target = {&file, &sink};
    TarWalk walk = WalkTarMembers(
        file,
        [](uint64_t offset, uint64_t size, void* opaque) {
            auto* t = static_cast<Target*>(opaque);
            return ParseExportMessages(*t->file, offset, size, *t->sink);
        },
        &target);
    if (walk == NoTar)
        return form == TarOrMessages ? ParseExportMessages(file, 0, UINT64_MAX, sink) : true;
    return walk == TarWhole;
}
