// The pool keeps every distinct text once; an open-addressing table of string indexes, keyed by
// a hash of the text, finds the equal string without walking the whole pool, so a load
// of a million entries stays linear.
#include "logs/StringPool.h"

#include "common/StringList.h"
#include "common/SurrogatePairs.h"
#include "logs/Utf8Decode.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

constexpr int kPoolStep = 1024;          // characters added to the pool each time it grows
constexpr int kStartStep = 256;          // start positions added each time the table grows
constexpr int kMinSlotCount = 1024;      // power of two
constexpr int kMaxPoolTextUnits = 32767; // a longer text from the client's files is cut here
constexpr int32_t kEmptySlot = -1;

struct PoolSlot {
    int32_t index; // kEmptySlot when free
    uint32_t hash;
};

// Program-wide: stored rows are plain records that refer to their texts by index only.
struct PoolState {
    StringList strings;
    PoolSlot* slots = nullptr;
    int slotCount = 0; // a power of two, kept at least twice the string count

    PoolState() {
        strings.poolStep = kPoolStep;
        strings.startStep = kStartStep;
    }
    ~PoolState() { Clear(); }

    void Clear() {
        strings.Clear();
        std::free(slots);
        slots = nullptr;
        slotCount = 0;
    }
};

PoolState pool;
int poolGeneration = 0;

uint32_t RotateLeft(uint32_t value, int bits) {
    return (value << bits) | (value >> (32 - bits));
}

// MurmurHash3's steps over two units at a time: half the steps of a hash per unit, and every
// unit still reaches the low bits the table index is taken from.
uint32_t MixWord(uint32_t word) {
    word *= 0xCC9E2D51u;
    word = RotateLeft(word, 15);
    return word * 0x1B873593u;
}

uint32_t MixInto(uint32_t hash, uint32_t word) {
    hash ^= MixWord(word);
    return RotateLeft(hash, 13) * 5 + 0xE6546B64u;
}

uint32_t UnitPair(const wchar_t* units) {
    return static_cast<uint16_t>(units[0]) | static_cast<uint32_t>(static_cast<uint16_t>(units[1])) << 16;
}

// Each step waits for the multiplications of the one before: two lanes, each taking every other
// pair of units, let the processor work on both at once.
uint32_t HashText(const wchar_t* text, int length) {
    uint32_t first = static_cast<uint32_t>(length);
    uint32_t second = 0x9747B28Cu;
    int i = 0;
    for (; i + 3 < length; i += 4) {
        first = MixInto(first, UnitPair(text + i));
        second = MixInto(second, UnitPair(text + i + 2));
    }
    if (i + 1 < length) {
        first = MixInto(first, UnitPair(text + i));
        i += 2;
    }
    if (i < length)
        first ^= MixWord(static_cast<uint16_t>(text[i]));
    uint32_t hash = first ^ RotateLeft(second * 0x85EBCA6Bu, 16);
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    return hash ^ (hash >> 16);
}

// Equality only, two units at a time: Wine's memcmp goes a byte at a time and wmemcmp a unit at a
// time, and nearly every name and chat of a long history is compared in full with its first copy.
bool SameUnits(const wchar_t* a, const wchar_t* b, int length) {
    int i = 0;
    for (; i + 1 < length; i += 2) {
        uint32_t left;
        uint32_t right;
        std::memcpy(&left, a + i, sizeof(left));
        std::memcpy(&right, b + i, sizeof(right));
        if (left != right)
            return false;
    }
    return i == length || a[i] == b[i];
}

int StoredLength(int index) {
    const StringList& s = pool.strings;
    int end = index + 1 < s.count ? s.starts[index + 1] : s.poolLength;
    return end - s.starts[index] - 1;
}

int GrowthStep(int capacity, int step) {
    int half = capacity / 2 / step * step;
    return half > step ? half : step;
}

void PlaceSlot(PoolSlot* slots, int slotCount, PoolSlot slot) {
    int mask = slotCount - 1;
    int i = static_cast<int>(slot.hash & static_cast<uint32_t>(mask));
    while (slots[i].index != kEmptySlot)
        i = (i + 1) & mask;
    slots[i] = slot;
}

