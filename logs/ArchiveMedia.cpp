#include "logs/ArchiveMedia.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/BoundedText.h"
#include "common/StringList.h"
#include "logs/ExportArchive.h"
#include "logs/ExportContent.h"
#include "logs/LongPath.h"
#include "logs/StringPool.h"
#include "logs/TarMembers.h"

namespace {

// A copy moves the bytes in pieces this large: one read and one write per MiB keeps the copy at
// the speed of the disk.
constexpr DWORD kCopyPieceSize = 1 << 20;
constexpr int kExtensionSize = 16;

struct Source {
    wchar_t* path; // the long form; a folder's path for an unpacked export
    bool folder;
};

struct RowEntry {
    int32_t source;
    uint32_t id; // offset of the object id in the arena
    int32_t kind;
};

struct Member {
    int32_t source;
    uint32_t id;
    int32_t part; // 1 the object, 2 a poster, 3 a transcript
    uint64_t offset;
    uint64_t size;
    int32_t file; // a folder's file: index in fileNames
    wchar_t extension[kExtensionSize];
    int32_t next; // the next member of the same slot, -1 for none
};

template <typename T> bool Grow(T*& items, int& capacity, int count) {
    if (count < capacity)
        return true;
    int more = capacity ? capacity * 2 : 64;
    T* grown = static_cast<T*>(std::realloc(items, static_cast<size_t>(more) * sizeof(T)));
    if (!grown)
        return false;
    items = grown;
    capacity = more;
    return true;
}

// Process-wide like the StringPool, whose load it belongs to: the readers fill it while the list
// receives the rows, and every user of a row asks it.
struct Index {
    Source* sources = nullptr;
    int sourceCount = 0, sourceCapacity = 0;
    int current = -1; // the source being read
    RowEntry* rows = nullptr;
    int rowCount = 0, rowCapacity = 0;
    Member* members = nullptr;
    int memberCount = 0, memberCapacity = 0;
    int32_t* slots = nullptr; // first member of each hash slot, -1 for none
    int slotCount = 0;
    char* ids = nullptr; // the object ids, each with its zero
    uint32_t idLength = 0, idCapacity = 0;
    StringList fileNames;
} index;

wchar_t docIdText[kDocIdCapacity];

uint32_t StoreId(const char* id, size_t length) {
    if (length >= kDocIdCapacity || index.idLength + length + 1 > 0x7FFFFFFFu)
        return UINT32_MAX;
    if (index.idLength + length + 1 > index.idCapacity) {
        uint32_t more = index.idCapacity ? index.idCapacity * 2 : 4096;
        while (more < index.idLength + length + 1)
            more *= 2;
        char* grown = static_cast<char*>(std::realloc(index.ids, more));
        if (!grown)
            return UINT32_MAX;
        index.ids = grown;
        index.idCapacity = more;
    }
    uint32_t at = index.idLength;
    std::memcpy(index.ids + at, id, length);
    index.ids[at + length] = '\0';
    index.idLength += static_cast<uint32_t>(length + 1);
    return at;
}

uint32_t HashId(int32_t source, const char* id) {
    uint32_t hash = 2166136261u ^ static_cast<uint32_t>(source);
    for (; *id; ++id)
        hash = (hash ^ static_cast<unsigned char>(*id)) * 16777619u;
    return hash;
}

void RebuildSlots() {
    int count = 1024;
    while (count < index.memberCount * 2)
        count *= 2;
    int32_t* slots = static_cast<int32_t*>(std::malloc(static_cast<size_t>(count) * sizeof(int32_t)));
    if (!slots)
        return;
    std::free(index.slots);
    index.slots = slots;
    index.slotCount = count;
    for (int i = 0; i < count; i++)
        slots[i] = -1;
    for (int m = 0; m < index.memberCount; m++) {
        Member& member = index.members[m];
        uint32_t slot = HashId(member.source, index.ids + member.id) & static_cast<uint32_t>(count - 1);
        member.next = slots[slot];
        slots[slot] = m;
    }
}

// "<id>.<part>.<ext>" with part 1, 2 or 3; the id and the part's place in name.
bool ParseMemberName(const char* name, size_t& idLength, int& part, const char*& extension) {
    const char* last = std::strrchr(name, '.');
    if (!last || last == name)
        return false;
    const char* before = last - 1;
    if (before <= name || *before < '1' || *before > '3' || before[-1] != '.')
        return false;
    idLength = static_cast<size_t>(before - 1 - name);
    part = *before - '0';
    extension = last;
    return idLength > 0;
}

void AddMember(const char* name, uint64_t offset, uint64_t size, int32_t file) {
    size_t idLength;
    int part;
    const char* extension;
    if (!ParseMemberName(name, idLength, part, extension) ||
        !Grow(index.members, index.memberCapacity, index.memberCount))
        return;
    uint32_t id = StoreId(name, idLength);
    if (id == UINT32_MAX)
        return;
    Member& member = index.members[index.memberCount++];
    member = Member{};
    member.source = index.current;
    member.id = id;
    member.part = part;
    member.offset = offset;
    member.size = size;
    member.file = file;
    int units = MultiByteToWideChar(CP_UTF8, 0, extension, -1, member.extension, kExtensionSize);
    if (units <= 0)
        member.extension[0] = L'\0';
}

// The member's name when it lies in a folder named media (at any depth); else null.
const char* MediaName(const char* path) {
    const char* base = std::strrchr(path, '/');
    if (!base)
        return nullptr;
    const char* folder = base;
    while (folder > path && folder[-1] != '/')
        folder--;
    if (base - folder != 5 || _strnicmp(folder, "media", 5) != 0)
        return nullptr;
    return base + 1;
}

void IndexTar(ArchiveFile& file) {
    uint8_t block[kTarBlockSize];
    TarHeader header;
    for (uint64_t offset = 0;;) {
        if (file.ReadAt(offset, block, kTarBlockSize) != kTarBlockSize ||
            ReadTarHeader(block, header) != TarMemberBlock)
            return;
        uint64_t data = offset + kTarBlockSize;
        uint64_t padded = (header.size + kTarBlockSize - 1) & ~static_cast<uint64_t>(kTarBlockSize - 1);
        if (data + padded < data)
            return;
        if (header.type == '0' || header.type == '\0') {
            if (const char* name = MediaName(header.name))
                AddMember(name, data, header.size, -1);
        }
        offset = data + padded;
    }
}

void IndexFolder(const wchar_t* folder) {
    size_t length = std::wcslen(folder);
    wchar_t* pattern = static_cast<wchar_t*>(std::malloc((length + 16) * sizeof(wchar_t)));
    if (!pattern)
        return;
    FormatText(pattern, static_cast<int>(length + 16), L"%s\\media\\*", folder);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern, &found);
    std::free(pattern);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            continue;
        char name[kDocIdCapacity + 32];
        if (WideCharToMultiByte(CP_UTF8, 0, found.cFileName, -1, name, sizeof(name), nullptr, nullptr) <= 0)
            continue;
        int file = index.fileNames.Append(found.cFileName);
        if (file >= 0)
            AddMember(name, 0, (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow, file);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void Fill(MediaMember& out, const Member& member) {
    out.source = member.source;
    out.offset = member.offset;
    out.size = member.size;
    out.file = member.file;
}

HANDLE OpenMember(const MediaMember& member) {
    if (member.source < 0 || member.source >= index.sourceCount) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const Source& source = index.sources[member.source];
    const wchar_t* path = source.path;
    wchar_t* joined = nullptr;
    if (source.folder) {
        const wchar_t* name = index.fileNames.Get(member.file);
        if (!name) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return INVALID_HANDLE_VALUE;
        }
        size_t size = std::wcslen(path) + std::wcslen(name) + 16;
        joined = static_cast<wchar_t*>(std::malloc(size * sizeof(wchar_t)));
        if (!joined) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return INVALID_HANDLE_VALUE;
        }
        FormatText(joined, static_cast<int>(size), L"%s\\media\\%s", path, name);
        path = joined;
    }
    // The client or its export may still hold the archive: read it as they do, sharing it.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    DWORD error = GetLastError();
    std::free(joined);
    if (file != INVALID_HANDLE_VALUE && member.offset) {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(member.offset);
        if (!SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) {
            error = GetLastError();
            CloseHandle(file);
            file = INVALID_HANDLE_VALUE;
        }
    }
    SetLastError(error);
    return file;
}

} // namespace

