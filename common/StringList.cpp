#include "common/StringList.h"

#include "common/GrowArray.h"

#include <cstdlib>
#include <cwchar>

int StringList::Append(const wchar_t* text) {
    return Append(text, static_cast<int>(std::wcslen(text)));
}

int StringList::Append(const wchar_t* text, int length) {
    if (!GrowArray(poolCapacity, poolLength + length, pool, poolStep))
        return -1;
    if (!GrowArray(startCapacity, count, starts, startStep))
        return -1;
    wmemcpy(pool + poolLength, text, static_cast<size_t>(length));
    pool[poolLength + length] = L'\0';
    starts[count] = poolLength;
    poolLength += length + 1;
    return count++;
}

const wchar_t* StringList::Get(int index) const {
    if (index < 0 || index >= count)
        return nullptr;
    return pool + starts[index];
}

void StringList::Clear() {
    std::free(pool);
    std::free(starts);
    pool = nullptr;
    starts = nullptr;
    poolCapacity = poolLength = startCapacity = count = 0;
}
