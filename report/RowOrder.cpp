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

// Bottom-up merges of runs of a fixed width, the runs first sorted by insertion.
template <typename T, typename Greater>
static void MergeFixedRuns(T* items, int count, T* scratch, Greater greater) {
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

// Rows often come in long stretches that are in order already: each table of the history read in
// record order, and times that rise with the record number. Such a stretch is kept as one run, so
// rows nearly in order take a merge or two instead of one per doubling of the run width. Shorter
// stretches are made up to kInsertionRun by insertion. Only neighbouring runs are merged, the left
// one first, which keeps the sort stable.
template <typename T, typename Greater>
static void MergeSort(T* items, int count, T* scratch, Greater greater) {
    if (count < 2)
        return;
    // Every run but the last holds kInsertionRun rows or more; one more entry for the end.
    int* runs = static_cast<int*>(std::malloc(sizeof(int) * (static_cast<size_t>(count) / kInsertionRun + 2)));
    if (!runs) {
        MergeFixedRuns(items, count, scratch, greater);
        return;
    }
    int runCount = 0;
    for (int begin = 0; begin < count;) {
        int end = begin + 1;
        while (end < count && !greater(items[end - 1], items[end]))
            end++;
        if (end - begin < kInsertionRun) {
            end = count - begin < kInsertionRun ? count : begin + kInsertionRun;
            InsertionSort(items + begin, end - begin, greater);
        }
        runs[runCount++] = begin;
        begin = end;
    }
    runs[runCount] = count;
    T* from = items;
    T* to = scratch;
    while (runCount > 1) {
        int merged = 0;
        for (int run = 0; run < runCount; run += 2) {
            int begin = runs[run];
            int middle = runs[run + 1];
            int end = run + 2 <= runCount ? runs[run + 2] : middle; // a last run on its own is copied
            MergeRuns(from, to, begin, middle, end, greater);
            runs[merged++] = begin;
        }
        runs[merged] = count;
        runCount = merged;
        T* swap = from;
        from = to;
        to = swap;
    }
    std::free(runs);
    if (from != items)
        std::memcpy(static_cast<void*>(items), from, sizeof(T) * static_cast<size_t>(count));
}

void StableSortRows(int* rows, int count, int* scratch, RowCompare compare, void* context) {
    MergeSort(rows, count, scratch, [compare, context](int a, int b) { return compare(a, b, context) > 0; });
}

void StableSortEntries(SortEntry* entries, int count, SortEntry* scratch) {
    MergeSort(entries, count, scratch, [](const SortEntry& a, const SortEntry& b) { return a.key > b.key; });
}
