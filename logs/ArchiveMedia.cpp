#include "logs/ArchiveMedia.h"

#include <cstdlib>
#include <cwchar>

#include "logs/DirectoryScan.h"
#include "logs/ExportContent.h"
#include "logs/ExportMessageKeys.h"
#include "logs/JoinPath.h"
#include "logs/LongPath.h"
#include "logs/MediaIndex.h"
#include "logs/StringPool.h"

namespace {

constexpr DWORD kCopyPieceSize = 256 * 1024;
constexpr DWORD kMaxDescriptionSize = 1u << 20; // descriptions are a few hundred bytes
constexpr int kNoGeneration = -1;

// The wide texts handed out through RowMedia, made when a row is first asked for. Program-wide
// beside the index, for the same reason.
struct WideTexts {
    wchar_t* docId;
    wchar_t* name;
};

int indexGeneration = kNoGeneration;
WideTexts* wideTexts = nullptr; // one per object of the index
uint32_t wideCount = 0;

void FreeWideTexts() {
    for (uint32_t i = 0; i < wideCount; i++) {
        free(wideTexts[i].docId);
        free(wideTexts[i].name);
    }
    free(wideTexts);
    wideTexts = nullptr;
    wideCount = 0;
}

// A copy of UTF-8 bytes (which may hold zeros the client let through) as UTF-16.
wchar_t* WidenBytes(const char* text, size_t length) {
    int units = length ? MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0) : 0;
    auto* wide = static_cast<wchar_t*>(malloc((static_cast<size_t>(units) + 1) * sizeof(wchar_t)));
    if (!wide)
        return nullptr;
    if (units)
        MultiByteToWideChar(CP_UTF8, 0, text, static_cast<int>(length), wide, units);
    wide[units] = 0;
    return wide;
}

wchar_t* CopyWide(const wchar_t* text) {
    size_t length = wcslen(text);
    auto* copy = static_cast<wchar_t*>(malloc((length + 1) * sizeof(wchar_t)));
    if (copy)
        memcpy(copy, text, (length + 1) * sizeof(wchar_t));
    return copy;
}

// The index's contents belong to the load whose pool generation they were filled under.
bool IndexIsCurrent() {
    return indexGeneration == StringPool::Generation();
}

