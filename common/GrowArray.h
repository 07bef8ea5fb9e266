// Grows a heap array that is addressed by index: the first block in whole steps of elements, every
// later one at least twice the last. Used by the item store of the report list, by StringList and
// by TextBuffer.
#pragma once

// Makes index fit into the array: while index < capacity nothing happens; otherwise capacity
// doubles (from 0: rises by whole steps) and then rises by whole steps until it exceeds index
// (whole steps alone when the doubled block cannot be had), a new block of capacity * elementSize bytes
// replaces the old one and the old elements are copied over. Returns false when the heap
// cannot supply the block; the array and capacity are then unchanged.
bool GrowArray(int& capacity, int index, void*& array, int elementSize, int growStep);

template <typename T> bool GrowArray(int& capacity, int index, T*& array, int growStep) {
    void* block = array;
    bool ok = GrowArray(capacity, index, block, static_cast<int>(sizeof(T)), growStep);
    array = static_cast<T*>(block);
    return ok;
}
