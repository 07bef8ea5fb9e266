// Growing a heap table of plain records that doubles as it fills, for the readers' tables whose
// length is unknown until the end (an archive's conversations, its pending entries, its media):
//     if (!GrowTable(rows, capacity, count + 1, 64)) ...fail...; rows[count++] = row;
// Header-only and free of Windows headers, so the host's fuzz builds take it too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Makes capacity at least needed, starting at first and doubling; the table keeps its records.
// False, with the table as it was, when memory runs out or the size would not fit.
template <typename T> bool GrowTable(T*& table, size_t& capacity, size_t needed, size_t first) {
    if (needed <= capacity)
        return true;
    size_t next = capacity ? capacity : first;
    while (next < needed) {
        if (next > SIZE_MAX / 2)
            return false;
        next *= 2;
    }
    if (next > SIZE_MAX / sizeof(T))
        return false;
    void* grown = std::realloc(table, next * sizeof(T));
    if (!grown)
        return false;
    table = static_cast<T*>(grown);
    capacity = next;
    return true;
}
