#include "common/ReservedBlock.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

namespace {

// About two million records of the log list. Only address space: a page counts against memory
// once it is committed, and in the working set once it is written.
constexpr size_t kFirstReserve = static_cast<size_t>(128) << 20;
constexpr size_t kPageSize = 4096; // commit granularity on every x86 system

// False when the rounding would not fit in a size_t.
bool RoundUpToPage(size_t bytes, size_t& rounded) {
    if (bytes > SIZE_MAX - (kPageSize - 1))
        return false;
    rounded = (bytes + kPageSize - 1) & ~(kPageSize - 1);
    return true;
}

char* Reserve(size_t bytes) {
    return static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
}

bool Commit(char* from, size_t bytes) {
    return VirtualAlloc(from, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

} // namespace

bool GrowReservedBlock(ReservedBlock& block, size_t bytes) {
    if (bytes <= block.committed)
        return true;
    size_t wanted = 0;
    if (!RoundUpToPage(bytes, wanted))
        return false;
    if (wanted <= block.reserved) {
        if (!Commit(block.base + block.committed, wanted - block.committed))
            return false;
        block.committed = wanted;
        return true;
    }
    // Twice what is needed, so that moving happens rarely; a fragmented address space may only
    // have room for what is needed.
    size_t larger = wanted <= SIZE_MAX / 2 ? wanted * 2 : wanted;
    if (larger < kFirstReserve)
        larger = kFirstReserve;
    size_t reserved = larger;
    char* base = Reserve(reserved);
    if (!base) {
        reserved = wanted;
        base = Reserve(reserved);
    }
    if (!base)
        return false;
    if (!Commit(base, wanted)) {
        VirtualFree(base, 0, MEM_RELEASE);
        return false;
    }
    if (block.base) {
        std::memcpy(base, block.base, block.committed);
        VirtualFree(block.base, 0, MEM_RELEASE);
    }
    block.base = base;
    block.reserved = reserved;
    block.committed = wanted;
    return true;
}

void FreeReservedBlock(ReservedBlock& block) {
    if (block.base)
        VirtualFree(block.base, 0, MEM_RELEASE);
    block = ReservedBlock();
}
