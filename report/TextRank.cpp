#include "report/TextRank.h"

#include "report/RowOrder.h"
#include "report/TextCompare.h"

#include <cstdlib>

namespace {

struct Work {
    SortEntry* byAddress = nullptr;
    SortEntry* scratch = nullptr;
    int* slotOf = nullptr;              // per text: its distinct address
    const wchar_t** distinct = nullptr; // the distinct addresses
    int* order = nullptr;               // distinct addresses in text order
    int* orderScratch = nullptr;
    uint64_t* rankOfSlot = nullptr;

    ~Work() {
        std::free(byAddress);
        std::free(scratch);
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

} // namespace

bool RankTexts(const wchar_t* const* texts, int count, uint64_t* ranks) {
    if (count <= 0)
        return true;
    Work work;
    work.byAddress = Allocate<SortEntry>(count);
    work.scratch = Allocate<SortEntry>(count);
    work.slotOf = Allocate<int>(count);
    if (!work.byAddress || !work.scratch || !work.slotOf)
        return false;
    for (int i = 0; i < count; i++)
        work.byAddress[i] = SortEntry{reinterpret_cast<uintptr_t>(texts[i]), i};
    StableSortEntries(work.byAddress, count, work.scratch);
    std::free(work.scratch);
    work.scratch = nullptr;

    int distinctCount = 0;
    for (int i = 0; i < count; i++) {
        if (i == 0 || work.byAddress[i].key != work.byAddress[i - 1].key)
            distinctCount++;
    }
    work.distinct = Allocate<const wchar_t*>(distinctCount);
    work.order = Allocate<int>(distinctCount);
    work.orderScratch = Allocate<int>(distinctCount);
    work.rankOfSlot = Allocate<uint64_t>(distinctCount);
    if (!work.distinct || !work.order || !work.orderScratch || !work.rankOfSlot)
        return false;
    int slot = -1;
    for (int i = 0; i < count; i++) {
        const SortEntry& entry = work.byAddress[i];
        if (i == 0 || entry.key != work.byAddress[i - 1].key) {
            slot++;
            work.distinct[slot] = texts[entry.index];
            work.order[slot] = slot;
        }
        work.slotOf[entry.index] = slot;
    }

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
