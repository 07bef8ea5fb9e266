/*
 * Keeps a growable table of object and handle pairs, searched from the start each time. A null
 * object marks a free slot, so removal only clears a slot and a later addition reuses it. The
 * table holds the objects' addresses but does not own them.
 */
#include "ui/HandleRegistry.h"

#include <cstdlib>
#include <cstring>

bool AddHandlePair(HandleRegistry& registry, void* object, HWND handle) {
    for (int i = 0; i < registry.capacity; i++) {
        if (!registry.pairs[i].object) {
            registry.pairs[i] = HandlePair{object, handle};
            return true;
        }
    }
    int first = registry.capacity;
    int capacity = registry.capacity + registry.growStep;
    // Zeroed memory makes every new slot free. The capacity goes 0, 8, 16 with the default step.
    auto* pairs = static_cast<HandlePair*>(std::calloc(capacity, sizeof(HandlePair)));
    // On failure the old table is still in place and unchanged.
    if (!pairs)
        return false;
    // The first growth has no old table, and memcpy must not be given a null pointer.
    if (registry.pairs)
        std::memcpy(pairs, registry.pairs, sizeof(HandlePair) * registry.capacity);
    std::free(registry.pairs);
    registry.pairs = pairs;
    registry.capacity = capacity;
    registry.pairs[first] = HandlePair{object, handle};
    return true;
}

void* FindHandleObject(const HandleRegistry& registry, HWND handle) {
    for (int i = 0; i < registry.capacity; i++) {
        if (registry.pairs[i].object && registry.pairs[i].handle == handle)
            return registry.pairs[i].object;
    }
    return nullptr;
}

void RemoveHandleObject(HandleRegistry& registry, void* object) {
    for (int i = 0; i < registry.capacity; i++) {
        // A null object matches the first free slot, which is then rewritten unchanged.
        if (registry.pairs[i].object == object) {
            registry.pairs[i] = HandlePair{nullptr, nullptr};
            return;
        }
    }
}

void FreeHandleRegistry(HandleRegistry& registry) {
    std::free(registry.pairs);
    // Null and zero return the registry to its starting state, so searches find nothing and an
    // addition can grow it again.
    registry.pairs = nullptr;
    registry.capacity = 0;
}

HandleRegistry& WindowRegistry() {
    static HandleRegistry registry;
    return registry;
}

HandleRegistry& DialogRegistry() {
    static HandleRegistry registry;
    return registry;
}

void FreeHandleRegistries() {
    FreeHandleRegistry(WindowRegistry());
    FreeHandleRegistry(DialogRegistry());
}
