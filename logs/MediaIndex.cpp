#include "logs/MediaIndex.h"

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "common/GrowTable.h"
#include "logs/ExportEntries.h"

namespace {

constexpr size_t kFirstCapacity = 64;
constexpr char kMediaFolder[] = "media";
constexpr size_t kMediaFolderLength = sizeof(kMediaFolder) - 1;


// FNV-1a with 32-bit multiplies: the program runs as a 32-bit process.
uint32_t HashKey(int32_t store, const char* text, size_t length) {
    uint32_t hash = 0x811C9DC5u ^ (static_cast<uint32_t>(store) * 0x9E3779B1u);
    for (size_t i = 0; i < length; i++)
        hash = (hash ^ static_cast<unsigned char>(text[i])) * 0x01000193u;
    return hash;
}

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; i++) {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    }
    return true;
}

// Program-wide, see the header.
// The stored objects and the rows' objects keep their texts apart: a tar's members may be filed
// by one thread while the rows of its messages.json are registered by another.
struct IndexState {
    ByteBuffer texts;
    ByteBuffer objectTexts;
    wchar_t** sources = nullptr;
    size_t sourceCount = 0;
    size_t sourceCapacity = 0;
    int32_t storeCount = 0;
    StoredObject* stored = nullptr;
    size_t storedCount = 0;
    size_t storedCapacity = 0;
    uint32_t* slots = nullptr; // open addressing over stored, 0 empty, else index + 1
    size_t slotCount = 0;      // a power of two, kept at least twice storedCount
    MediaObject* objects = nullptr;
    size_t objectCount = 0;
    size_t objectCapacity = 0;

    ~IndexState() { Clear(); }

    void Clear() {
        for (size_t i = 0; i < sourceCount; i++)
            free(sources[i]);
        free(sources);
        free(stored);
        free(slots);
        free(objects);
        free(texts.data);
        texts.data = nullptr;
        texts.length = texts.capacity = 0;
        free(objectTexts.data);
        objectTexts.data = nullptr;
        objectTexts.length = objectTexts.capacity = 0;
        sources = nullptr;
        sourceCount = sourceCapacity = 0;
        storeCount = 0;
        stored = nullptr;
        storedCount = storedCapacity = 0;
        slots = nullptr;
        slotCount = 0;
        objects = nullptr;
        objectCount = objectCapacity = 0;
    }
};

IndexState state;

uint32_t StoreTextIn(ByteBuffer& texts, const char* text, size_t length) {
    if (texts.length + length + 1 >= kNoMediaText || !texts.Reserve(length + 1))
        return kNoMediaText;
    auto offset = static_cast<uint32_t>(texts.length);
    if (length)
        CopyBytes(texts.data + offset, text, length);
    texts.data[offset + length] = 0;
    texts.length += length + 1;
    return offset;
}

uint32_t StoreText(const char* text, size_t length) {
    return StoreTextIn(state.texts, text, length);
}

size_t FindSlot(int32_t store, const char* docId, size_t length, uint32_t hash) {
    size_t mask = state.slotCount - 1;
    size_t slot = hash & mask;
    while (state.slots[slot]) {
        const StoredObject& object = state.stored[state.slots[slot] - 1];
        if (object.store == store && object.docIdLength == length &&
            SameBytes(state.texts.data + object.docId, docId, length))
            return slot;
        slot = (slot + 1) & mask;
    }
    return slot;
}

bool GrowSlots() {
    if ((state.storedCount + 1) * 2 <= state.slotCount)
        return true;
    size_t count = state.slotCount ? state.slotCount * 2 : 1024;
    auto* slots = static_cast<uint32_t*>(calloc(count, sizeof(uint32_t)));
    if (!slots)
        return false;
    for (size_t i = 0; i < state.storedCount; i++) {
        const StoredObject& object = state.stored[i];
        size_t slot =
            HashKey(object.store, state.texts.data + object.docId, object.docIdLength) & (count - 1);
        while (slots[slot])
            slot = (slot + 1) & (count - 1);
        slots[slot] = static_cast<uint32_t>(i + 1);
    }
    free(state.slots);
    state.slots = slots;
    state.slotCount = count;
    return true;
}

StoredObject* FindOrAdd(int32_t store, const char* docId, size_t length) {
    if (!GrowSlots())
        return nullptr;
    uint32_t hash = HashKey(store, docId, length);
    size_t slot = FindSlot(store, docId, length, hash);
    if (state.slots[slot])
        return &state.stored[state.slots[slot] - 1];
    if (!GrowTable(state.stored, state.storedCapacity, state.storedCount + 1, kFirstCapacity))
        return nullptr;
    uint32_t text = StoreText(docId, length);
    if (text == kNoMediaText)
        return nullptr;
    StoredObject& object = state.stored[state.storedCount];
    object = StoredObject{};
    object.store = store;
    object.docId = text;
    object.docIdLength = static_cast<uint32_t>(length);
    object.originalName = kNoMediaText;
    state.slots[slot] = static_cast<uint32_t>(++state.storedCount);
    return &object;
}

} // namespace

