#include "logs/ConversationNames.h"

#include <cstdlib>

namespace {

int FindSlot(const int32_t* slots, int slotCount, int32_t key) {
    int mask = slotCount - 1;
    int slot = static_cast<int>((static_cast<uint32_t>(key) * 2654435761u) & static_cast<uint32_t>(mask));
    while (slots[2 * slot] != 0 && slots[2 * slot] != key + 1)
        slot = (slot + 1) & mask;
    return slot;
}

bool Grow(ConversationNames& names) {
    int count = names.slotCount ? names.slotCount * 2 : 256;
    int32_t* slots = static_cast<int32_t*>(std::calloc(static_cast<size_t>(count) * 2, sizeof(int32_t)));
    if (!slots)
        return false;
    for (int i = 0; i < names.slotCount; i++) {
        if (names.slots[2 * i] == 0)
            continue;
        int slot = FindSlot(slots, count, names.slots[2 * i] - 1);
        slots[2 * slot] = names.slots[2 * i];
        slots[2 * slot + 1] = names.slots[2 * i + 1];
    }
    std::free(names.slots);
    names.slots = slots;
    names.slotCount = count;
    return true;
}

} // namespace

bool SetConversationName(ConversationNames& names, int32_t key, int32_t name) {
    if (key < 0 || name < 0)
        return true;
    if ((names.count + 1) * 2 > names.slotCount && !Grow(names))
        return false;
    int slot = FindSlot(names.slots, names.slotCount, key);
    if (names.slots[2 * slot] != 0)
        return true;
    names.slots[2 * slot] = key + 1;
    names.slots[2 * slot + 1] = name;
    names.count++;
    return true;
}

int32_t FindConversationName(const ConversationNames& names, int32_t key) {
    if (key < 0 || names.count == 0)
        return -1;
    int slot = FindSlot(names.slots, names.slotCount, key);
    return names.slots[2 * slot] != 0 ? names.slots[2 * slot + 1] : -1;
}

void ClearConversationNames(ConversationNames& names) {
    std::free(names.slots);
    names = ConversationNames();
}
