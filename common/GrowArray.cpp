#include "common/GrowArray.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The first block has whole steps, as each user asks for it; after that a block at least doubles.
// Growth by a fixed step copies everything each time, which costs the square of the length once
// lists reach hundreds of thousands of entries (the names of a split by conversation).
int64_t NextCapacity(int capacity, int index, int growStep) {
    int64_t next = capacity > 0 ? static_cast<int64_t>(capacity) * 2 : 0;
    if (next <= index)
        next += (static_cast<int64_t>(index) - next) / growStep * growStep + growStep;
    return next;
}

// Whole steps only, the least that holds index: the fallback when a doubled block is too large.
int64_t SteppedCapacity(int capacity, int index, int growStep) {
    return capacity + (static_cast<int64_t>(index) - capacity) / growStep * growStep + growStep;
}

void* AllocateElements(int64_t count, int elementSize) {
    uint64_t bytes = static_cast<uint64_t>(count) * static_cast<uint64_t>(elementSize);
    if (count > INT32_MAX || bytes > SIZE_MAX)
        return nullptr;
    return std::malloc(static_cast<size_t>(bytes));
}

} // namespace

bool GrowArray(int& capacity, int index, void*& array, int elementSize, int growStep) {
    if (index < capacity)
        return true;
    if (growStep < 1)
        growStep = 1;
    int64_t newCapacity = NextCapacity(capacity, index, growStep);
    void* block = AllocateElements(newCapacity, elementSize);
    if (!block) {
        newCapacity = SteppedCapacity(capacity, index, growStep);
        block = AllocateElements(newCapacity, elementSize);
    }
    if (!block)
        return false;
    if (array) {
        std::memcpy(block, array, static_cast<size_t>(capacity) * static_cast<size_t>(elementSize));
        std::free(array);
    }
    array = block;
    capacity = static_cast<int>(newCapacity);
    return true;
}
