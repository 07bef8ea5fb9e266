// A block of memory that grows where it lies: its address range is reserved ahead and pages are
// committed as it fills. The report list keeps its records in one, so a long history is neither
// copied as it grows nor has its pages touched more than once.
//     ReservedBlock block;
//     if (GrowReservedBlock(block, bytes)) use block.base[0 .. bytes); ... FreeReservedBlock(block);
#pragma once

#include <cstddef>

struct ReservedBlock {
    char* base = nullptr;
    size_t reserved = 0;  // bytes of address space held from base
    size_t committed = 0; // bytes usable from base
};

// Makes the first `bytes` of the block usable and keeps what it holds. When the reserved range is
// too small, a larger one is reserved and the committed bytes move there, once. False when the
// system has no room; the block is then unchanged.
bool GrowReservedBlock(ReservedBlock& block, size_t bytes);
// Gives the whole range back; the block is empty afterwards.
void FreeReservedBlock(ReservedBlock& block);