void BeginMediaSource(const wchar_t* path) {
    index.current = -1;
    if (!path || !Grow(index.sources, index.sourceCapacity, index.sourceCount))
        return;
    wchar_t* longPath = static_cast<wchar_t*>(std::malloc(kLongPathSize * sizeof(wchar_t)));
    if (!longPath)
        return;
    if (!MakeLongPath(longPath, kLongPathSize, path)) {
        std::free(longPath);
        return;
    }
    index.sources[index.sourceCount] = {longPath, false};
    index.current = index.sourceCount++;
}

void IndexMediaSource(ArchiveFile& file) {
    if (index.current < 0)
        return;
    uint8_t block[kTarBlockSize];
    TarHeader header;
    if (file.ReadAt(0, block, kTarBlockSize) == kTarBlockSize && ReadTarHeader(block, header) == TarMemberBlock) {
        IndexTar(file);
    } else {
        // A messages.json: its objects are the files of media\ beside it.
        Source& source = index.sources[index.current];
        wchar_t* slash = std::wcsrchr(source.path, L'\\');
        if (slash)
            *slash = L'\0';
        source.folder = true;
        IndexFolder(source.path);
    }
    RebuildSlots();
    index.current = -1;
}

int32_t AddRowMedia(const char* docId, int32_t kind) {
    if (index.current < 0 || !docId || !Grow(index.rows, index.rowCapacity, index.rowCount))
        return -1;
    uint32_t id = StoreId(docId, std::strlen(docId));
    if (id == UINT32_MAX)
        return -1;
    index.rows[index.rowCount] = {index.current, id, kind};
    return index.rowCount++;
}

