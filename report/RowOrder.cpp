#include "report/RowOrder.h"

#include "common/GrowArray.h"

#include <cstdlib>
#include <cstring>

// Rows come in their hundreds of thousands after a load: grow by large steps, and by half the
// array at least, so that filling it copies each entry a few times only.
constexpr int kRowGrowStep = 4096;

bool ReserveRows(RowOrder& order, int count) {
    if (count <= order.capacity)
        return true;
    int fitIndex = count - 1;
    if (fitIndex < order.capacity + order.capacity / 2)
        fitIndex = order.capacity + order.capacity / 2;
    return GrowArray(order.capacity, fitIndex, order.rows, kRowGrowStep) ||
           GrowArray(order.capacity, count - 1, order.rows, kRowGrowStep);
}

void FreeRowOrder(RowOrder& order) {
    std::free(order.rows);
    order = RowOrder();
}

// Runs this short are sorted by insertion before the merges begin.
constexpr int kInsertionRun = 16;

// greater(a, b): whether a must come after b.
template <typename T, typename Greater> static void InsertionSort(T* items, int count, Greater greater) {
    for (int i = 1; i < count; i++) {
        T item = items[i];
        int j = i;
        while (j > 0 && greater(items[j - 1], item)) {
            items[j] = items[j - 1];
            j--;
        }
        items[j] = item;
    }
}

// Merges the sorted runs from[begin, middle) and from[middle, end) into to[begin, end).
template <typename T, typename Greater>
static void MergeRuns(const T* from, T* to, int begin, int middle, int end, Greater greater) {
    int left = begin;
    int right = middle;
    int out = begin;
    while (left < middle && right < end) {
        if (greater(from[left], from[right]))
            to[out++] = from[right++];
        else
            to[out++] = from[left++];
    }
    while (left < middle)
        to[out++] = from[left++];
    while (right < end)
        to[out++] = from[right++];
}

template <typename T, typename Greater>
static void MergeSort(T* items, int count, T* scratch, Greater greater) {
    if (count < 2)
        return;
    for (int begin = 0; begin < count; begin += kInsertionRun) {
        int length = count - begin < kInsertionRun ? count - begin : kInsertionRun;
        InsertionSort(items + begin, length, greater);
    }
    T* from = items;
    T* to = scratch;
    for (int width = kInsertionRun; width < count; width *= 2) {
        for (int begin = 0; begin < count; begin += 2 * width) {
            int middle = count - begin > width ? begin + width : count;
            int end = count - middle > width ? middle + width : count;
            MergeRuns(from, to, begin, middle, end, greater);
        }
        T* swap = from;
        from = to;
        to = swap;
    }
    if (from != items)
        std::memcpy(static_cast<void*>(items), from, sizeof(T) * static_cast<size_t>(count));
}

void StableSortRows(int* rows, int count, int* scratch, RowCompare compare, void* context) {
    MergeSort(rows, count, scratch, [compare, context](int a, int b) { return compare(a, b, context) > 0; });
}

void StableSortEntries(SortEntry* entries, int count, SortEntry* scratch) {
    MergeSort(entries, count, scratch, [](const SortEntry& a, const SortEntry& b) { return a.key > b.key; });
}
