// The displayed order of a report list's rows: for each row, top to bottom, the store index of
// the record it shows. The list control holds no rows of its own (it asks the view for every
// text), so this array is what a sort reorders and what a row number is looked up in.
#pragma once

#include <cstdint>

struct RowOrder {
    int* rows = nullptr; // store indexes, one per row
    int count = 0;
    int capacity = 0;
};

// Makes room for count rows in whole steps, keeping the rows already there; false when the heap
// cannot supply the block (the order is then unchanged).
bool ReserveRows(RowOrder& order, int count);
void FreeRowOrder(RowOrder& order);

// Negative, 0 or positive as the record with store index a sorts before, equal to or after b.
using RowCompare = int (*)(int a, int b, void* context);

// Both sorts are stable: rows that compare equal keep their relative order, as in the merge sort
// of the list control. A merge takes the left row while it does not compare greater than the
// right one, which is what keeps equal rows in order. scratch holds count entries.
void StableSortRows(int* rows, int count, int* scratch, RowCompare compare, void* context);

// A row's prepared sort key: a number whose order is the order of the comparison.
struct SortEntry {
    uint64_t key;
    int index;
};
void StableSortEntries(SortEntry* entries, int count, SortEntry* scratch);