void ClearArchiveMedia() {
    for (int i = 0; i < index.sourceCount; i++)
        std::free(index.sources[i].path);
    std::free(index.sources);
    std::free(index.rows);
    std::free(index.members);
    std::free(index.slots);
    std::free(index.ids);
    index.fileNames.Clear();
    index = Index();
}

bool FindRowMedia(const LogRow& row, RowMedia& media) {
    if (row.media < 0 || row.media >= index.rowCount)
        return false;
    const RowEntry& entry = index.rows[row.media];
    media = RowMedia();
    media.kind = entry.kind >= MediaFile && entry.kind <= MediaVoice ? static_cast<MediaKind>(entry.kind) : MediaFile;
    media.contentExtension[0] = L'\0';
    const wchar_t* name = row.fileName >= 0 ? StringPool::GetText(row.fileName) : nullptr;
    media.originalName = name ? name : L"";
    const char* id = index.ids + entry.id;
    if (MultiByteToWideChar(CP_UTF8, 0, id, -1, docIdText, kDocIdCapacity) <= 0)
        docIdText[0] = L'\0';
    media.docId = docIdText;
    media.declaredSize = row.fileSize > 0 ? static_cast<uint64_t>(row.fileSize) : 0;
    if (!index.slots)
        return true;
    uint32_t slot = HashId(entry.source, id) & static_cast<uint32_t>(index.slotCount - 1);
    for (int32_t m = index.slots[slot]; m >= 0; m = index.members[m].next) {
        const Member& member = index.members[m];
        if (member.source != entry.source || std::strcmp(index.ids + member.id, id) != 0)
            continue;
        if (member.part == 1) {
            Fill(media.content, member);
            CopyText(media.contentExtension, member.extension);
        } else if (member.part == 2) {
            Fill(media.poster, member);
        } else {
            Fill(media.transcript, member);
        }
    }
    return true;
}

bool CopyMediaMember(const MediaMember& member, HANDLE destination) {
    HANDLE file = OpenMember(member);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char* piece = static_cast<char*>(std::malloc(kCopyPieceSize));
    bool ok = piece != nullptr;
    DWORD error = ok ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    for (uint64_t left = member.size; ok && left > 0;) {
        DWORD want = left < kCopyPieceSize ? static_cast<DWORD>(left) : kCopyPieceSize;
        DWORD got = 0;
        DWORD written = 0;
        if (!ReadFile(file, piece, want, &got, nullptr)) {
            error = GetLastError();
            ok = false;
        } else if (got != want) {
            error = ERROR_HANDLE_EOF; // the archive ends inside the member
            ok = false;
        } else if (!WriteFile(destination, piece, got, &written, nullptr)) {
            error = GetLastError();
            ok = false;
        } else if (written != got) {
            error = ERROR_DISK_FULL;
            ok = false;
        }
        left -= got;
    }
    std::free(piece);
    CloseHandle(file);
    if (!ok)
        SetLastError(error);
    return ok;
}

uint32_t ReadMediaMember(const MediaMember& member, void* buffer, uint32_t capacity) {
    HANDLE file = OpenMember(member);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    uint64_t want64 = member.size < capacity ? member.size : capacity;
    DWORD got = 0;
    if (!ReadFile(file, buffer, static_cast<DWORD>(want64), &got, nullptr))
        got = 0;
    CloseHandle(file);
    return got;
}
