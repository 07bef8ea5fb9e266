#include "common/GrowArray.h"

#include <cstdlib>
#include <cstring>

bool GrowArray(int& capacity, int index, void*& array, int elementSize, int growStep) {
    if (index < capacity)
        return true;
    if (growStep < 1)
        growStep = 1;
    int newCapacity = capacity;
    while (newCapacity <= index)
        newCapacity += growStep;
    void* block = std::malloc(static_cast<size_t>(newCapacity) * static_cast<size_t>(elementSize));
    if (!block)
        return false;
    if (array) {
        std::memcpy(block, array, static_cast<size_t>(capacity) * static_cast<size_t>(elementSize));
        std::free(array);
    }
    array = block;
    capacity = newCapacity;
    return true;
}