MediaPart ParseMediaMemberName(const char* name, size_t nameLength, const char*& docId, size_t& docIdLength,
                               const char*& extension, size_t& extensionLength) {
    docId = nullptr;
    docIdLength = 0;
    extension = nullptr;
    extensionLength = 0;
    // The last part and the folder it is in.
    size_t last = nameLength;
    while (last > 0 && name[last - 1] != '/')
        last--;
    if (last == 0)
        return NoMediaPart;
    size_t folder = last - 1;
    while (folder > 0 && name[folder - 1] != '/')
        folder--;
    if (last - 1 - folder != kMediaFolderLength ||
        !SameLetters(name + folder, kMediaFolder, kMediaFolderLength))
        return NoMediaPart;
    const char* part = name + last;
    size_t partLength = nameLength - last;
    // Doc ids hold no dots ("0-weu-d3-…"); the first dot ends the id.
    size_t dot = 0;
    while (dot < partLength && part[dot] != '.')
        dot++;
    if (dot == 0 || dot == partLength)
        return NoMediaPart;
    docId = part;
    docIdLength = dot;
    const char* rest = part + dot + 1;
    size_t restLength = partLength - dot - 1;
    if (restLength == 4 && SameLetters(rest, "json", 4))
        return DescriptionPart;
    if (restLength < 3 || rest[1] != '.' || rest[0] < '1' || rest[0] > '3')
        return NoMediaPart;
    extension = rest + 1; // with its dot
    extensionLength = restLength - 1;
    return rest[0] == '1' ? ContentPart : rest[0] == '2' ? PosterPart : TranscriptPart;
}

void MediaIndex::Clear() {
    state.Clear();
}

int32_t MediaIndex::AddStore() {
    return state.storeCount < INT32_MAX ? state.storeCount++ : -1;
}

int32_t MediaIndex::AddSource(const wchar_t* path) {
    if (!path || !GrowTable(state.sources, state.sourceCapacity, state.sourceCount + 1, kFirstCapacity) ||
        state.sourceCount >= INT32_MAX)
        return -1;
    size_t length = wcslen(path);
    auto* copy = static_cast<wchar_t*>(malloc((length + 1) * sizeof(wchar_t)));
    if (!copy)
        return -1;
    memcpy(copy, path, (length + 1) * sizeof(wchar_t));
    state.sources[state.sourceCount] = copy;
    return static_cast<int32_t>(state.sourceCount++);
}

const wchar_t* MediaIndex::SourcePath(int32_t source) {
    if (source < 0 || static_cast<size_t>(source) >= state.sourceCount)
        return nullptr;
    return state.sources[source];
}

int32_t MediaIndex::SourceCount() {
    return static_cast<int32_t>(state.sourceCount);
}

MediaPart MediaIndex::AddMember(int32_t store, int32_t source, const char* name, size_t nameLength,
                                uint64_t offset, uint64_t size) {
    const char* docId;
    size_t docIdLength;
    const char* extension;
    size_t extensionLength;
    MediaPart part = ParseMediaMemberName(name, nameLength, docId, docIdLength, extension, extensionLength);
    if (part == NoMediaPart || store < 0 || source < 0)
        return NoMediaPart;
    StoredObject* object = FindOrAdd(store, docId, docIdLength);
    if (!object)
        return NoMediaPart;
    MediaMember* member = part == ContentPart      ? &object->content
                          : part == PosterPart     ? &object->poster
                          : part == TranscriptPart ? &object->transcript
                                                   : &object->description;
    if (member->source >= 0)
        return NoMediaPart; // the same piece stored twice: the first stays
    member->source = source;
    member->offset = offset;
    member->size = size;
    if (part == ContentPart && extensionLength < kMediaExtensionCapacity) {
        // The extension is shown and may name a file written later: only plain characters.
        bool plain = true;
        for (size_t i = 0; i < extensionLength; i++) {
            char c = extension[i];
            plain = plain && (c == '.' || (c >= '0' && c <= '9') ||
                              (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'z') || c == '_' || c == '-');
        }
        if (plain) {
            memcpy(object->contentExtension, extension, extensionLength);
            object->contentExtension[extensionLength] = 0;
        }
    }
    return part;
}

void MediaIndex::SetOriginalName(int32_t store, const char* docId, size_t docIdLength, const char* name,
                                 size_t nameLength) {
    StoredObject* object = FindOrAdd(store, docId, docIdLength);
    if (object && object->originalName == kNoMediaText) {
        object->originalName = StoreText(name, nameLength);
    }
}

const StoredObject* MediaIndex::FindStored(int32_t store, const char* docId, size_t docIdLength) {
    if (!docId || !state.slotCount)
        return nullptr;
    size_t slot = FindSlot(store, docId, docIdLength, HashKey(store, docId, docIdLength));
    return state.slots[slot] ? &state.stored[state.slots[slot] - 1] : nullptr;
}

size_t MediaIndex::StoredCount() {
    return state.storedCount;
}

uint32_t MediaIndex::AddObject(int32_t store, MediaKind kind, const char* docId, size_t docIdLength,
                               uint64_t declaredSize) {
    if (state.objectCount >= 0x7FFFFFFFu ||
        !GrowTable(state.objects, state.objectCapacity, state.objectCount + 1, kFirstCapacity))
        return 0;
    MediaObject& object = state.objects[state.objectCount];
    object.store = store;
    object.kind = kind;
    object.docId = docId ? StoreTextIn(state.objectTexts, docId, docIdLength) : kNoMediaText;
    object.docIdLength = object.docId == kNoMediaText ? 0 : static_cast<uint32_t>(docIdLength);
    object.declaredSize = declaredSize;
    return static_cast<uint32_t>(++state.objectCount);
}

const MediaObject* MediaIndex::ObjectAt(uint32_t number) {
    if (number == 0 || number > state.objectCount)
        return nullptr;
    return &state.objects[number - 1];
}

uint32_t MediaIndex::ObjectCount() {
    return static_cast<uint32_t>(state.objectCount);
}

const char* MediaIndex::ObjectText(uint32_t offset) {
    if (offset == kNoMediaText || offset >= state.objectTexts.length)
        return nullptr;
    return state.objectTexts.data + offset;
}

const char* MediaIndex::Text(uint32_t offset) {
    if (offset == kNoMediaText || offset >= state.texts.length)
        return nullptr;
    return state.texts.data + offset;
}