// Keeps the table at most half full so that probe runs stay short.
bool ReserveSlots(int stringCount) {
    if (stringCount * 2 <= pool.slotCount)
        return true;
    int newCount = pool.slotCount ? pool.slotCount * 2 : kMinSlotCount;
    while (stringCount * 2 > newCount)
        newCount *= 2;
    auto* slots = static_cast<PoolSlot*>(std::malloc(sizeof(PoolSlot) * static_cast<size_t>(newCount)));
    if (!slots)
        return false;
    for (int i = 0; i < newCount; i++)
        slots[i].index = kEmptySlot;
    for (int i = 0; i < pool.slotCount; i++) {
        if (pool.slots[i].index != kEmptySlot)
            PlaceSlot(slots, newCount, pool.slots[i]);
    }
    std::free(pool.slots);
    pool.slots = slots;
    pool.slotCount = newCount;
    return true;
}

// A cut between the two halves of a surrogate pair would leave a lone half, which no export
// format can hold: the pair goes as a whole. A conversion from UTF-8 never ends on a lone high
// surrogate of its own, so one in the last place at the limit is always half of a cut pair.
int WholePairs(const wchar_t* text, int units) {
    if (units == kMaxPoolTextUnits && IsHighSurrogate(text[units - 1]))
        return units - 1;
    return units;
}

} // namespace

int StringPool::Intern(const wchar_t* text) {
    return Intern(text, static_cast<int>(std::wcslen(text)));
}

int StringPool::Intern(const wchar_t* text, int length) {
    uint32_t hash = HashText(text, length);
    if (pool.slotCount > 0) {
        int mask = pool.slotCount - 1;
        for (int i = static_cast<int>(hash & static_cast<uint32_t>(mask)); pool.slots[i].index != kEmptySlot;
             i = (i + 1) & mask) {
            const PoolSlot& slot = pool.slots[i];
            if (slot.hash == hash && StoredLength(slot.index) == length &&
                SameUnits(pool.strings.Get(slot.index), text, length))
                return slot.index;
        }
    }
    // A table that cannot grow still takes strings while it has a free slot beyond the new one.
    if (!ReserveSlots(pool.strings.count + 1) && pool.strings.count + 1 >= pool.slotCount)
        return -1;
    // Growing by one fixed step at a time would copy the whole pool every few dozen texts, which
    // makes a long history quadratic: grow by whole steps, but by at least half the used size.
    pool.strings.poolStep = GrowthStep(pool.strings.poolCapacity, kPoolStep);
    pool.strings.startStep = GrowthStep(pool.strings.startCapacity, kStartStep);
    int index = pool.strings.Append(text, length);
    if (index < 0) {
        // Half the pool may be more than the heap has left; the plain steps may still fit.
        pool.strings.poolStep = kPoolStep;
        pool.strings.startStep = kStartStep;
        index = pool.strings.Append(text, length);
    }
    if (index >= 0)
        PlaceSlot(pool.slots, pool.slotCount, PoolSlot{index, hash});
    return index;
}

const wchar_t* StringPool::GetText(int index) {
    const wchar_t* text = pool.strings.Get(index);
    return text ? text : L"";
}

int StringPool::Count() {
    return pool.strings.count;
}

void StringPool::Clear() {
    pool.Clear();
    poolGeneration++;
}

int StringPool::Generation() {
    return poolGeneration;
}

int Utf8ToPoolIndex(const char* text) {
    if (!text)
        return -1;
    // One conversion at a time on the one thread, so the buffer can be shared between calls.
    static wchar_t buffer[kMaxPoolTextUnits + 1];
    // Calling the system for each of millions of short texts costs more than decoding them here;
    // the system still converts whatever is not well-formed, or too long, as it always has.
    int decoded = DecodeWellFormedUtf8(text, buffer, kMaxPoolTextUnits);
    if (decoded >= 0)
        return StringPool::Intern(buffer, decoded);
    int bytes = static_cast<int>(std::strlen(text));
    int units = MultiByteToWideChar(CP_UTF8, 0, text, bytes, buffer, kMaxPoolTextUnits);
    if (units > 0)
        return StringPool::Intern(buffer, WholePairs(buffer, units));
    // More than kMaxPoolTextUnits units: convert all of it, keep the first kMaxPoolTextUnits.
    int needed = MultiByteToWideChar(CP_UTF8, 0, text, bytes, nullptr, 0);
    if (needed <= 0)
        return StringPool::Intern(L"", 0);
    auto* whole = static_cast<wchar_t*>(std::malloc(sizeof(wchar_t) * static_cast<size_t>(needed)));
    if (!whole)
        return -1;
    MultiByteToWideChar(CP_UTF8, 0, text, bytes, whole, needed);
    int index =
        StringPool::Intern(whole, WholePairs(whole, needed < kMaxPoolTextUnits ? needed : kMaxPoolTextUnits));
    std::free(whole);
    return index;
}
