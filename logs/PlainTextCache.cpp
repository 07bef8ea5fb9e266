#include "logs/PlainTextCache.h"

#include <cstdlib>
#include <cwchar>

#include "common/TextBuffer.h"
#include "logs/PlainText.h"
#include "logs/StringPool.h"

namespace {

// Rendered texts live in blocks that never move, because a sort keeps the texts of every row at
// once while it asks for more.
constexpr int kBlockUnits = 256 * 1024;

struct Block {
    Block* next;
    int used;
    int capacity;
    wchar_t units[1];
};

// An entry is null until its text is rendered, kSameText when the plain text is the pooled text
// itself, or a rendered text in a block. The unit before a rendered text says whether it holds a
// line break, so that a list cell shows most texts without looking at them again.
const wchar_t kSameText[1] = {L'\0'};
constexpr wchar_t kNoLineBreak = L'0';
constexpr wchar_t kWithLineBreak = L'1';

struct CacheState {
    int generation = -1;
    const wchar_t** entries = nullptr;
    int entryCount = 0;
    Block* blocks = nullptr;
    TextBuffer scratch;

    ~CacheState() { Clear(); }

    void Clear() {
        std::free(entries);
        entries = nullptr;
        entryCount = 0;
        while (blocks) {
            Block* next = blocks->next;
            std::free(blocks);
            blocks = next;
        }
        scratch.Free();
    }
};

CacheState cache;

// Room for units characters that stays put; null when the heap has none.
wchar_t* Allocate(int units) {
    Block* block = cache.blocks;
    if (!block || block->capacity - block->used < units) {
        int capacity = units > kBlockUnits / 4 ? units : kBlockUnits;
        block =
            static_cast<Block*>(std::malloc(sizeof(Block) + sizeof(wchar_t) * static_cast<size_t>(capacity)));
        if (!block)
            return nullptr;
        block->used = 0;
        block->capacity = capacity;
        // A block of one large text goes behind the current one, which may still have room.
        if (cache.blocks && capacity != kBlockUnits) {
            block->next = cache.blocks->next;
            cache.blocks->next = block;
        } else {
            block->next = cache.blocks;
            cache.blocks = block;
        }
    }
    wchar_t* start = block->units + block->used;
    block->used += units;
    return start;
}

bool HasEntrySlot(int index) {
    if (cache.generation != StringPool::Generation()) {
        cache.Clear();
        cache.generation = StringPool::Generation();
    }
    if (index < cache.entryCount)
        return true;
    int count = StringPool::Count();
    if (index >= count)
        return false;
    auto* grown = static_cast<const wchar_t**>(
        std::realloc(cache.entries, sizeof(wchar_t*) * static_cast<size_t>(count)));
    if (!grown)
        return false;
    for (int i = cache.entryCount; i < count; i++)
        grown[i] = nullptr;
    cache.entries = grown;
    cache.entryCount = count;
    return true;
}

// The entry of index, rendered now when it was not yet; null when there is no room, and the
// caller shows the pooled text as it is rather than lose it.
const wchar_t* Entry(int index) {
    if (index < 0 || !HasEntrySlot(index))
        return nullptr;
    if (cache.entries[index])
        return cache.entries[index];
    const wchar_t* markup = StringPool::GetText(index);
    int length = static_cast<int>(std::wcslen(markup));
    if (IsPlainAlready(markup, length))
        return cache.entries[index] = kSameText;
    TextBuffer& scratch = cache.scratch;
    ClearText(scratch);
    if (!AppendPlainText(markup, length, scratch))
        return nullptr;
    const wchar_t* rendered = scratch.text ? scratch.text : L"";
    int plainLength = scratch.Length();
    wchar_t* stored = Allocate(plainLength + 2);
    if (!stored)
        return nullptr;
    stored[0] = HasLineBreak(rendered, plainLength) ? kWithLineBreak : kNoLineBreak;
    wmemcpy(stored + 1, rendered, static_cast<size_t>(plainLength) + 1);
    return cache.entries[index] = stored + 1;
}

} // namespace

const wchar_t* PlainTextCache::GetPlainText(int poolIndex) {
    const wchar_t* entry = Entry(poolIndex);
    return entry && entry != kSameText ? entry : StringPool::GetText(poolIndex);
}

const wchar_t* PlainTextCache::GetListText(int poolIndex, wchar_t* buffer, int capacity) {
    const wchar_t* entry = Entry(poolIndex);
    if (!entry || entry == kSameText)
        return StringPool::GetText(poolIndex);
    return entry[-1] == kWithLineBreak ? CopyListText(entry, buffer, capacity) : entry;
}

void PlainTextCache::Clear() {
    cache.Clear();
    cache.generation = -1;
}