HANDLE OpenMemberSource(const MediaMember& member) {
    const wchar_t* path = MediaIndex::SourcePath(member.source);
    wchar_t open[kLongPathSize];
    if (!path || !IndexIsCurrent() || !MakeLongPath(open, path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE file = CreateFileW(open, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return file;
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(member.offset);
    if (to.QuadPart < 0 || !SetFilePointerEx(file, to, nullptr, FILE_BEGIN)) {
        DWORD error = GetLastError();
        CloseHandle(file);
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

// Reads exactly size bytes; a file that ends first (a member cut short) fails with
// ERROR_HANDLE_EOF.
bool ReadExactly(HANDLE file, void* buffer, DWORD size) {
    DWORD total = 0;
    while (total < size) {
        DWORD got = 0;
        if (!ReadFile(file, static_cast<char*>(buffer) + total, size - total, &got, nullptr))
            return false;
        if (got == 0) {
            SetLastError(ERROR_HANDLE_EOF);
            return false;
        }
        total += got;
    }
    return true;
}

// Widens the extension, which the index kept to plain ASCII.
void CopyExtension(const char* extension, wchar_t (&out)[16]) {
    size_t i = 0;
    for (; extension[i] && i + 1 < 16; i++)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(extension[i]));
    out[i] = 0;
}

// The name of a folder's file as UTF-8, the form the index files names in; false when it is
// not a name the system can give as Unicode.
bool NarrowName(const wchar_t* name, char* out, int capacity) {
    int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, name, -1, out, capacity, nullptr, nullptr);
    return bytes > 0;
}

} // namespace

void BeginArchiveLoad() {
    MediaIndex::Clear();
    ExportMessageKeys::Clear();
    FreeWideTexts();
    indexGeneration = StringPool::Generation();
}

bool BeginTarMedia(const wchar_t* path, ExportMediaTarget& target) {
    target.store = MediaIndex::AddStore();
    target.source = MediaIndex::AddSource(path);
    return target.store >= 0 && target.source >= 0;
}

bool BeginFolderMedia(const wchar_t* folder, ExportMediaTarget& target, bool& unreadable) {
    unreadable = false;
    target.store = MediaIndex::AddStore();
    target.source = -1;
    if (target.store < 0)
        return false;
    wchar_t mediaFolder[kLongPathSize];
    if (!JoinPath(mediaFolder, folder, L"media"))
        return true;
    static char name[6 + MAX_PATH * 4];
    memcpy(name, "media/", 6);
    DirectoryScan scan(mediaFolder, L"*");
    while (scan.Next()) {
        if (!scan.entryPath[0] || scan.IsDirectory() ||
            !NarrowName(scan.entry.cFileName, name + 6, MAX_PATH * 4))
            continue;
        int32_t source = MediaIndex::AddSource(scan.entryPath);
        if (source < 0)
            return false;
        uint64_t size = (static_cast<uint64_t>(scan.entry.nFileSizeHigh) << 32) | scan.entry.nFileSizeLow;
        size_t nameLength = strlen(name);
        if (MediaIndex::AddMember(target.store, source, name, nameLength, 0, size) != DescriptionPart)
            continue;
        MediaMember member;
        member.source = source;
        member.size = size;
        char* bytes =
            size <= kMaxDescriptionSize ? static_cast<char*>(malloc(static_cast<size_t>(size) + 1)) : nullptr;
        uint32_t got = bytes ? ReadMediaMember(member, bytes, static_cast<uint32_t>(size)) : 0;
        char originalName[kFileNameCapacity];
        size_t originalLength = 0;
        if (!bytes || got != size ||
            !ReadDescriptionName(bytes, got, originalName, sizeof(originalName), originalLength))
            unreadable = true;
        if (originalLength) {
            const char* docId;
            size_t docIdLength;
            const char* extension;
            size_t extensionLength;
            ParseMediaMemberName(name, nameLength, docId, docIdLength, extension, extensionLength);
            MediaIndex::SetOriginalName(target.store, docId, docIdLength, originalName, originalLength);
        }
        free(bytes);
    }
    return true;
}

bool FindRowMedia(const LogRow& row, RowMedia& media) {
    media = RowMedia{};
    media.originalName = L"";
    media.docId = L"";
    if (row.sourceKind != ExportArchive || (row.actionType != SendFile && row.actionType != ReceiveFile) ||
        !IndexIsCurrent())
        return false;
    const MediaObject* object = MediaIndex::ObjectAt(row.media);
    if (!object)
        return false;
    media.kind = object->kind;
    media.declaredSize = object->declaredSize;
    const char* docId = MediaIndex::ObjectText(object->docId);
    if (const StoredObject* stored = MediaIndex::FindStored(object->store, docId, object->docIdLength)) {
        media.content = stored->content;
        media.poster = stored->poster;
        media.transcript = stored->transcript;
        CopyExtension(stored->contentExtension, media.contentExtension);
    }
    // The wide texts, made once per object.
    uint32_t count = MediaIndex::ObjectCount();
    if (wideCount < count) {
        void* grown = realloc(wideTexts, count * sizeof(WideTexts));
        if (grown) {
            wideTexts = static_cast<WideTexts*>(grown);
            for (uint32_t i = wideCount; i < count; i++)
                wideTexts[i] = WideTexts{};
            wideCount = count;
        }
    }
    if (row.media <= wideCount) {
        WideTexts& texts = wideTexts[row.media - 1];
        if (!texts.docId && docId)
            texts.docId = WidenBytes(docId, object->docIdLength);
        if (!texts.name)
            texts.name = CopyWide(StringPool::GetText(row.fileName));
        if (texts.docId)
            media.docId = texts.docId;
        if (texts.name)
            media.originalName = texts.name;
    }
    return true;
}

bool CopyMediaMember(MediaReader& reader, const MediaMember& member, HANDLE destination) {
    // A source number of another load may name another archive.
    if (reader.file != INVALID_HANDLE_VALUE &&
        (reader.source != member.source || reader.generation != indexGeneration || !IndexIsCurrent())) {
        CloseHandle(reader.file);
        reader.file = INVALID_HANDLE_VALUE;
    }
    if (reader.file == INVALID_HANDLE_VALUE) {
        reader.file = OpenMemberSource(member);
        if (reader.file == INVALID_HANDLE_VALUE)
            return false;
        reader.source = member.source;
        reader.generation = indexGeneration;
    } else {
        LARGE_INTEGER to;
        to.QuadPart = static_cast<LONGLONG>(member.offset);
        if (to.QuadPart < 0 || !SetFilePointerEx(reader.file, to, nullptr, FILE_BEGIN))
            return false;
    }
    if (!reader.piece && !(reader.piece = malloc(kCopyPieceSize))) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    bool copied = true;
    for (uint64_t left = member.size; left && copied;) {
        DWORD size = left < kCopyPieceSize ? static_cast<DWORD>(left) : kCopyPieceSize;
        DWORD written = 0;
        copied = ReadExactly(reader.file, reader.piece, size) &&
                 WriteFile(destination, reader.piece, size, &written, nullptr) && written == size;
        left -= size;
    }
    if (copied)
        SetLastError(ERROR_SUCCESS);
    return copied;
}

void CloseMediaReader(MediaReader& reader) {
    if (reader.file != INVALID_HANDLE_VALUE)
        CloseHandle(reader.file);
    free(reader.piece);
    reader = MediaReader();
}

uint32_t ReadMediaMember(const MediaMember& member, void* buffer, uint32_t capacity) {
    HANDLE file = OpenMemberSource(member);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    DWORD want = member.size < capacity ? static_cast<DWORD>(member.size) : capacity;
    DWORD total = 0;
    while (total < want) {
        DWORD got = 0;
        if (!ReadFile(file, static_cast<char*>(buffer) + total, want - total, &got, nullptr) || got == 0)
            break;
        total += got;
    }
    CloseHandle(file);
    return total;
}
