#include "report/TextRank.h"

#include "report/RowOrder.h"
#include "report/TextCompare.h"

#include <cstdlib>

namespace {

struct Work {
    const wchar_t** tableKeys = nullptr; // addresses by their hash, null for an empty place
    int* tableSlots = nullptr;           // the distinct slot of each address in tableKeys
    int tableSize = 0;                   // a power of two, kept at least twice the slots used
    int* slotOf = nullptr;              // per text: its distinct address
    const wchar_t** distinct = nullptr; // the distinct addresses
    int* order = nullptr;               // distinct addresses in text order
    int* orderScratch = nullptr;
    uint64_t* rankOfSlot = nullptr;

    ~Work() {
        std::free(tableKeys);
        std::free(tableSlots);
        std::free(slotOf);
        std::free(distinct);
        std::free(order);
        std::free(orderScratch);
        std::free(rankOfSlot);
    }
};

template <typename T> T* Allocate(int count) {
    return static_cast<T*>(std::malloc(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1)));
}

int CompareDistinct(int a, int b, void* context) {
    const wchar_t* const* distinct = static_cast<const wchar_t* const*>(context);
    return CompareAsciiNoCase(distinct[a], distinct[b]);
}

// The place of address in a table of size places: where it is, or the empty place it goes to.
int AddressPlace(const wchar_t* const* keys, int size, const wchar_t* address) {
    uint32_t hash = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(address) >> 1) * 2654435761u;
    int mask = size - 1;
    int place = static_cast<int>(hash >> 8) & mask;
    while (keys[place] && keys[place] != address)
        place = (place + 1) & mask;
    return place;
}

// Makes room for `size` places (a power of two), moving the addresses already in.
bool GrowTable(Work& work, int size) {
    auto* keys = static_cast<const wchar_t**>(std::calloc(static_cast<size_t>(size), sizeof(wchar_t*)));
    int* slots = Allocate<int>(size);
    if (!keys || !slots) {
        std::free(keys);
        std::free(slots);
        return false;
    }
    for (int i = 0; i < work.tableSize; i++) {
        if (!work.tableKeys[i])
            continue;
        int place = AddressPlace(keys, size, work.tableKeys[i]);
        keys[place] = work.tableKeys[i];
        slots[place] = work.tableSlots[i];
    }
    std::free(work.tableKeys);
    std::free(work.tableSlots);
    work.tableKeys = keys;
    work.tableSlots = slots;
    work.tableSize = size;
    return true;
}

constexpr int kFirstTableSize = 1024;

} // namespace

bool RankTexts(const wchar_t* const* texts, int count, uint64_t* ranks) {
    if (count <= 0)
        return true;
    Work work;
    // The texts are few distinct strings at many addresses' worth of rows (a pool, a table of
    // names): each distinct address is compared once, found again by a hash of the address.
    work.slotOf = Allocate<int>(count);
    work.distinct = Allocate<const wchar_t*>(count);
    if (!work.slotOf || !work.distinct || !GrowTable(work, kFirstTableSize))
        return false;
    int distinctCount = 0;
    for (int i = 0; i < count; i++) {
        if (!texts[i])
            return false;
        int place = AddressPlace(work.tableKeys, work.tableSize, texts[i]);
        if (!work.tableKeys[place]) {
            if ((distinctCount + 1) * 2 > work.tableSize) {
                if (!GrowTable(work, work.tableSize * 2))
                    return false;
                place = AddressPlace(work.tableKeys, work.tableSize, texts[i]);
            }
            work.tableKeys[place] = texts[i];
            work.tableSlots[place] = distinctCount;
            work.distinct[distinctCount++] = texts[i];
        }
        work.slotOf[i] = work.tableSlots[place];
    }
    std::free(work.tableKeys);
    std::free(work.tableSlots);
    work.tableKeys = nullptr;
    work.tableSlots = nullptr;
    work.order = Allocate<int>(distinctCount);
    work.orderScratch = Allocate<int>(distinctCount);
    work.rankOfSlot = Allocate<uint64_t>(distinctCount);
    if (!work.order || !work.orderScratch || !work.rankOfSlot)
        return false;
    for (int slot = 0; slot < distinctCount; slot++)
        work.order[slot] = slot;

    StableSortRows(work.order, distinctCount, work.orderScratch, &CompareDistinct, work.distinct);
    uint64_t rank = 0;
    for (int i = 0; i < distinctCount; i++) {
        if (i > 0 && CompareAsciiNoCase(work.distinct[work.order[i - 1]], work.distinct[work.order[i]]) != 0)
            rank++;
        work.rankOfSlot[work.order[i]] = rank;
    }
    for (int i = 0; i < count; i++)
        ranks[i] = work.rankOfSlot[work.slotOf[i]];
    return true;
}
